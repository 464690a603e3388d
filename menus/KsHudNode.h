#pragma once
// The in-game map: the minimap in the top right corner that grows into the
// large map of the full-screen map and the spawn screen. It draws the level's
// map picture and icons for players, vehicles, flags, control points,
// objectives, calls, artillery camera views and sonar contacts from the game
// state itself, and while it paints it decides the proximity tool tips and a
// few HUD icons and messages. The menu host makes one and keeps it for its
// whole life; the in-game status step feeds it every frame. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "glyx/FieldVisitor.h"
#include "glyx/LayoutNodes.h"
#include "menus/KsHudWorld.h"
#include "menus/KsMenuHosts.h"

namespace orka::menus {
class KsMenu;
}

namespace orka::ks {

class IHudWorld;
struct ChatHudAppearance;

struct HudColor {
  float red = 1, green = 1, blue = 1, alpha = 1;
};

// One icon of a batch: a square of `size` pixels centred on the map point.
struct HudIcon {
  float u = 0, v = 0;
  HudColor color;
  float size = 16;
  glyx::PictureHandle texture = nullptr;
  float rotation = 0;
};

// Answers with the transform node's class information: menu files see a transform node.
class KsHudNode : public glyx::TransformNode, public menus::IKsHudNode {
 public:
  static constexpr int c_batchCount = 14;
  enum Batch : int {
    c_batchPlayers = 0,
    c_batchLocalRing = 1,
    c_batchVehicles = 2,
    c_batchTeamMates = 3,
    c_batchFlags = 4,
    c_batchControlPoints = 5,
    c_batchMedics = 7,
    c_batchEngineers = 8,
    c_batchCameras = 9,
    c_batchSonar = 10,
    c_batchOwnIcon = 11,
    c_batchObjectives = 13,
  };
  // The proximity tool tips' numbers on the tool-tip page.
  enum ToolTip : int32_t {
    c_tipVehicle = 23,
    c_tipFlag = 24,
    c_tipControlPoint = 25,
    c_tipHeal = 26,
    c_tipRepair = 27,
    c_tipReload = 28,
  };

  KsHudNode(glyx::System& system, menus::KsMenu& menu);
  ~KsHudNode() override;
  KsHudNode(const KsHudNode&) = delete;
  KsHudNode& operator=(const KsHudNode&) = delete;

  // The game state the node reads; null: the program's own game.
  void setWorld(IHudWorld* world) { m_world = world; }
  IHudWorld* getWorld() const { return m_world; }
  // Where setPlayerBlink, setCameraBlink and setSonarRotationSpeed store their values.
  void setAppearance(const ChatHudAppearance* appearance) { m_appearance = appearance; }

  // ---- fed every frame by the in-game status step ----
  void setLocalPlayerId(int32_t playerId) { m_localPlayerId = playerId; }
  int32_t getLocalPlayerId() const { return m_localPlayerId; }
  void setViewPosition(float u, float v, float heading);
  // Levels 0, 1 and 2 also set the clamp ranges; any other level only the target.
  void setZoomLevel(float level);
  void setAlphaTarget(float target) { m_alphaTarget = target; }
  void setMapOpacity(float opacity) { m_mapOpacity = opacity; }
  void setNorthUp(bool on);
  void setMapMode(bool on) { m_mapMode = on; }
  bool isMapMode() const { return m_mapMode; }
  void setSpawnSelection(bool on) { m_spawnSelection = on; }
  bool isVisible() const { return m_alpha > 0.01f; }
  void updateView(float frameTime);

  // ---- textures ----
  void setMapPicture(glyx::System& system, const std::string& picture) override;
  void setTeam1FlagIcon(glyx::System& system, const std::string& name);
  void setTeam2FlagIcon(glyx::System& system, const std::string& name);
  // The team's control-point texture and its base texture, "Baseflag_" (team 1)
  // or "baseflag_" (team 2) followed by flagName.
  void setTeam1ControlPointIcons(glyx::System& system, const std::string& name, const std::string& flagName);
  void setTeam2ControlPointIcons(glyx::System& system, const std::string& name, const std::string& flagName);
  // The team's soldier icon for team mates on foot; "" keeps the shared one.
  void setTeam1SoldierIcon(glyx::System& system, const std::string& name);
  void setTeam2SoldierIcon(glyx::System& system, const std::string& name);

  // ---- blinks, console settings ----
  // The new number of entries.
  int32_t addRadioSender(int32_t playerId, float flashTime);
  // An entry run down to 0 or less is removed and answers false.
  bool isPlayerBlinking(int32_t playerId);
  void setPlayerBlink(float onTime, float period);
  void setCameraBlink(float onTime, float period);
  void setSonarRotationSpeed(float radiansPerFrame);
  void toggleDebugMap() { m_debugMap = !m_debugMap; }

  // ---- spawn picking ----
  int32_t getHoveredSpawnGroup() const { return m_hoveredSpawnGroup; }
  void clearHoveredSpawnGroup() { m_hoveredSpawnGroup = 0; }
  int32_t getChosenSpawnGroup() const { return m_chosenSpawnGroup; }
  void applySpawnSelection();
  // Where the last paint drew each pickable group's dot, in pointer
  // coordinates (the screen's centre at 0, 0); for the program's state report.
  struct DrawnSpawnGroup {
    int32_t number = 0;
    float x = 0, y = 0;
  };
  const std::vector<DrawnSpawnGroup>& drawnSpawnGroups() const { return m_drawnSpawnGroups; }

  // ---- artillery camera controls ----
  // Switches the chosen camera's view on, or off (toggle while it is on, or
  // no such camera, or one run out); true when the view went on.
  bool showArtilleryCamera(bool toggle);
  // The chosen camera of the game's list; none when the list lacks it.
  std::optional<HudCamera> getChosenArtilleryCamera();
  int32_t getChosenArtilleryCameraId() const { return m_chosenArtilleryCamera; }
  void setChosenArtilleryCamera(int32_t cameraId) { m_chosenArtilleryCamera = cameraId; }
  bool isArtilleryViewOn() const { return m_artilleryViewOn; }
  void setArtilleryViewOn(bool on) { m_artilleryViewOn = on; }

  // ---- glyx::Node ----
  void paint(glyx::System& system, glyx::NodeState& state, glyx::Area& area, const glyx::Area* clip,
             glyx::PaintState& paint) override;
  bool onButtonPress(glyx::System& system, glyx::Area& area, glyx::NodeState& state, int button, int x,
                     int y) override;

  // ---- menus::IKsHudNode ----
  bool getDebugMap() override { return m_debugMap; }
  void setDebugMap(bool on) override { m_debugMap = on; }
  glyx::Node* getMapNode() override { return m_child ? m_child : this; }
  // The map path shows the map: this node becomes its next node.
  void setMapPartner(glyx::Node* mapPath) override;
  void runLevelSetUp() override {}
  void setStaticMinimap(bool on) override { setNorthUp(on); }
  void setMinimapOpacity(float opacity) override { setMapOpacity(opacity); }

  // ---- read back (tests, status step) ----
  float getMapBlend() const { return m_mapBlend; }
  float getZoom() const { return m_zoom; }
  float getZoomTarget() const { return m_zoomTarget; }
  float getAlpha() const { return m_alpha; }
  float getRotation() const { return m_rotation; }
  bool isNorthUp() const { return m_northUp; }
  float getMapOpacity() const { return m_mapOpacity; }
  bool isBlinkOn() const { return m_blinkOn; }
  // The shared batches as the last paint left them.
  static const std::vector<HudIcon>& getBatch(int index);

  // ---- the buddy list ("Settings/Profiles/<profile>/BuddyList.con") ----
  // Buddies by id for the players in the game, newest first, and by name for
  // the file. Names are written quoted (see quotedSettingsText), so a line of
  // the file only ever adds that one name.
  bool isBuddy(int32_t playerId) override;
  bool hasBuddyName(const std::string& name) const;
  // False for an id already listed, an unknown player or a computer player.
  bool addBuddy(int32_t playerId);
  bool addBuddyByName(const std::string& name);
  void removeBuddy(int32_t playerId) override;
  // "id: %d name: %s\n" per buddy in the game; buddies who left are forgotten.
  std::string listBuddies();
  // A player who left: his id goes, his name stays; no save.
  void forgetBuddy(int32_t playerId) override;
  // Nothing until the current profile's file was loaded.
  void saveBuddyList();
  // Runs the file; each line adds its name back, and the id of a buddy in the game.
  // Another profile's file than the last one loaded starts from empty lists.
  void loadBuddyList();
  // The file's text for the names, in their order.
  static std::string buddyListText(const std::vector<std::string>& names);
  static constexpr const char* c_buddyListFile = "BuddyList.con";
  const std::vector<int32_t>& getBuddyIds() const { return m_buddies; }
  const std::vector<std::string>& getBuddyNames() const { return m_buddyNames; }

 private:
  struct Blink {
    int32_t playerId;
    float remaining;
  };
  struct SonarContact {
    int32_t objectId;
    float intensity;
    float u, v;
  };
  struct ClampRange {
    float vMin, vMax, uMin, uMax, band;
  };

  glyx::PictureHandle load(glyx::System& system, const std::string& name);
  // The map transform for the node area; the minimap's centre held in the zoom level's range.
  void mapTransform(const glyx::Area& area, float out[9]) const;
  // The console's blink and sonar settings into the node.
  void readAppearance();
  // Takes the node out of the map partner's link, when it is still there, and forgets the partner.
  void unlinkFromPartner();
  // Shows the proximity tip once per approach, hides it when the approach ends.
  void proximityTip(bool near, bool& shown, int32_t index, const char* textKey, float time);

  menus::KsMenu* m_menu;
  glyx::System* m_system;
  IHudWorld* m_world = nullptr;
  glyx::Node* m_mapPartner = nullptr;

  bool m_debugMap = false;
  int32_t m_localPlayerId = -1;
  bool m_mapMode = false;
  bool m_spawnSelection = false;
  float m_mapBlend = 0;
  float m_zoom = 0;
  float m_zoomTarget = 0;
  float m_alpha = 1;
  float m_alphaTarget = 1;
  float m_mapOpacity = 1;
  bool m_northUp = false;
  float m_viewU = 0, m_viewV = 0, m_heading = 0, m_rotation = 0;
  ClampRange m_minimapRange{-0.85f, -0.14f, 0.14f, 0.86f, 0.14f};

  std::vector<Blink> m_playerBlinks;
  bool m_blinkOn = false;
  float m_blinkTimer = 0, m_blinkOnTime = 0, m_blinkPeriod = 0;
  float m_cameraBlinkTimer = 0, m_cameraBlinkOnTime = 0, m_cameraBlinkPeriod = 0;
  int32_t m_chosenArtilleryCamera = 0;
  int32_t m_lastAnnouncedCamera = 0;
  bool m_artilleryViewOn = false;
  int32_t m_chosenSpawnGroup = 0;
  std::vector<DrawnSpawnGroup> m_drawnSpawnGroups;
  int32_t m_hoveredSpawnGroup = 0;
  float m_sonarAngle = 0, m_sonarSpeed = 0, m_sonarFade = 0;
  // The console's blink and sonar settings, read at every frame; null: the setters' values.
  const ChatHudAppearance* m_appearance = nullptr;
  std::vector<SonarContact> m_sonarContacts;
  std::vector<int32_t> m_buddies;
  std::vector<std::string> m_buddyNames;
  // Set while the file runs: no save.
  bool m_loadingBuddies = false;
  // The file the names came from; saves go nowhere else.
  std::string m_loadedPath;
  // The path of the current profile's file, relative to the settings path; "" for an unusable profile name.
  std::string buddyListPath() const;

  // Shown-once flags of the proximity tool tips.
  bool m_vehicleTipShown = false, m_flagTipShown = false, m_controlPointTipShown = false;
  bool m_repairTipShown = false, m_reloadTipShown = false, m_healTipShown = false;
  bool m_desertionShown = false;

  // Textures.
  glyx::PictureHandle m_mapPicture = nullptr, m_mapFrame = nullptr, m_spawnGroup = nullptr,
                      m_chosenSpawnGroupIcon = nullptr, m_localRing = nullptr, m_teamMate = nullptr,
                      m_sonarContact = nullptr, m_medic = nullptr, m_engineer = nullptr, m_cameraView = nullptr,
                      m_chosenCameraView = nullptr, m_sonar = nullptr, m_neutralControlPoint = nullptr;
  std::array<glyx::PictureHandle, 2> m_teamFlag{}, m_teamControlPoint{}, m_teamBase{}, m_teamSoldier{};
  std::array<glyx::PictureHandle, 9> m_objective{};
};

}  // namespace orka::ks
