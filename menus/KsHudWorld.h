#pragma once
// What the HUD map reads of the game and of the menu host while it paints: a
// snapshot of the objects it draws, and the few things it tells back (calls
// cancelled, spawn choices, messages, the pages' icons). The program's own
// answers come from KsHudGameWorld; tests hand a world of their own.
#include <cstdint>
#include <string>
#include <vector>

#include "menus/ArtilleryAim.h"

namespace orka::menus {
class IMessagePage;
class ITicketPage;
}  // namespace orka::menus

namespace orka::ks {

struct HudPosition {
  float x = 0, y = 0, z = 0;
};

struct HudPlayer {
  int32_t id = 0;
  int32_t team = 0;
  bool alive = true;
  // His controlled object is his soldier.
  bool onFoot = true;
  HudPosition position;
  // Heading direction on the ground (x, z).
  float forwardX = 0, forwardZ = 1;
  bool carriesFlag = false;
  bool medicCall = false;
  float medicCallAge = 0;
  bool engineerCall = false;
  float engineerCallAge = 0;
};

struct HudVehicle {
  int32_t objectId = 0;
  // Root object, enabled, armour above 0.
  bool active = true;
  int32_t team = 0;
  HudPosition position;
  float forwardX = 0, forwardZ = 1;
  // The template's minimap icon and its size in pixels.
  std::string icon;
  float iconSize = 16;
  // Players inside, driver first.
  std::vector<int32_t> occupants;
};

struct HudFlag {
  int32_t team = 0;
  HudPosition position;
  float heading = 0;
  float radius = 0;
};

struct HudControlPoint {
  int32_t team = 0;
  HudPosition position;
  float radius = 0;
  // A base that cannot be taken.
  bool base = false;
  float areaValue = 0;
};

struct HudObjective {
  int32_t team = 0;
  HudPosition position;
  // 1 untouched ... 0 done.
  float fraction = 1;
};

struct HudSpawnGroup {
  int32_t number = 0;
  int32_t team = 0;
  bool canSpawn = true;
  HudPosition position;
};

// The depot's services as they reach the local player now (the depot's own test).
struct HudSupplyDepot {
  bool repair = false, reload = false, heal = false;
};

struct HudMine {
  int32_t team = 0;
  bool landMine = true;
  HudPosition position;
};

struct HudCamera {
  int32_t id = 0;
  int32_t team = 0;
  HudPosition position;
  float heading = 0;
  float timeLeft = 0;
  int32_t remaining = 0;
  std::string ownerName;
  // The scout who placed it and his team now (0 once he has left).
  int32_t ownerId = -1;
  int32_t ownerTeam = 0;
};

struct HudSonarContact {
  int32_t objectId = 0;
  HudPosition position;
};

struct HudLocalPlayer {
  int32_t id = 0;
  int32_t team = 1;
  bool alive = true;
  bool hasControlledObject = true;
  bool onFoot = true;
  int32_t kit = 0;
  HudPosition position;
  float forwardX = 0, forwardZ = 1;
  bool inArtillery = false;
  bool inSubmarine = false;
  float desertionTime = 0;
};

struct HudScene {
  // Game mode (1 capture the flag, 5 objectives) and status.
  int32_t gameMode = 0;
  bool preGame = false;
  int32_t team1Tickets = 0, team2Tickets = 0;
  float worldSize = 1024;
  bool combatArea = false;
  float areaX = 0, areaZ = 0, areaWidth = 1, areaDepth = 1;
  // Vehicles farther than this from the local player are left off; 0: no limit.
  float vehicleRange = 0;
  // The spawn screen's kit and selected group.
  int32_t spawnKit = 0;
  int32_t selectedSpawnGroup = 0;

  std::vector<HudPlayer> players;
  std::vector<HudVehicle> vehicles;
  std::vector<HudFlag> flags;
  std::vector<HudControlPoint> controlPoints;
  std::vector<HudObjective> objectives;
  std::vector<HudSpawnGroup> spawnGroups;
  std::vector<HudSupplyDepot> depots;
  std::vector<HudMine> mines;
  std::vector<HudCamera> cameras;
  std::vector<HudSonarContact> sonarContacts;
};

class IHudWorld {
 public:
  virtual ~IHudWorld() = default;
  // False: there is no such local player; the scene is left as it was.
  virtual bool readScene(int32_t localPlayerId, HudLocalPlayer& local, HudScene& scene) = 0;
  // False when there is no such player.
  virtual bool findPlayer(int32_t playerId, bool& alive) = 0;
  // Whether an entry point of that team lies within radius of the vehicle.
  virtual bool hasEntryPoint(int32_t vehicleId, int32_t team, float radius) = 0;
  // which 1: medic call, 2: engineer call.
  virtual void cancelCall(int32_t playerId, int32_t which) = 0;
  virtual bool objectExists(int32_t objectId) = 0;
  // Spawn choices: the spawn screen's group, a spawn request, the kit.
  virtual void selectSpawnGroup(int32_t group) = 0;
  virtual void requestSpawn(int32_t playerId, int32_t group) = 0;
  virtual void applySpawnKit(int32_t playerId, int32_t kit) = 0;
  // Two input states of the menu host stop clicks on the map.
  virtual bool isInputBusy() = 0;
  virtual void clearArtilleryTarget() = 0;

  // ---- menu host and pages ----
  virtual std::u16string lookupText(const std::string& key) = 0;
  virtual void addChatMessage(const std::u16string& text) = 0;
  virtual void setCentreMessage(const std::u16string& text) = 0;
  virtual void clearCentreMessage() = 0;
  virtual void playMenuSound(int32_t trigger) = 0;
  virtual bool toolTipsOn() = 0;
  virtual void showToolTip(int32_t index, const std::string& textKey, float time) = 0;
  virtual void hideToolTip(int32_t index) = 0;
  // The controls page's name of the key that enters a vehicle.
  virtual void storeVehicleKeyName() = 0;
  virtual menus::ITicketPage* ticketPage() = 0;
  virtual menus::IMessagePage* messagePage() = 0;

  // ---- artillery cameras ----
  // The game's cameras in its order; none outside a game.
  virtual std::vector<HudCamera> readArtilleryCameras() { return {}; }
  // False when there is no such player.
  virtual bool findPlayerTeam(int32_t /*playerId*/, int32_t& /*team*/) { return false; }
  // The player controls an artillery piece.
  virtual bool controlsArtillery(int32_t /*playerId*/) { return false; }
  // The player control object of the player's controlled object has a weapon in use.
  virtual bool hasCurrentWeapon(int32_t /*playerId*/) { return false; }
  // The game's artillery camera choice for the local player; -1 none.
  virtual void setArtilleryCameraChoice(int32_t /*cameraId*/) {}
  // A line of the menu host's message list from a player.
  virtual void addPlayerMessage(const std::u16string& /*text*/, int32_t /*playerId*/, int32_t /*team*/) {}
  // The gun the player aims for the artillery direction bar; false when he
  // controls no player control object.
  virtual bool readArtilleryAim(int32_t /*playerId*/, ArtilleryAim& /*aim*/) { return false; }
};

}  // namespace orka::ks
