#pragma once
// A server whose vehicle, damage and kick rules are recorded, with its
// broadcasts kept, in the small server world; players are made by hand and
// an event log records what is written.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/GameEvent.h"
#include "engine/world/IGame.h"
#include "engine/world/Player.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/log/IEventLog.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreManager.h"
#include "tests/game/server/ServerWorld.h"

namespace orka::ks::test {

class RulesServer final : public GameServer {
 public:
  void broadcastEvent(const tes2::net::GameEvent& event, bool) override {
    if (auto* score = dynamic_cast<const GEScoreMsg*>(&event)) scores.push_back(*score);
    else if (dynamic_cast<const GEHandlePickup*>(&event)) ++kitPickups;
    else if (auto* flag = dynamic_cast<const GEFlagHolder*>(&event)) flags.push_back(flag->holding != 0);
  }
  bool enterVehicle(IPlayer* player, IObject* object, bool, bool) override {
    entered.push_back(object);
    return player->setVehicle(object, -1);
  }
  bool exitVehicle(IPlayer*, bool) override {
    ++exits;
    return true;
  }
  bool applyDamage(IObject* object, float damage, int32_t, int32_t, int32_t, const Vec3&, int32_t, bool,
                   bool) override {
    damaged.emplace_back(object, damage);
    return true;
  }
  void kickPlayer(int32_t playerId) override { kicked.push_back(playerId); }
  void setGameTime(double seconds) { m_gameTime = seconds; }

  std::vector<GEScoreMsg> scores;
  int32_t kitPickups = 0;
  std::vector<bool> flags;
  std::vector<IObject*> entered;
  int32_t exits = 0;
  std::vector<std::pair<IObject*, float>> damaged;
  std::vector<int32_t> kicked;
};

struct LogLine {
  std::string event;
  std::vector<std::pair<std::string, std::string>> params;
};

class LinesLog final : public IEventLog {
 public:
  void beginEvent(const std::string& name, tes2::world::IPlayer*) override { lines.push_back({name, {}}); }
  void addIntParam(const std::string& name, int32_t value) override {
    lines.back().params.emplace_back(name, std::to_string(value));
  }
  void writeStringParam(const std::string& name, const std::string& value) override {
    lines.back().params.emplace_back(name, value);
  }
  void endEvent() override {}
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const LogLine& line : lines) out.push_back(line.event);
    return out;
  }
  std::vector<LogLine> lines;
};

class RulesWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    m_savedLog = g_eventLog;
    g_eventLog = &log;
    createScoreManager();
    server->setGameStatus(tes2::world::GSPlaying);
  }
  void TearDown() override {
    releaseScoreManager();
    g_eventLog = m_savedLog;
  }
  // A player of the team made as a client's (or the server's bot) would be.
  KsPlayer* addPlayer(int32_t id, int32_t team, bool bot = false, bool alive = false) {
    auto* player = new KsPlayer();
    player->setId(id);
    player->setTeam(team);
    player->setBot(bot);
    player->setAlive(alive);
    player->setRemote(!bot);
    world.players->addPlayer(player);
    return player;
  }

  ServerWorld world{[] { return new RulesServer(); }};
  RulesServer* server = static_cast<RulesServer*>(world.server);
  LinesLog log;

 private:
  IEventLog* m_savedLog = nullptr;
};

}  // namespace orka::ks::test
