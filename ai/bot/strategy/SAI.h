#pragma once
// The strategic AI of one side: it keeps a coarse map of the battle, lets the
// side's strategies compete on the map's side values, draws one of them and
// sends the side's bots to the strategic areas.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/bot/strategy/SAIMap.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IDebugTextSink;
}

namespace orka::ks::ai {

class AIKitTemplate;
class Bot;
class SAI;
class SAIMapDisplay;
class Strategy;
class StrategicArea;

// One bot of the side and where it stands with respect to the areas.
struct SAIBotRecord {
  Bot* bot = nullptr;
  int32_t orderArea = -1;
  int32_t lastArea = -1;
  int32_t currentArea = -1;
  float timeInState = 0.0f;
  float orderTime = 0.0f;
  void reset() {
    orderArea = lastArea = currentArea = -1;
    timeInState = 0.0f;
  }
};

// One candidate strategy of the side.
struct StrategyRecord {
  float heatAtChoice = 0.0f;
  float heat = 0.0f;
  float startTime = 0.0f;
  int32_t extensions = 1;
  Strategy* strategy = nullptr;
};

class SAI {
 public:
  static constexpr int c_combatTypes = 6;
  static constexpr int32_t c_firstStage = 18;
  // A draw u of the lottery (2 .. 2^24) times this is the point in (0, 1].
  static constexpr float c_drawScale = 1.0f / 16777216.0f;

  // The map spans x from x to width and z from y to height.
  SAI(int side, int xDimension, int yDimension, float x, float y, float width, float height);
  virtual ~SAI();
  SAI(const SAI&) = delete;
  SAI& operator=(const SAI&) = delete;

  // The strategic AI of the side as the AI main object keeps it; null without.
  static SAI* ofSide(int32_t side);

  // The tables every side shares; the AI main object builds them.
  static void buildStaticTables() {}

  int getSide() const { return m_side; }
  int getXDimension() const { return m_xDimension; }
  int getYDimension() const { return m_yDimension; }

  // One turn of the strategic cycle within the budget (seconds).
  virtual void update(float budget);
  int32_t getStage() const { return m_stage; }
  float getLastStrategicUpdate() const { return m_lastStrategicUpdate; }

  // --- Bots. ---
  virtual void addBot(Bot* bot);
  virtual void removeBot(Bot* bot);
  // The bot manager's notices about a bot of this side, by bot index.
  virtual void onBotVehicleChanged(int32_t botIndex);
  virtual void onBotKilled(int32_t botIndex);
  virtual void onBotSpawned(int32_t botIndex);
  // The map always has one cell each way, so a new size is not taken: it
  // reaches the strategic AIs the next createSAI makes.
  virtual void setXDimension(int /*n*/) {}
  virtual void setYDimension(int /*n*/) {}
  // Back to the first stage with cold strategies; bots and the current
  // strategy stay.
  virtual bool restartMap();

  // Strategies are owned by the AI console; the first one becomes current.
  virtual void addStrategy(Strategy* strategy);
  std::vector<Strategy*> getStrategies() const;
  const std::vector<StrategyRecord>& getStrategyRecords() const { return m_strategies; }
  // (heat at choice, heat); (0, 0) outside the list.
  tes2::Vec2 getStrategyHeat(int index) const;
  void setStrategyHeat(int index, const tes2::Vec2& heat);
  // Null while no strategy is followed.
  Strategy* getCurrentStrategy() const;
  // Makes the record of the strategy current, as a forced strategy does.
  void setCurrentStrategy(Strategy* strategy);
  int32_t getCurrentStrategyIndex() const { return m_current; }
  std::string listStrategies() const;
  SAIMap& getMap() { return *m_map; }
  const SAIMap& getMap() const { return *m_map; }

  // The strategy choice of one cycle (the strategy stage).
  void chooseStrategy();
  // The record a draw point u (2 .. 2^24) picks; -1 without records.
  int32_t drawStrategy(uint32_t u) const;

  // --- What the strategic areas ask of their side's AI. ---
  // The bots assigned to the area go back to be distributed; their number.
  virtual int32_t releaseAreaUnits(int32_t areaIndex, int32_t side);
  virtual bool releaseAreaUnit(int32_t areaIndex, int32_t botIndex, int32_t side);
  // The bot's current area before the order.
  virtual int32_t orderBotToArea(int32_t areaIndex, int32_t botIndex, bool attack);
  virtual bool isOwnSide(int32_t side) const { return side >= 0 && side < 32 && (m_ownSideMask >> side & 1u); }
  virtual bool isEnemySide(int32_t side) const { return side >= 0 && side < 32 && (m_enemySideMask >> side & 1u); }
  // --- end of the areas' questions ---

  // --- Records. ---
  // -22, -44 and -1 for a bot without record.
  int32_t getBotCurrentArea(int32_t botIndex) const;
  int32_t getBotOrderArea(int32_t botIndex) const;
  int32_t getBotLastArea(int32_t botIndex) const;
  const SAIBotRecord* getBotRecord(int32_t botIndex) const;
  bool isBotToDistribute(int32_t botIndex) const { return m_botsToDistribute.count(botIndex) != 0; }
  bool isBotSorted(int32_t botIndex) const { return m_sortedBots.count(botIndex) != 0; }
  const std::list<std::pair<int32_t, int32_t>>& getWaitingBots() const { return m_waitingBots; }
  void countOrder(int32_t key) { ++m_orderCounts[key]; }
  int32_t getOrderCount(int32_t key) const;
  size_t queueTeleport(int32_t botIndex) {
    m_teleportBots.push_back(botIndex);
    return m_teleportBots.size();
  }
  const float* getEnemyStrengths(int32_t /*botIndex*/, int32_t /*ignored*/) const { return m_enemyStrengths.data(); }
  const float* getEnemyCounts(int32_t /*botIndex*/, int32_t /*ignored*/) const { return m_enemyCounts.data(); }
  bool getAreasChanged() const { return m_areasChanged; }
  // A present bot of the area moves to the neighbour whose influence at its
  // position is strictly the strongest.
  void updateBotPos();

  // --- Spawn groups. ---
  struct SpawnCandidate {
    int32_t group = 0;
    float temperature = 0.0f;
    float nearby = 0.0f;
  };
  // The candidate a draw point u (2 .. 2^24) picks from the weights
  // m + max(0, 5 m v + T), m being a tenth of the hottest; -1 without any.
  static int32_t drawSpawnCandidate(const std::vector<SpawnCandidate>& candidates, uint32_t u);
  // A spawn group for a new bot of the side; -1 when the side has none.
  int32_t chooseSpawnGroup(int32_t side);
  // The entry a draw point u (2 .. 2^24) picks from kit weights; entries of
  // negative weight are never picked; -1 when every weight is negative.
  static int32_t drawKit(const std::vector<float>& weights, uint32_t u);
  // The kit's weight for the side: -1 when not allowed to it, else 1 + the
  // sum over the combat strength types of (setting weight x kit strength x
  // enemy count)^2.
  static float kitWeight(const AIKitTemplate* kit, int32_t side, const float* enemyCounts);
  // A kit for the side, weighed against the enemy units the side counts;
  // -1 when no kit is allowed to it.
  int32_t chooseKit();
  // Spawn group and kit for a waiting bot; false when the side has no group.
  bool chooseSpawn(int32_t botIndex, int32_t orderArea);
  const float* getOwnStrengths() const { return m_ownStrengths.data(); }
  const float* getOwnCounts() const { return m_ownCounts.data(); }

  // The map's stage of side values.
  void computeSideValues(float* friendly, float* enemy);

  // --- Distribution. ---
  // Whether the next bot goes to attack, given the shares and totals so far.
  static bool sendsToAttack(float attackShare, float defenceShare, float attackStrength, float defenceStrength);
  // (attack share, defence share) from the friendly side values.
  static std::pair<float, float> shares(const float* friendly, float aggression);
  // Candidates (area index, value) sorted best first, equal values in reverse
  // of their given order.
  static void sortCandidates(std::vector<std::pair<int32_t, float>>& candidates);
  // How many of the sorted defence candidates stay (cut at 0.9 of the value
  // at position 2N; N = 0 keeps all).
  static size_t keptDefenceCandidates(const std::vector<std::pair<int32_t, float>>& sorted, int32_t n);
  // How many of the sorted attack candidates stay (the cut follows the
  // first N, none beyond 2N, none under 0.8 of the cut).
  static size_t keptAttackCandidates(const std::vector<std::pair<int32_t, float>>& sorted, int32_t n);
  bool isOverAttacking() const { return m_overAttacking; }
  bool isOverDefending() const { return m_overDefending; }

  // --- Debug views. ---
  // With a finished rebuild: repaints the map views (debug on) and takes
  // the ten hottest cells; then draws the views (debug on). The views are
  // made at the first call with debug on.
  virtual void refreshHotCells(bool debug);
  const std::array<int32_t, 10>& getHotCells() const { return m_hotCells; }
  size_t getMapViewCount() const { return m_debugViews.size(); }
  // The chosen strategy's name, the AI time it was chosen at and its two
  // heat values; false while none is chosen.
  virtual bool getChosenStrategy(std::string& name, float& chosenAt, float& first, float& second) const;
  // The side's own statistics lines.
  virtual void statisticsText(tes2::world::IDebugTextSink* sink);
  // --- end of debug views ---

 protected:
  // The heat of a record's strategy for the side values now; a strategy
  // needing another predecessor or forbidding the current one scores 0.
  virtual float evaluateStrategyHeat(const StrategyRecord& record, const float* friendly, const float* enemy);
  // Game time: the AI clock's.
  static float gameTime();
  // A draw of the shared generator as 2 .. 2^24.
  static uint32_t drawPoint();

 private:
  struct AreaScan;
  void makeCurrent(int32_t index);
  void bookkeeping();
  void teleportQueued();
  void countOwnStrengths();
  // The bot's unit as the AI sees it: position and vehicle type; false
  // without an information or a unit.
  bool unitOf(const Bot& bot, tes2::Vec3& position, int32_t& vehicleType) const;
  // A bot held in an area by an old order is sent in again.
  void resendStaleOrders(StrategicArea& area);
  void strengthStage();
  bool scanAreas(double t0, float budget);
  void updateDistr();
  void distributeResources();
  void distributeDefence(const std::vector<StrategicArea*>& areas);
  void distributeAttack(const std::vector<StrategicArea*>& areas);
  void distributeWithoutAreas(const std::vector<StrategicArea*>& areas);
  template <class F>
  void forEachGroup(F&& f);
  SAIBotRecord* record(int32_t botIndex) const;
  void enterArea(int32_t botIndex, StrategicArea& area);
  // The bot goes over from one area to the other, keeping its role there.
  void moveToArea(int32_t botIndex, StrategicArea& from, StrategicArea& to);
  void leaveAreas(int32_t botIndex);
  void releaseOrder(int32_t botIndex, bool resort);
  void withdraw(int32_t botIndex, bool resort);
  bool placeBot(int32_t botIndex);

  std::unique_ptr<SAIMap> m_map;
  std::vector<std::unique_ptr<SAIMapDisplay>> m_debugViews;
  bool m_viewsMade = false;
  bool m_mapReady = false;
  std::array<int32_t, 10> m_hotCells{};
  std::set<int32_t> m_botsToDistribute;
  std::vector<std::unique_ptr<SAIBotRecord>> m_botRecords;
  std::list<std::pair<int32_t, int32_t>> m_waitingBots;
  std::vector<Bot*> m_addedBots;
  std::set<int32_t> m_sortedBots;
  std::vector<int32_t> m_teleportBots;
  std::vector<StrategyRecord> m_strategies;
  int32_t m_current = -1;
  std::array<float, c_combatTypes> m_enemyStrengths{};
  std::array<float, c_combatTypes> m_enemyCounts{};
  std::array<float, c_combatTypes> m_ownStrengths{};
  std::array<float, c_combatTypes> m_ownCounts{};
  int32_t m_attackStrength = 0;
  int32_t m_defenceStrength = 0;
  int32_t m_strengthBalance = 0;
  int32_t m_stage = c_firstStage;
  float m_lastStrategicUpdate = -1000.0f;
  int m_side;
  uint32_t m_ownSideMask;
  uint32_t m_enemySideMask;
  std::set<int32_t> m_defenceOrders;
  std::set<int32_t> m_attackOrders;
  bool m_unitsReleased = false;
  bool m_overDefending = false;
  bool m_overAttacking = false;
  bool m_distributionChanged = true;
  bool m_areasChanged = false;
  bool m_restartAreaScan = true;
  size_t m_areaCursor = 0;
  std::map<int32_t, int32_t> m_orderCounts;
  int m_xDimension;
  int m_yDimension;
};

}  // namespace orka::ks::ai
