#pragma once
// The game root: the state that the server and the client share and the
// level-loading sequence both run. Operations that belong to one side only
// log here, so that a call reaching the base shows in the log.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/InputState.h"
#include "engine/world/IGame.h"
#include "game/objects/KitServices.h"
#include "game/objects/SoldierServices.h"

namespace orka::tes2::io {
class OldConsole;
}

namespace orka::ks {

using tes2::Vec3;
using tes2::world::IObject;
using tes2::world::IObjectTemplate;
using tes2::world::IPlayer;

class Game : public tes2::world::IGame, public IKitSession, public ISoldierSession {
 public:
  static constexpr size_t c_maxAdminPasswordLength = 8;
  static constexpr int c_nameTries = 20;

  Game();
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool init() override;
  bool loadLevel() override { return true; }
  bool stop() override;
  bool shutdown() override { return true; }
  IPlayer* createPlayer(const std::string& name, int32_t team, bool remote) override;
  void controlMapNotBound(int32_t) override {}
  IPlayer* getPlayer(int32_t id) override;
  void update(int32_t steps, float stepLength) override;
  void addPlayerInput(int32_t playerId, const tes2::io::PlayerInputState& input) override;
  void handleProjectileCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t,
                                 int32_t) override;
  void handleObjectCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t,
                             int32_t) override;
  void noOperation(int32_t) override {}
  void pickup(IObject* object, IPlayer* player, IObject* holder) override;
  void drop(IObject* object, IPlayer* player, IObject* holder) override;
  IObject* createObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& rotation) override;
  bool spawnObjectAt(const std::string& templateName, const Vec3& position, const Vec3& rotation) override;
  std::vector<IObject*> takeMultiSpawnedObjects() override;
  void destroyObjects(int32_t what) override;
  IPlayer* setSpawnGroup(IPlayer* player, int32_t group) override;
  // The first template given for a team (or a team and kit) stays for the game's life.
  void setTeamSkin(int32_t team, const std::string& name) override { m_teamSkins.emplace(team, name); }
  std::string getTeamSkin(int32_t team) override;
  IObject* createObjectFacing(IObjectTemplate* objectTemplate, const Vec3& position,
                              const Vec3& direction) override;
  // The collision handling's impact effects: an effect bundle also gets the
  // impact's intensity and speed for its sounds.
  IObject* createEffectFacing(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& direction,
                              float intensity, float speed);
  // A projectile's end, a spawner's spawn, the AI's marks: nothing on a dedicated server, which draws none.
  void createEffect(const Vec3& position, IObjectTemplate* effect, const Vec3& direction) override;
  void scoreEvent(IPlayer*, int32_t, int32_t, int32_t, int32_t) override {}
  bool enterVehicle(IPlayer*, IObject*, int32_t, bool) override { return false; }
  bool exitVehicle(IPlayer*, IObject*) override { return false; }
  int32_t getGameStatus() override { return m_gameStatus; }
  void setGameStatus(int32_t status) override { m_gameStatus = status; }
  virtual const std::string& getGameLevelPath() = 0;
  void setGamePlayMode(int32_t mode) override { m_gamePlayMode = mode; }
  int32_t getGamePlayMode() override { return m_gamePlayMode; }
  void addObject(IObject* object) override;
  void removeObject(IObject* object) override;
  // A followed projectile (damage type 3) is kept on the object list while it flies: its owner's
  // HUD hears of it, and its end stops a view that followed it. Its end leaves the object to its
  // template's pool, so the server's removal, which deletes what it is given, is not used.
  void addTrackedProjectile(IObject* projectile) override { addObject(projectile); }
  void removeTrackedProjectile(IObject* projectile) override { Game::removeObject(projectile); }
  ObjectList& getObjectList() { return m_objects; }
  KitTable& getKitTable() override { return m_kitTable; }
  // The AI's kit templates are the AI's to fill once it wires its hooks.
  void fillAiKitTemplate(int32_t kitType, AIComponent* ai) override;
  // The soldiers' view of the session: a player's ping and team, the camera
  // he watches through once he leaves his soldier, and no distance scale.
  float getPing(IPlayer* player) override;
  int32_t getTeam(IPlayer* player) override;
  IObject* getFallbackObject(IPlayer* player) override;
  float getDistanceScale() override { return 1.0f; }
  std::string listPlayers() override;
  void setViewObject(int32_t objectId) override;
  int32_t getCurrentActionNumber() override { return m_currentActionNumber; }
  void setDesertionTime(uint8_t seconds) override { m_desertionTime = seconds; }
  uint8_t getDesertionTime() override { return m_desertionTime; }
  void setAiLevel(bool on) override { m_aiLevel = on; }
  bool isAiLevel() override { return m_aiLevel; }
  bool killPlayerById(int32_t playerId) override { return getPlayer(playerId) != nullptr; }
  void setUseActiveCombatArea(bool on) override { m_useActiveCombatArea = on; }
  bool getUseActiveCombatArea() override { return m_useActiveCombatArea; }
  void setActiveCombatArea(int32_t a, int32_t b, int32_t c, int32_t d) override;
  void getActiveCombatArea(int32_t& a, int32_t& b, int32_t& c, int32_t& d) override;
  float getSoldierNameTagDistance() override { return m_soldierNameTagDistance; }
  float getVehicleNameTagDistance() override { return m_vehicleNameTagDistance; }
  bool enableRemoteAdmin(const std::string& password) override;
  bool disableRemoteAdmin() override;
  std::string getRemoteAdminPassword() override { return m_remoteAdminPassword; }
  bool isRemoteAdminEnabled() override { return m_remoteAdminEnabled; }
  // Constant time in the candidate's bytes; false while remote admin is off.
  bool checkRemoteAdminPassword(const std::string& candidate) const;
  std::string listMaps() override;
  void requestKit(IPlayer*, int32_t) override;
  void addRandomFirstName(int32_t team, const std::string& name) override;
  void addRandomLastName(int32_t team, const std::string& name) override;
  std::string getRandomNameForTeam(int32_t team) override;
  void setRandomNameMixing(bool on) override { m_randomNameMixing = on; }
  bool getRandomNameMixing() override { return m_randomNameMixing; }
  int32_t getNumberOfTickets(int32_t team) override;
  int32_t getMinNrOfPlayers() override { return m_minNrOfPlayers; }
  bool hasEnoughPlayers() override { return m_enoughPlayers; }
  void setMaxNrOfPlayers(int32_t count) override { m_maxNrOfPlayers = count; }
  int32_t getMaxNrOfPlayers() override { return m_maxNrOfPlayers; }
  void changePlayerName(int32_t playerId, const std::string& name) override = 0;
  void setTimeLimit(int32_t seconds) override { m_timeLimit = seconds; }
  int32_t getTimeLimit() override { return m_timeLimit; }
  void setReconnectPassword(const std::string& text) override { m_reconnectPassword = text; }
  std::string getReconnectPassword() override { return m_reconnectPassword; }
  int32_t createAIPlayer(const std::string& name, int32_t team, int32_t kit, const Vec3& position) override;
  int32_t createUnspawnedAIPlayer(const std::string& name, int32_t team) override;
  void simulateFrame(float stepLength) override;
  void setTeam(int32_t playerId, int32_t team) override = 0;
  void killPlayer(IPlayer* player) override;
  void spawnPlayer(IPlayer* player, int32_t spawnPoint) override;
  bool spawnPlayer(int32_t playerId) override;
  bool spawnTemplateName(int32_t playerId, const std::string& name) override;
  void setKit(int32_t team, int32_t kitIndex, const std::string& templateName) override;

  // Releases the current game root, then creates the class for IGame into
  // g_game; none (and g_game unset) when the class cannot be made.
  static tes2::world::IGame* createGameObject(tes2::ClassId classId);

  // ---- artillery cameras ----
  // A camera a scout placed for his team's artillery.
  struct ArtilleryCamera {
    int32_t id = 0;
    int32_t team = 0;
    int32_t ownerId = -1;
    // Negative once it has run out.
    float timeLeft = 0.0f;
    Vec3 position;
    float heading = 0.0f;
  };
  // Kept in the order added. An id below 1 (the HUD's "none" is 0) or one
  // already listed is refused. A camera of the local player calls for artillery.
  bool addArtilleryCamera(const ArtilleryCamera& camera);
  // Removing the chosen camera clears the choice.
  bool removeArtilleryCamera(int32_t id);
  ArtilleryCamera* findArtilleryCamera(int32_t id);
  const std::vector<ArtilleryCamera>& getArtilleryCameras() const { return m_artilleryCameras; }
  // The local player's camera; -1 none.
  void setArtilleryCameraChoice(int32_t id) { m_artilleryCameraChoice = id; }
  int32_t getArtilleryCameraChoice() const { return m_artilleryCameraChoice; }

  void setSpawnAtCameraPosition(bool on) { m_spawnAtCameraPosition = on; }
  bool getSpawnAtCameraPosition() const { return m_spawnAtCameraPosition; }

  // The level loading that the server's and the client's loadLevel run.
  bool initLevel(const std::string& levelPath, const std::string& modeScript, const std::string& side);
  // What a level keeps while it runs goes: its folder, the objective manager.
  void endLevel();
  // "PreCache.con" in the level folder, from the templates the network uses.
  bool writePrecacheFile(const std::string& levelPath);
  static uint8_t templateNameChecksum();
  static std::string getVersionString();
  static std::string getVersionTitle();

  uint32_t getContentChecksum() const { return m_contentChecksum; }
  void setContentChecksum(uint32_t value) { m_contentChecksum = value; }
  float getLevelStartTime() const { return m_levelStartTime; }
  uint8_t* mapVotes() { return m_mapVotes.get(); }
  uint8_t* kickPlayerVotes() { return m_kickPlayerVotes.get(); }
  uint8_t* kickTeamPlayerVotes() { return m_kickTeamPlayerVotes.get(); }
  std::map<int32_t, std::vector<tes2::io::PlayerInputState>>& playerInputs() { return m_playerInputs; }

 private:
  // Null sound values: a plain object, nothing handed on.
  IObject* createFacing(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& direction,
                        const float* soundValues);

 protected:
  void runObjectScripts(const std::string& folder);
  void precacheLevelTemplates();
  void runScoreSettings();
  std::string nameWithNumbers(const std::string& base, const char* format, int first);
  static bool nameTaken(const std::string& name);
  bool runScript(const std::string& path);

  int32_t m_viewObjectId = -1;
  int32_t m_gamePlayMode = tes2::world::GPM_CTF;
  int32_t m_maxNrOfPlayers = 0;
  float m_levelStartTime = 0.0f;
  std::map<int32_t, std::vector<tes2::io::PlayerInputState>> m_playerInputs;
  std::map<int32_t, std::string> m_teamSkins;
  KitTable m_kitTable;
  ObjectList m_objects;
  int32_t m_gameStatus = 0;
  bool m_aiLevel = false;
  bool m_spawnAtCameraPosition = false;
  int32_t m_currentActionNumber = 0;
  uint8_t m_desertionTime = 0;
  bool m_useActiveCombatArea = false;
  int32_t m_activeCombatArea[4] = {0, 0, 0, 0};
  float m_soldierNameTagDistance = 50.0f;
  float m_vehicleNameTagDistance = 300.0f;
  std::string m_remoteAdminPassword;
  bool m_remoteAdminEnabled = false;
  std::array<std::vector<std::string>, 2> m_firstNames;
  std::array<std::vector<std::string>, 2> m_lastNames;
  bool m_randomNameMixing = false;
  int32_t m_tickets[2] = {0, 0};
  int32_t m_minNrOfPlayers = 2;
  bool m_enoughPlayers = false;
  std::vector<IObject*> m_multiSpawned;
  int32_t m_timeLimit = 0;
  std::string m_reconnectPassword;
  uint32_t m_contentChecksum = 0;
  std::unique_ptr<uint8_t[]> m_mapVotes;
  std::unique_ptr<uint8_t[]> m_kickPlayerVotes;
  std::unique_ptr<uint8_t[]> m_kickTeamPlayerVotes;
  std::vector<ArtilleryCamera> m_artilleryCameras;
  int32_t m_artilleryCameraChoice = -1;
};

}  // namespace orka::ks
