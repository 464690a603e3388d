#pragma once
// The controller behind the spawn screen: the full-screen map on which a
// player who waits to respawn (or stands at a kit-change point) picks a team,
// a kit and a spawn point. It publishes the team, kit and spawn state under
// "ChangeTeam", "Kit" (with "/Icons" and "/Strings") and the root, decides
// when the screen opens and closes, and keeps the normal HUD pages off the
// screen while it is open. The map and the spawn-point picking are the HUD
// node's. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "menus/HudPage.h"

namespace orka::glyx {
class StringData;
class WstringData;
}  // namespace orka::glyx

namespace orka::menus {
class InGameManager;
class KsMenu;
}  // namespace orka::menus

namespace orka::ks {

class KsHudNode;

// One player of the player list as the kit counts see him.
struct SpawnScreenPlayer {
  bool local = false;
  int32_t team = 0;
  // His soldier object is made from a soldier template.
  bool soldierTemplate = true;
  int32_t kit = 0;
};

// A supply depot as a kit-change point.
struct KitDepot {
  tes2::Vec3 position;
  float radius = 0;
  // Its template offers at least one kit.
  bool offersKits = false;
};

struct KitSlotTexts {
  std::string icon, name, activeName;
};

// What the spawn screen reaches outside the menus: the local player, the
// player list, the game's kit table and spawn groups, the network game, the
// kit-change points and the application's input hold-off.
class IChangeTeamPageHost {
 public:
  virtual ~IChangeTeamPageHost() = default;
  virtual bool hasLocalPlayer() = 0;
  virtual int32_t getLocalTeam() = 0;
  virtual bool isLocalPlayerAlive() = 0;
  // The local player controls his own soldier.
  virtual bool isLocalPlayerOnFoot() = 0;
  // The game holds a chosen spawn group for the local player.
  virtual bool hasChosenSpawnPoint() = 0;
  virtual std::vector<SpawnScreenPlayer> getPlayers() = 0;
  // The game's kit table entry under team x 256 + slot; false without one.
  virtual bool findKitTemplate(int32_t key, std::string& templateName) = 0;
  // The kit template's texts of the slot (empty where it has none); false
  // when no kit template has that name.
  virtual bool readKitTexts(const std::string& templateName, int32_t slot, KitSlotTexts& texts) = 0;
  // The team that owns the spawn group; false when there is no such group.
  virtual bool getSpawnGroupTeam(int32_t group, int32_t& team) = 0;
  virtual bool gameExists() = 0;
  virtual int32_t getGameStatus() = 0;
  // Asks the network game for the local player's team change; false when
  // the game is no network game.
  virtual bool requestTeamChange(int32_t team) = 0;
  virtual void killLocalPlayer() = 0;
  // The kit change sent for the local player (a client asks its server, a
  // listen server changes it).
  virtual void sendKit(int32_t kit) = 0;
  // The local player's kit becomes this one before he spawns.
  virtual void setSpawnKit(int32_t kit) = 0;
  // Where the object the local player controls is; false without one.
  virtual bool getControlledPosition(tes2::Vec3& position) = 0;
  virtual std::vector<KitDepot> getKitDepots() = 0;
  // The controlled object's template is a player control object template of
  // an armoured personnel carrier.
  virtual bool isControlledApc() = 0;
  // The player's inputs are ignored for this many input steps.
  virtual void holdInput(int32_t steps) = 0;
  // The mouse as the spawn screen wants it: not inverted, the configured sensitivity.
  virtual void applyScreenMouse() = 0;
  // The video option "RenderWhenSpawnMenu".
  virtual bool renderWhenSpawnMenu() = 0;
  // The general option "RadioToolTip".
  virtual bool getRadioToolTipOption() = 0;
  virtual std::u16string lookupWide(const std::string& key) = 0;
};

struct ChangeTeamPageLinks {
  IChangeTeamPageHost* host = nullptr;
  // Null: the process's menu host and in-game manager at each call.
  menus::KsMenu* menu = nullptr;
  menus::InGameManager* pages = nullptr;
};

class ChangeTeamPage : public HudPage, public menus::IChangeTeamPage {
 public:
  static constexpr const char* c_teamPath = "ChangeTeam";
  static constexpr const char* c_kitPath = "Kit";
  static constexpr const char* c_iconPath = "Kit/Icons";
  static constexpr const char* c_stringPath = "Kit/Strings";
  static constexpr int32_t c_kits = 5;
  // The countdown the status step arms at the local player's death.
  static constexpr float c_openDelay = 5.0f;
  // The menu file waits until the large map has almost opened.
  static constexpr float c_mapOpenBlend = 0.8f;
  // Input steps ignored after the screen closes, so the click does not fire.
  static constexpr int32_t c_holdSteps = 5;
  static constexpr int32_t c_gamePaused = 4;

  using Links = ChangeTeamPageLinks;

  explicit ChangeTeamPage(const Links& links = {});
  ~ChangeTeamPage() override;

  void setLinks(const Links& links) { m_links = links; }

  bool registerData() override;
  bool registerFunctions() override;
  // The spawn screen makes its own show and hide do nothing.
  void show() override {}
  void hide() override {}
  void update(tes2::world::IObject* object) override;

  // ---- menus::IChangeTeamPage ----
  bool isOpen() override { return m_active; }
  void update() override { update(nullptr); }
  void setActive(bool active) override;
  bool coversView() override;
  bool nextKit() override;
  bool previousKit() override;
  void pickKit(int32_t slot) override;
  bool isKitChoiceOffered() override { return m_showChangeKit; }
  bool hideChangeKit() override;
  bool canChangeKit() override;
  bool doneSpawnInterface() override;

  // ---- the GUI functions ----
  bool onKitMouseOver();
  bool onKitSelect();
  bool onSpawnButtonMouseOver();
  bool changeTeam();
  bool closeSpawnInterface();
  bool suicide();

  // Sends the selected kit; true.
  bool confirmKit();
  // Every frame while the local player waits to respawn.
  void updateSpawnText(float frameTime);

  // ---- the in-game status step's and the debriefing's ----
  // At the local player's death: the screen opens when the countdown runs out.
  void armOpenDelay() {
    m_openWhenDelayEnds = true;
    m_openDelay = c_openDelay;
  }
  void setOpenWhenDelayEnds(bool on) { m_openWhenDelayEnds = on; }
  bool getOpenWhenDelayEnds() const { return m_openWhenDelayEnds; }
  float getOpenDelay() const { return m_openDelay; }
  void setIsAlive(bool alive) { m_isAlive = alive; }
  void setGameKit(int32_t kit) { m_gameKit = kit; }
  int32_t getGameKit() const { return m_gameKit; }
  void resetTeamChangeCount() { m_teamChangeCount = 0; }
  int32_t getTeamChangeCount() const { return m_teamChangeCount; }
  void setShowSpawnText(bool on) { m_showSpawnText = on; }
  bool getShowSpawnText() const { return m_showSpawnText; }
  void setClosedByPlayer(bool closed) { m_closedByPlayer = closed; }
  bool isClosedByPlayer() const { return m_closedByPlayer; }
  void setReopenAfterRespawnDelay(bool on) { m_reopenAfterRespawnDelay = on; }
  bool getReopenAfterRespawnDelay() const { return m_reopenAfterRespawnDelay; }

  // ---- read back (tests, the HUD) ----
  bool isActive() const { return m_active; }
  int32_t getSelectedKit() const { return m_selectedKit; }
  void setSelectedKit(int32_t kit) { m_selectedKit = kit; }
  // What the menu file writes: the team picked and the kit choice offered.
  void setNewTeam(int32_t team) { m_newTeam = team; }
  void setShowChangeKit(bool on) { m_showChangeKit = on; }
  int32_t getSelectedSpawnPoint() const { return m_selectedSpawnPoint; }
  // The HUD node's click on the map chose this group (0: none).
  void selectSpawnPoint(int32_t group) { m_selectedSpawnPoint = group; }
  bool getShowChangeTeam() const { return m_showChangeTeam; }
  int32_t getShowKit() const { return m_showKit; }
  void setShowKit(int32_t value) { m_showKit = value; }
  bool getShowLostSpawnPoint() const { return m_showLostSpawnPoint; }
  const std::u16string& getSpawnText() const { return m_spawnText; }
  int32_t getKitCount(int32_t slot) const { return slot >= 0 && slot < c_kits ? m_kitCount[slot] : 0; }
  const KitSlotTexts& getKitTexts(int32_t slot) const { return m_kitTexts.at(slot); }

 private:
  menus::KsMenu* menu() const;
  menus::InGameManager* pages() const;
  KsHudNode* hudNode() const;
  void setHudFlag(bool on);
  // Trigger of the menu sound object; it sounds over the in-game menus too.
  void playSound(int32_t trigger);
  // Steps the selected kit by one (+1 or -1), skipping the game kit once.
  void stepKit(int32_t direction);
  void countKits();
  void refreshKitTexts();

  Links m_links;
  bool m_showChangeTeam = false;
  int32_t m_teamChangeCount = 0;
  int32_t m_newTeam = 0;
  int32_t m_selectedSpawnPoint = 0;
  bool m_active = false;
  float m_openDelay = 0;
  bool m_openWhenDelayEnds = false;
  bool m_showSpawnText = true;
  std::u16string m_spawnText;
  glyx::WstringData* m_spawnTextData = nullptr;
  bool m_showLostSpawnPoint = false;
  bool m_closedByPlayer = false;
  bool m_reopenAfterRespawnDelay = false;
  bool m_isAlive = false;
  int32_t m_selectedKit = 1;
  int32_t m_gameKit = 1;
  int32_t m_showKit = 0;
  bool m_showChangeKit = false;
  std::array<int32_t, c_kits> m_kitCount{};
  std::array<KitSlotTexts, c_kits> m_kitTexts{};
  std::array<glyx::StringData*, c_kits> m_iconData{}, m_nameData{}, m_activeNameData{};
  // What setActive took from the other pages and gives back on closing.
  bool m_savedVehicleIcon = false;
  bool m_savedRadioToolTip = false;
};

}  // namespace orka::ks
