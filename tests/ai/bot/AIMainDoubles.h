#pragma once
// Recording doubles of what the AI main object owns and calls: a counter the
// test moves, components that log their calls (and can spend counter ticks),
// and a game that records the effects it is asked to make and its AI-level flag.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/debug/AIDebugShapes.h"
#include "ai/bot/perception/AIEventMemory.h"
#include "ai/bot/main/AIMainParts.h"
#include "ai/bot/core/AIStepTimer.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/bots/MoraleAdmin.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/SAI.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "tests/common/StubGame.h"

namespace orka::ks::ai::test {

// One tick is a microsecond.
class FakeCounter final : public IHighResCounter {
 public:
  int64_t ticks = 1000;
  int64_t count() override { return ticks; }
  int64_t frequency() override { return 1000000; }
};

using CallLog = std::vector<std::string>;

class RecordingBotManager final : public BotManager {
 public:
  RecordingBotManager(CallLog& log, FakeCounter& counter) : m_log(log), m_counter(counter) {}
  std::vector<std::unique_ptr<Bot>> bots;
  std::vector<double> budgets;
  int64_t actionCost = 0;  // ticks one action spends
  bool pooled = false;     // a pooled bot waits
  bool refuse = false;     // addBot makes nothing
  int32_t deactivated = -1;
  std::function<void()> onAction;

  uint32_t getBotCount() const override { return uint32_t(bots.size()); }
  Bot* getBotAt(uint32_t index) const override { return bots[index].get(); }
  Bot* findBot(int32_t index) const override {
    return index >= 0 && size_t(index) < bots.size() ? bots[size_t(index)].get() : nullptr;
  }
  // Exact names, as the real manager compares them.
  Bot* findBotByName(const std::string& name) const override {
    for (const auto& bot : bots)
      if (bot->getPlayer() && bot->getPlayer()->getName() == name) return bot.get();
    return nullptr;
  }
  Bot* lastAddedBot() const override { return bots.empty() ? nullptr : bots.back().get(); }
  void action(double& budget) override {
    m_log.push_back("bots");
    budgets.push_back(budget);
    m_counter.ticks += actionCost;
    if (onAction) onAction();
  }
  bool reuseReleasedBot(tes2::world::IPlayer*, int, const std::string&) override { return pooled; }
  bool addBot(const BotRequest& request) override {
    if (refuse) return false;
    make(request.side, request.player, request.moraleAdmin);
    return true;
  }
  bool createBot(tes2::world::IPlayer* player, int side, MoraleAdmin* admin, const BehaviourModifierSet*) override {
    if (!refuse) make(side, player, admin);
    return !refuse;
  }
  int32_t releaseBotOfPlayer(int32_t) override { return deactivated; }
  int32_t releaseWaitingBot(int) override { return deactivated; }
  void reset() override { m_log.push_back("bots.reset"); }

 private:
  void make(int side, tes2::world::IPlayer* player = nullptr, MoraleAdmin* admin = nullptr) {
    bots.push_back(std::make_unique<Bot>(int32_t(bots.size())));
    bots.back()->setSide(side);
    bots.back()->setPlayerId(int32_t(200 + bots.size()));
    bots.back()->setPlayer(player);
    bots.back()->setLevelTable(admin);
  }
  CallLog& m_log;
  FakeCounter& m_counter;
};

class RecordingSAI final : public SAI {
 public:
  RecordingSAI(CallLog& log, int side, float width = 4096, float height = 4096)
      : SAI(side, 32, 32, 0, 0, width, height), m_log(log) {}
  std::vector<float> budgets;
  bool restartResult = true;
  void update(float budget) override {
    m_log.push_back("sai" + std::to_string(getSide()));
    budgets.push_back(budget);
  }
  void addBot(Bot* bot) override { m_log.push_back("sai" + std::to_string(getSide()) + ".add" + name(bot)); }
  void removeBot(Bot* bot) override {
    m_log.push_back("sai" + std::to_string(getSide()) + ".remove" + name(bot));
  }
  bool restartMap() override {
    m_log.push_back("sai" + std::to_string(getSide()) + ".restart");
    return restartResult;
  }

 private:
  static std::string name(Bot* bot) { return std::to_string(bot->getIndex()); }
  CallLog& m_log;
};

// A vehicle as the recording pathfinding answers it.
struct FakeVehicle {
  std::string name;
  bool inUse = false;
  std::string localMapName;
  std::string strategicMapName;
  int32_t level = 0;
  int32_t lastLevel = 0;
};

// Also answers the map commands from its vehicles and search maps and logs
// what reaches the maps in calls.
class RecordingPathfinding final : public PathfindingMapManager {
 public:
  explicit RecordingPathfinding(CallLog& log) : m_log(log) {}
  std::vector<int> loads;
  std::vector<FakeVehicle> vehicles;
  int32_t searchMaps = 0;
  CallLog calls;
  void setBotLoad(int load) override { loads.push_back(load); }
  bool reset() override {
    m_log.push_back("pathfinding.reset");
    return true;
  }

  int32_t getNumberOfSearchMaps() override { return searchMaps; }
  int32_t getNumberOfVehicles() override { return int32_t(vehicles.size()); }
  int32_t getNumberOfSearchTypes() override { return 3; }
  int32_t getNumberOfSearches() override { return 4; }
  bool isVehicleUsed(int32_t v) override { return fake(v) && fake(v)->inUse; }
  const std::string& getVehicleName(int32_t v) override { return fake(v) ? fake(v)->name : m_none; }
  const std::string& getLocalMapName(int32_t v) override { return fake(v) ? fake(v)->localMapName : m_none; }
  const std::string& getStrategicMapName(int32_t v) override { return fake(v) ? fake(v)->strategicMapName : m_none; }
  int32_t getLevel(int32_t v) override { return fake(v) ? fake(v)->level : 0; }
  int32_t getLastLevel(int32_t v) override { return fake(v) ? fake(v)->lastLevel : 0; }
  // What the strategic areas ask: a vehicle by name, and whether a position is valid.
  bool acceptPositions = true;
  int32_t findVehicle(const std::string& name) override {
    for (size_t i = 0; i < vehicles.size(); ++i)
      if (vehicles[i].name == name) return int32_t(i);
    return -1;
  }
  bool isValidPosition(int32_t, const MapPos&) override { return acceptPositions; }
  bool addSearchMap(const std::string& name, bool, float, float, float, float, float, bool, int32_t,
                    int32_t) override {
    calls.push_back("addSearchMap " + name);
    return true;
  }
  bool addSearchType(const std::string& name, int32_t map, int32_t) override {
    calls.push_back("addSearchType " + name + " " + std::to_string(map));
    return true;
  }
  void setSmoothingLevel(int32_t v, int32_t level) override {
    calls.push_back("setSmoothingLevel " + std::to_string(v) + " " + std::to_string(level));
  }
  int32_t getSmoothingLevel(int32_t) override { return 7; }
  void setMapSpawnPoints(int32_t map, const std::vector<tes2::Vec2>&) override {
    calls.push_back("setMapSpawnPoints " + std::to_string(map));
  }
  std::string createMaps(int32_t v) override {
    calls.push_back("createMaps " + std::to_string(v));
    return "report";
  }

 private:
  const FakeVehicle* fake(int32_t i) const {
    return i >= 0 && size_t(i) < vehicles.size() ? &vehicles[size_t(i)] : nullptr;
  }
  CallLog& m_log;
  std::string m_none;
};

class RecordingEventMemory final : public AIEventMemory {
 public:
  explicit RecordingEventMemory(CallLog& log) : m_log(log) {}
  void update() override { m_log.push_back("events"); }
  void restart() override { m_log.push_back("events.restart"); }

 private:
  CallLog& m_log;
};

class RecordingDebugShapes final : public AIDebugShapes {
 public:
  explicit RecordingDebugShapes(CallLog& log) : m_log(log) {}
  void expire() override { m_log.push_back("debug"); }
  void clear() override { m_log.push_back("debug.reset"); }

 private:
  CallLog& m_log;
};

// Keeps a pointer to the last component of each kind it made (the AI main
// object owns them) and counts what it made.
class RecordingParts final : public AIMainParts {
 public:
  RecordingParts(CallLog& log, FakeCounter& counter) : m_log(log), m_counter(counter) {}
  RecordingBotManager* bots = nullptr;
  RecordingPathfinding* pathfinding = nullptr;
  RecordingSAI* sai[2] = {nullptr, nullptr};
  int made = 0;

  std::unique_ptr<AIEventMemory> makeEventMemory() override { return counted<RecordingEventMemory>(m_log); }
  std::unique_ptr<PathfindingMapManager> makePathfinding() override {
    auto p = counted<RecordingPathfinding>(m_log);
    pathfinding = p.get();
    return p;
  }
  std::unique_ptr<AIDebugShapes> makeDebugShapes() override { return counted<RecordingDebugShapes>(m_log); }
  std::unique_ptr<BotManager> makeBotManager() override {
    auto p = counted<RecordingBotManager>(m_log, m_counter);
    bots = p.get();
    return p;
  }
  std::unique_ptr<SAI> makeSAI(int side, int, int, float, float, float width, float height) override {
    auto p = counted<RecordingSAI>(m_log, side, width, height);
    sai[side - 1] = p.get();
    return p;
  }

 private:
  template <class T, class... Args>
  std::unique_ptr<T> counted(Args&... args) {
    ++made;
    return std::make_unique<T>(args...);
  }
  CallLog& m_log;
  FakeCounter& m_counter;
};

// A game server with nothing behind it but its god-mode switch and level path.
class TestGameServer : public orka::tes2::world::IGameServer {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return this; }
  bool applyDamage(orka::tes2::world::IObject*, float, int32_t, int32_t, int32_t, const tes2::Vec3&, int32_t, bool,
                   bool) override {
    return false;
  }
  void reportObjectDestroyed(orka::tes2::world::IObject*, uint32_t, int32_t, int32_t, int32_t, const tes2::Vec3&,
                             int32_t, int32_t, int32_t) override {}
  void setGodMode(bool on) override { god = on; }
  bool getGodMode() override { return god; }
  const std::string& getGameLevelPath() override { return levelPath; }
  int32_t getMaterialToGiveDamage() override { return damagingMaterial; }
  bool god = false;
  std::string levelPath;
  int32_t damagingMaterial = 0;
};

// A game on the stack whose AI-level switch the test reads and sets.
class AILevelGame : public orka::tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  bool isAiLevel() override { return aiLevel; }
  void setAiLevel(bool on) override {
    ++aiLevelCalls;
    aiLevel = on;
  }
  bool aiLevel = true;
  int aiLevelCalls = 0;
};

class EffectGame final : public AILevelGame {
 public:
  explicit EffectGame(FakeCounter& counter) : m_counter(counter) {}
  std::vector<tes2::Vec3> effects;
  int64_t effectCost = 0;  // ticks one effect spends

  void createEffect(const tes2::Vec3& position, tes2::world::IObjectTemplate*, const tes2::Vec3& direction) override {
    effects.push_back(position);
    lastDirection = direction;
    m_counter.ticks += effectCost;
  }
  tes2::Vec3 lastDirection{0.0f, 0.0f, 0.0f};

 private:
  FakeCounter& m_counter;
};

}  // namespace orka::ks::ai::test
