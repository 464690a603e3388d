#pragma once
// Players as the world sees them, and the manager that keeps them. The game's
// player class answers the same interface with more state.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"

namespace orka::tes2::io {
class InputState;
}

namespace orka::tes2::world {

class IObject;
class ICamera;
class IGamePlayerValues;

constexpr InterfaceId IID_IPlayer = 50150;
constexpr ClassId CLSID_Player = 50151;
constexpr InterfaceId IID_IPlayerManager = 50035;
constexpr ClassId CLSID_PlayerManager = 50036;

// {bits to set, bits to clear}.
struct PlayerAttributes {
  uint32_t set = 0;
  uint32_t clear = 0;
};
constexpr PlayerAttributes c_isAi{0x1, 0};
constexpr PlayerAttributes c_isNetwork{0x2, 0};

class IPlayer : public IBase {
 public:
  virtual ClassId getClassId() = 0;
  virtual void setName(const std::string& name) = 0;
  virtual const std::string& getName() = 0;
  virtual void setAttributes(PlayerAttributes attributes) = 0;
  virtual bool testAttributes(PlayerAttributes attributes) = 0;
  virtual void handleMessage(uint32_t a, uint32_t b) = 0;
  virtual int32_t getIndex() = 0;
  virtual void setIndex(int32_t index) = 0;
  virtual void handleInput(const io::InputState* input, float value) = 0;
  virtual ICamera* getCamera() = 0;
  virtual IObject* getVehicle() = 0;
  virtual bool setVehicle(IObject* object, int32_t inputId) = 0;
  virtual int32_t getInputId() = 0;
  virtual int32_t getId() = 0;
  virtual void setId(int32_t id) = 0;
  virtual void setRemote(bool on) = 0;
  // Controlled on another machine.
  virtual bool isRemote() = 0;
  virtual void setBot(bool on) = 0;
  virtual bool isBot() = 0;
  // The game's standing of the player, or null. The game's players answer
  // it directly: the walks over the players ask for it every step.
  virtual IGamePlayerValues* getGameValues();
};

// The standing the game keeps for its players; players without it count as
// team 0 with no score.
class IGamePlayerValues {
 public:
  virtual int32_t getTeam() = 0;
  virtual int32_t getScore() = 0;
  virtual int32_t getKills() = 0;
  virtual int32_t getDeaths() = 0;
  virtual double getTimeStamp() = 0;
  virtual bool isAlive() = 0;

 protected:
  ~IGamePlayerValues() = default;
};

inline IGamePlayerValues* IPlayer::getGameValues() { return dynamic_cast<IGamePlayerValues*>(this); }
// Null for no player.
inline IGamePlayerValues* gameValuesOf(IPlayer* player) { return player ? player->getGameValues() : nullptr; }

class IPlayerManager : public IBase {
 public:
  virtual void addPlayer(IPlayer* player) = 0;
  virtual void removePlayer(IPlayer* player) = 0;
  // Compared without regard to case; null when no player has the name.
  virtual IPlayer* findPlayerByName(const std::string& name) = 0;
  virtual IPlayer* getPlayerById(int32_t id) = 0;
  virtual IPlayer* getNextPlayer(int32_t id) = 0;
  virtual IPlayer* getLocalPlayer() = 0;
  virtual IPlayer* setLocalPlayerById(int32_t id) = 0;
  virtual void setLocalPlayer(IPlayer* player) = 0;
  virtual const std::vector<IPlayer*>& getPlayerList() = 0;
  virtual const std::vector<IPlayer*>& getSortedPlayers() = 0;
  virtual void sendMessageToPlayer(uint32_t a, int32_t index, uint32_t b) = 0;
  virtual void registerPlayerClass(ClassId classId, const std::string& name) = 0;
  virtual void listPlayerClasses(std::vector<std::pair<ClassId, std::string>>& out) = 0;
  virtual std::string getPlayerClassName(ClassId classId) = 0;
  virtual IPlayer* createPlayerOfClassName(const std::string& className, const std::string& name, int32_t id) = 0;
  virtual IPlayer* createPlayer(ClassId classId, const std::string& name, int32_t id) = 0;
  virtual bool savePlayers(const std::string& fileName) = 0;
  virtual IPlayer* getActivePlayer() = 0;
  virtual void setActivePlayer(IPlayer* player) = 0;
  virtual int32_t getPlayerCount() = 0;
  virtual int32_t countPlayersOfTeam(int32_t team) = 0;
  virtual int32_t chooseTeamForNewPlayer(float ratio1, float ratio2) = 0;
  virtual bool parkPlayer(int32_t id) = 0;
  virtual bool unparkPlayer(int32_t id) = 0;
  virtual bool renamePlayer(IPlayer* player, const std::string& name) = 0;
  virtual int32_t countHumanPlayers() = 0;
  virtual int32_t countHumanPlayersOfTeam(int32_t team) = 0;
};

// The "PlayerManager" singleton; null until the registry creates it.
extern Hook<IPlayerManager*> g_playerManager;

}  // namespace orka::tes2::world
