#pragma once
// Owns every bot of a level and shares the AI's frame among them: a pool of
// bots built in advance, the bots handed to players (active while their
// soldier lives, waiting while it does not, released when their player left),
// and five timed stages per frame: update, decisions, path searches, hearing
// and sensing. How often a bot gets work follows its level of detail.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "ai/bot/core/IBotManager.h"
#include "ai/bot/bots/IBotManagerSettings.h"

namespace orka::tes2::world {
class IAIMain;
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks::ai {

class BehaviourModifierSet;
class MoraleAdmin;

// --- Debug views: the per-bot work counters the statistics read. ---
struct BotWorkCounters {
  uint32_t planCalls = 0;
  double planSeconds = 0.0;
  uint32_t decisionCalls = 0;
  double decisionSeconds = 0.0;
  uint32_t sensingCalls = 0;
  double sensingSeconds = 0.0;
  uint32_t behaviours = 0;  // behaviours weighed over all decisions
};
// --- end of debug views ---

// A bot the console asks for; enter is an optional object for it to board.
struct BotRequest {
  tes2::world::IPlayer* player = nullptr;
  int side = 0;
  MoraleAdmin* moraleAdmin = nullptr;
  const BehaviourModifierSet* personality = nullptr;
  tes2::world::IObject* enter = nullptr;
};

// The manager's record of one bot it handed out; never freed before reset.
struct BotEntry {
  std::unique_ptr<Bot> bot;
  int32_t state = 0;  // 2 while waiting after its soldier died
  uint32_t decisionPriority = 0;
  uint32_t pathPriority = 0;
  uint32_t sensingPriority = 0;
  bool pathRunning = false;
  double timeSinceDecision = 0.0;
  // Statistics.
  int32_t decisionResultSum = 0;
  int32_t updates = 0;
  int32_t decisions = 0;
  int32_t sensings = 0;
  double updateTime = 0.0;
  double decisionTime = 0.0;
  double sensingTime = 0.0;
  bool pathFound = true;
  bool pathWaiting = false;
  double pathTime = 0.0;
  float damage = 0.0f;
  int32_t attacker = -1;
};

class BotManager : public IBotManager, public IBotManagerSettings {
 public:
  // Builds a bot for an index; tests and the bot's own code supply theirs.
  using BotFactory = std::function<std::unique_ptr<Bot>(int32_t index)>;

  explicit BotManager(tes2::world::IAIMain* aiMain = nullptr, BotFactory factory = {});
  ~BotManager() override;

  // --- IBotManager ---
  uint32_t getBotCount() const override { return uint32_t(m_entries.size()); }
  uint32_t releasedBotCount() const override { return uint32_t(m_released.size()); }
  Bot* botForObject(const AIObjectAdapter* aiObject) const override;
  Bot* getBotAt(uint32_t index) const override { return m_entries[index]->bot.get(); }
  Bot* findBot(int32_t index) const override;
  Bot* botForPlayer(int32_t playerId) const override;
  Bot* findBotByName(const std::string& name) const override;
  Bot* lastAddedBot() const override { return m_lastAdded; }
  Bot* findBotById(int32_t id) const override { return findBot(id); }
  void onVehicleChanged(int32_t playerId, AIObjectAdapter* vehicle) override;
  void onPlayerKilled(int32_t playerId) override;
  void onPlayerSpawned(int32_t playerId) override;
  void addDamage(float amount, int32_t index, int32_t attackerIndex) override;
  int32_t targetVehicleIdOfBot(tes2::world::IPlayer* player) const override;
  void notifyBotOfTeammate(tes2::world::IPlayer* player, tes2::world::IPlayer* aiPlayer) override;
  void reset() override;
  void setShowBotSense(bool on) override { m_showBotSense = on; }
  bool showBotSense() const override { return m_showBotSense; }
  int32_t decisionResultSum(uint32_t index) const;

  // --- IBotManagerSettings ---
  void setLodLevelTicks(uint32_t full, uint32_t medium, uint32_t light) override { m_ticks = {full, medium, light}; }
  void setLodLevelPriority(uint32_t full, uint32_t medium, uint32_t light) override {
    m_priority = {full, medium, light};
  }
  void setPlannedDecisionMakingThreshold(double full, double medium, double light) override;
  void setUnplannedDecisionMakingThreshold(double full, double medium, double light) override;
  void setDecisionMakingInterleave(uint32_t planned, uint32_t unplanned) override {
    m_plannedInterleave = planned;
    m_unplannedInterleave = unplanned;
  }
  void setSensingQuotient(double sensing, double memoryUpdate) override;
  void setSystemQuotient(double decisionMaking, double pathfinding, double sensing) override;
  uint32_t getLodLevelFullTicks() const override { return m_ticks[0]; }
  uint32_t getLodLevelMediumTicks() const override { return m_ticks[1]; }
  uint32_t getLodLevelLightTicks() const override { return m_ticks[2]; }
  uint32_t getLodLevelFullPriority() const override { return m_priority[0]; }
  uint32_t getLodLevelMediumPriority() const override { return m_priority[1]; }
  uint32_t getLodLevelLightPriority() const override { return m_priority[2]; }
  double getPlannedDecisionMakingThresholdFull() const override { return m_planned[0]; }
  double getPlannedDecisionMakingThresholdMedium() const override { return m_planned[1]; }
  double getPlannedDecisionMakingThresholdLight() const override { return m_planned[2]; }
  double getUnplannedDecisionMakingThresholdFull() const override { return m_unplanned[0]; }
  double getUnplannedDecisionMakingThresholdMedium() const override { return m_unplanned[1]; }
  double getUnplannedDecisionMakingThresholdLight() const override { return m_unplanned[2]; }
  uint32_t getPlannedDecisionMakingInterleave() const override { return m_plannedInterleave; }
  uint32_t getUnplannedDecisionMakingInterleave() const override { return m_unplannedInterleave; }
  double getSensingQuotient() const override { return m_sensingQuotient; }
  double getMemoryUpdateQuotient() const override { return m_memoryUpdateQuotient; }
  double getSystemDecisionMakingQuotient() const override { return m_systemDecision; }
  double getSystemPathfindingQuotient() const override { return m_systemPathfinding; }
  double getSystemSensingQuotient() const override { return 1.0 - m_systemDecision - m_systemPathfinding; }
  uint32_t botCount() const override { return getBotCount(); }
  void clearStatistics(uint32_t index) override;
  void clearAllStatistics() override;
  int32_t getUpdates(uint32_t index) const override { return entryOr(index, &BotEntry::updates); }
  int32_t getDecisions(uint32_t index) const override { return entryOr(index, &BotEntry::decisions); }
  int32_t getSensings(uint32_t index) const override { return entryOr(index, &BotEntry::sensings); }
  double getUpdateTime(uint32_t index) const override { return entryOr(index, &BotEntry::updateTime); }
  double getDecisionTime(uint32_t index) const override { return entryOr(index, &BotEntry::decisionTime); }
  double getSensingTime(uint32_t index) const override { return entryOr(index, &BotEntry::sensingTime); }
  bool getPathRunning(uint32_t index) const override { return entryOr(index, &BotEntry::pathRunning); }
  bool getPathFound(uint32_t index) const override { return entryOr(index, &BotEntry::pathFound); }
  bool getPathWaiting(uint32_t index) const override { return entryOr(index, &BotEntry::pathWaiting); }
  double getPathTime(uint32_t index) const override { return entryOr(index, &BotEntry::pathTime); }
  void resetBots() override { reset(); }
  void enableBotScriptDebugger(bool on) override;

  // --- What the AI main object forwards ---
  // The per-frame work within budget seconds.
  virtual void action(double& budget);
  // A bot for a player with a soldier or vehicle: from the pool while it lasts.
  virtual bool addBot(const BotRequest& request);
  // A new bot for a player the game just made (waiting for its spawn).
  virtual bool createBot(tes2::world::IPlayer* player, int side, MoraleAdmin* moraleAdmin,
                         const BehaviourModifierSet* personality);
  // Hands the first released bot to the player; false when none is released.
  virtual bool reuseReleasedBot(tes2::world::IPlayer* player, int side, const std::string& name);
  // The index of the bot released, -1 when there was none.
  virtual int32_t releaseBotOfPlayer(int32_t playerId);
  virtual int32_t releaseWaitingBot(int side);
  // Takes an active or waiting bot out of play; false for any other index.
  bool deactivateBot(int32_t index);

  // The AI main object whose strategic AIs hear of the bots.
  void setAIMain(tes2::world::IAIMain* aiMain) { m_aiMain = aiMain; }
  uint32_t waitingBotCount() const { return uint32_t(m_waiting.size()); }
  uint32_t freeBotCount() const { return uint32_t(m_free.size()); }
  size_t playerTableSize() const { return m_playerTable.size(); }
  int32_t playerTableAt(size_t playerId) const { return m_playerTable[playerId]; }
  const BotEntry* entryAt(uint32_t index) const { return index < m_entries.size() ? m_entries[index].get() : nullptr; }

  // --- Debug views: counters since the last reset; zeros outside the entries. ---
  virtual BotWorkCounters getWorkCounters(uint32_t index) const;
  virtual void resetWorkCounters() { clearAllStatistics(); }
  // --- end of debug views ---

 private:
  struct ByDecision {
    bool operator()(const BotEntry* a, const BotEntry* b) const { return a->decisionPriority < b->decisionPriority; }
  };
  struct BySensing {
    bool operator()(const BotEntry* a, const BotEntry* b) const { return a->sensingPriority < b->sensingPriority; }
  };
  struct ByPath {
    bool operator()(const BotEntry* a, const BotEntry* b) const { return a->pathPriority < b->pathPriority; }
  };
  template <class Order>
  using Queue = std::priority_queue<BotEntry*, std::vector<BotEntry*>, Order>;

  template <class T>
  T entryOr(uint32_t index, T BotEntry::*field) const {
    return index < m_entries.size() ? m_entries[index].get()->*field : T{};
  }
  void setDefaults();
  std::unique_ptr<Bot> buildBot(int32_t index);
  // A bot handed out starts with its state level and first behaviour order.
  static void startBehaviours(Bot& bot);
  // Files a bot handed to a player: entry, list and player table.
  void enterBot(std::unique_ptr<Bot> bot, tes2::world::IPlayer* player, bool active);
  void setPlayerEntry(int32_t playerId, int32_t index);
  // Empties every list and table; the bots themselves are the caller's to destroy.
  void resetLists();
  // The player's bot index, -1 when none.
  int32_t indexOfPlayer(int32_t playerId) const;
  void moveToReleased(std::vector<int32_t>& from, int32_t index);
  void updateStage(double slice);
  void decisionStage(double slice);
  void pathStage(double slice);
  void hearingStage(double slice);
  void sensingStage(double slice);
  bool saiEnabled() const;

  Queue<ByDecision> m_plannedQueue;
  Queue<ByDecision> m_unplannedQueue;
  Queue<BySensing> m_sensingQueue;
  Queue<ByPath> m_pathQueue;
  std::vector<BotEntry*> m_pathSearches;
  std::vector<std::unique_ptr<Bot>> m_free;
  std::vector<std::unique_ptr<BotEntry>> m_entries;
  std::vector<int32_t> m_active;
  std::vector<int32_t> m_waiting;
  std::vector<int32_t> m_released;
  std::vector<int32_t> m_playerTable;
  tes2::world::IAIMain* m_aiMain;
  BotFactory m_factory;

  std::array<uint32_t, 3> m_priority{};
  uint32_t m_plannedInterleave = 2;
  uint32_t m_unplannedInterleave = 2;
  std::array<double, 3> m_planned{};
  std::array<double, 3> m_unplanned{};
  std::array<uint32_t, 3> m_ticks{};
  double m_systemDecision = 0.2;
  double m_systemPathfinding = 0.4;
  double m_sensingQuotient = 0.5;
  double m_memoryUpdateQuotient = 0.5;
  std::array<uint32_t, 3> m_levelCounts{};
  uint32_t m_hearingCursor = 0;
  std::map<const AIObjectAdapter*, int32_t> m_objectTable;
  std::vector<BotEntry*> m_selection;
  Bot* m_lastAdded = nullptr;
  bool m_showBotSense = false;
};

}  // namespace orka::ks::ai
