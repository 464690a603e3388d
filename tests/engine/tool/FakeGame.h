#pragma once
// A game root that records what the world asks of it; a server unless told otherwise.
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"

namespace orka::tes2::tool::test {

using namespace world;

class FakeGame final : public RefCounted<orka::tes2::test::StubGame, IGameServer> {
 public:
  int32_t getGameStatus() override { return status; }
  void setGameStatus(int32_t value) override { status = value; }
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IGameServer) return server ? static_cast<IGameServer*>(this) : nullptr;
    // The game client's interface (120002): a process that runs only the client.
    if (iid == 120002) return server ? nullptr : static_cast<IGame*>(this);
    return iid == IID_IBase ? static_cast<IGame*>(this) : nullptr;
  }
  int32_t getGamePlayMode() override { return playMode; }
  int32_t getTimeLimit() override { return timeLimit; }
  int32_t getServerPort() override { return serverPort; }
  std::string getServerPassword() override { return serverPassword; }
  float getSpawnDelay() override { return spawnDelay; }
  bool isAiLevel() override { return aiLevel; }
  void removeObject(IObject* object) override { removed.push_back(object); }
  void handleObjectCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t, int32_t) override {
    ++objectCollisions;
  }
  void reportObjectDestroyed(IObject*, uint32_t code, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                             int32_t) override {
    reports.push_back(code);
  }
  bool applyDamage(IObject*, float, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool, bool) override {
    return false;
  }
  void scoreEvent(IPlayer* player, int32_t type, int32_t a, int32_t b, int32_t c) override {
    scores.push_back({player, type, a, b, c});
  }
  void broadcastChat(int32_t, const std::string& text, bool) override { chats.push_back(text); }

  struct Score {
    IPlayer* player;
    int32_t type, a, b, c;
  };

  bool server = true;
  bool aiLevel = false;
  int32_t status = 0;
  int32_t playMode = GPM_CTF;
  int32_t timeLimit = 0;
  int32_t serverPort = 14567;
  std::string serverPassword;
  float spawnDelay = 0;
  std::vector<IObject*> removed;
  std::vector<uint32_t> reports;
  std::vector<Score> scores;
  std::vector<std::string> chats;
  int objectCollisions = 0;
};

}  // namespace orka::tes2::tool::test
