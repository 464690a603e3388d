#pragma once
// The engine's player and player manager, and the player module that
// registers them.
#include <deque>
#include <map>

#include "engine/core/ModuleBase.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/world/IPlayer.h"
#include "engine/world/PlayerName.h"

namespace orka::tes2::world {

class IEnterable;

class Player : public IPlayer {
 public:
  Player() = default;
  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_Player; }
  void setName(const std::string& name) override { m_name = playerNameWithoutControls(name); }
  const std::string& getName() override { return m_name; }
  void setAttributes(PlayerAttributes a) override { m_attributes = (m_attributes | a.set) & ~a.clear; }
  bool testAttributes(PlayerAttributes a) override {
    return (m_attributes & a.set) == a.set && (m_attributes & a.clear) == 0;
  }
  void handleMessage(uint32_t, uint32_t) override {}
  int32_t getIndex() override { return m_index; }
  void setIndex(int32_t index) override { m_index = index; }
  void handleInput(const io::InputState* input, float value) override;
  ICamera* getCamera() override { return m_camera; }
  IObject* getVehicle() override { return m_vehicle; }
  bool setVehicle(IObject* object, int32_t inputId) override;
  int32_t getInputId() override { return m_inputId; }
  int32_t getId() override { return m_id; }
  void setId(int32_t id) override {
    if (m_id == -1) m_id = id;
  }
  void setRemote(bool) override {}
  bool isRemote() override { return false; }
  void setBot(bool) override {}
  bool isBot() override { return false; }

  // The lines that re-create the player; false when the stream took less.
  bool writeScript(io::IBasicStream* out);

 protected:
  virtual ~Player() = default;

 private:
  class Writer final : public IScriptWriter {
   public:
    explicit Writer(Player& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    IBase* queryInterface(InterfaceId iid) override { return m_owner.queryInterface(iid); }
    bool writeScript(io::IBasicStream* out) override { return m_owner.writeScript(out); }

   private:
    Player& m_owner;
  };

  int32_t m_refCount = 1;
  uint32_t m_attributes = 0;
  std::string m_name;
  IEnterable* m_entered = nullptr;
  IObject* m_vehicle = nullptr;
  ICamera* m_camera = nullptr;
  int32_t m_inputId = -1;
  int32_t m_index = 0;
  int32_t m_id = -1;
  Writer m_writer{*this};
};

class PlayerManager final : public IPlayerManager {
 public:
  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;
  void addPlayer(IPlayer* player) override;
  void removePlayer(IPlayer* player) override;
  IPlayer* findPlayerByName(const std::string& name) override;
  IPlayer* getPlayerById(int32_t id) override;
  IPlayer* getNextPlayer(int32_t id) override;
  IPlayer* getLocalPlayer() override { return m_localPlayer; }
  IPlayer* setLocalPlayerById(int32_t id) override { return m_localPlayer = getPlayerById(id); }
  void setLocalPlayer(IPlayer* player) override { m_localPlayer = player; }
  const std::vector<IPlayer*>& getPlayerList() override { return m_players; }
  const std::vector<IPlayer*>& getSortedPlayers() override;
  void sendMessageToPlayer(uint32_t a, int32_t index, uint32_t b) override;
  void registerPlayerClass(ClassId classId, const std::string& name) override { m_classNames[classId] = name; }
  void listPlayerClasses(std::vector<std::pair<ClassId, std::string>>& out) override;
  std::string getPlayerClassName(ClassId classId) override;
  IPlayer* createPlayerOfClassName(const std::string& className, const std::string& name, int32_t id) override;
  IPlayer* createPlayer(ClassId classId, const std::string& name, int32_t id) override;
  bool savePlayers(const std::string& fileName) override;
  IPlayer* getActivePlayer() override { return m_activePlayer; }
  void setActivePlayer(IPlayer* player) override { m_activePlayer = player; }
  int32_t getPlayerCount() override { return static_cast<int32_t>(m_players.size()); }
  int32_t countPlayersOfTeam(int32_t team) override;
  int32_t chooseTeamForNewPlayer(float ratio1, float ratio2) override;
  bool parkPlayer(int32_t id) override;
  bool unparkPlayer(int32_t id) override;
  bool renamePlayer(IPlayer* player, const std::string& name) override;
  int32_t countHumanPlayers() override;
  int32_t countHumanPlayersOfTeam(int32_t team) override;

 private:
  bool removeName(const std::string& name);
  void addName(const std::string& name, IPlayer* player);

  int32_t m_refCount = 1;
  IPlayer* m_activePlayer = nullptr;
  std::vector<IPlayer*> m_players;
  std::vector<IPlayer*> m_sorted;
  // Newest first, so the first equal name found is the latest entered.
  std::deque<std::pair<std::string, IPlayer*>> m_names;
  std::map<ClassId, std::string> m_classNames;
  std::map<int32_t, IPlayer*> m_byId;
  std::map<int32_t, IPlayer*> m_parked;
  IPlayer* m_localPlayer = nullptr;
};

class PlayerModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override;
  bool init() override;
  bool shutdown() override { return true; }
};

IModule* createPlayerModule();

// A player name as one console word: in double quotes, with quotes and
// control characters made '_' (the console has no escape).
std::string quotedPlayerName(const std::string& name);

}  // namespace orka::tes2::world
