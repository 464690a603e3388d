#pragma once
// The top of the AI: the one object the game talks to. It owns the AI's
// components and runs them once per server step inside a time budget that is
// a share of the step's length, and it is the AI's clock. Main thread only.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/core/AIStepTimer.h"
#include "ai/bot/bots/BotDebugView.h"
#include "engine/world/IAIMain.h"

namespace orka::ks::ai {

class AIDebugDrawResources;
class AIDebugShapes;
class AIEventMemory;
class AIMainParts;
class AIWorld;
class Bot;
class BehaviourModifierSet;
class BotManager;
class MoraleAdmin;
class PathfindingMapManager;
class ShotTracker;
struct BotRequest;

// A bot's share of the work, averaged over the statistics window.
struct BotStatEntry {
  float callsPerSecond = 0.0f;
  float microsecondsPerFrame = 0.0f;
};

struct PendingEffect {
  tes2::Vec3 position;
  uint32_t material1 = 0;
  uint32_t material2 = 0;
};

class AIMain : public AIClock, public tes2::world::IAIMain {
 public:
  static constexpr int c_maxSides = 2;

  // Null parts make the inert components; counter must outlive the object.
  explicit AIMain(std::unique_ptr<AIMainParts> parts = nullptr, IHighResCounter& counter = systemCounter());
  ~AIMain() override;
  AIMain(const AIMain&) = delete;
  AIMain& operator=(const AIMain&) = delete;

  // AIClock.
  float now() override { return static_cast<float>(m_now); }
  double exactNow() override { return m_now; }
  float frameTime() override { return m_frameTime; }
  double realTime() override { return m_realTime.elapsed(); }
  double elapsed() override { return m_stepTimer ? m_stepTimer->elapsed() : 0.0; }
  // Also the IAIMain reset: drops the strategic AIs, makes the components
  // again and restores the settings a level starts with.
  bool reset() override;

  // IAIMain.
  void pushQueuedValue(uint32_t value) override { m_queuedValues.push_back(value); }
  uint32_t popQueuedValue() override;
  bool addBot(tes2::world::IPlayer* player, int32_t side, const std::string& name) override;
  bool removeBotOfPlayer(int32_t playerId) override;
  bool removeBotOfSide(int32_t& playerId, int32_t side) override;
  // Takes the bot out of play and out of its side's strategic AI; false when
  // no active or waiting bot has that index.
  bool deactivateBot(int32_t botIndex);
  bool isActive() override { return m_active; }
  void resetTime() override { m_now = 0.0; }
  void addTime(float dt) override {
    m_now += dt;
    m_frameTime = dt;
  }
  bool update() override;
  bool isSAIEnabled() override { return m_saiEnabled; }
  SAI* getSAI(int32_t side) override;
  // A new bot player's spawn group: its side's lottery, 0 without a choice.
  int32_t chooseSpawnGroup(int32_t team) override;
  void draw(tes2::IRenderView* view) override;
  bool isDrawVisible() override { return now() - m_lastDrawTime < 1.0f; }
  void debugText(tes2::world::IDebugTextSink* sink, tes2::IRenderView* view) override;
  bool isTextVisible() override { return now() - m_lastTextTime < 1.0f; }
  void notifyGridChange(AIObjectAdapter* aiObject) override;
  void objectMoved(tes2::world::IObject* object) override;
  bool restartMap() override;
  void queueEffect(const tes2::Vec3& position, uint32_t material1, uint32_t material2) override {
    m_pendingEffects.push_back({position, material1, material2});
  }
  // Makes queued effects until the time is spent; the rest are dropped.
  void spendRemainingTime(double& remaining) override;
  void setTimeShare(double& share) override;
  double getTimeShare() override { return m_aiShare; }
  void exitVehicle(AIObjectAdapter* aiObject) override;
  // The server's bot filling asks the bot spawner first.
  bool spawnQueuedBot(int32_t team) override;
  // The game's notices, passed on to the bot manager.
  void botDied(tes2::world::IPlayer* bot) override;
  void botSpawned(tes2::world::IPlayer* bot) override;
  void botEnteredVehicle(tes2::world::IPlayer* bot, tes2::world::IObject* vehicle) override;
  void botExitedVehicle(tes2::world::IPlayer* bot, tes2::world::IObject* vehicle) override;
  // A human left the vehicle: a unit keeps the time, as the vehicle bookkeeping does for any exit.
  void humanExitedVehicle(tes2::world::IPlayer* player, tes2::world::IObject* vehicle) override;
  tes2::world::IObject* vehicleWantedBy(tes2::world::IPlayer* bot) override;
  void askBotToLeaveSeat(tes2::world::IPlayer* bot, tes2::world::IPlayer* player) override;
  // The settings' maximum number of bots, and the bots that serve players.
  int32_t botsWanted() override;
  int32_t botsPresent() override;
  bool hearRadio(int32_t message, int32_t team, tes2::world::IPlayer* sender, const tes2::Vec3& position, float range,
                 bool broadcast) override;

  // The console's side.
  std::string init();
  // Makes each side's strategic AI, destroying one it replaces.
  void createSAI();
  void setSAIEnabled(bool enabled) { m_saiEnabled = enabled; }
  void setSAIMapXDimension(int n);
  void setSAIMapYDimension(int n);
  int getSAIMapXDimension() const { return m_saiMapXDimension; }
  int getSAIMapYDimension() const { return m_saiMapYDimension; }
  // Splits the budget between the bot manager and the strategic AI; a zero
  // sum changes nothing.
  void setComponentShares(uint32_t botManagerPart, uint32_t saiPart);
  double getBotManagerShare() const { return m_botManagerShare; }
  double getSAIShare() const { return m_saiShare; }
  // False when the manager has no bot for the request.
  bool addBot(const BotRequest& request);
  // False at the settings' maximum number of bots.
  bool addUnspawnedBot(tes2::world::IPlayer* player, int side, MoraleAdmin* moraleAdmin,
                       const BehaviourModifierSet* personality);

  int getRenderSide() const { return m_renderSide; }
  void setRenderSide(int side) { m_renderSide = side; }
  int getSnoopBot() const { return m_snoopBot; }
  void setSnoopBot(int bot) { m_snoopBot = bot; }
  double getStatsWindow() const { return m_statsWindow; }
  void setStatsWindow(double seconds) { m_statsWindow = seconds; }
  bool isValidateDataStructuresEnabled() const { return m_validateDataStructures; }
  void setValidateDataStructuresEnabled(bool on) { m_validateDataStructures = on; }

  bool getShowBotUrgencies() const { return m_showBotUrgencies; }
  void setShowBotUrgencies(bool on) { m_showBotUrgencies = on; }
  bool getShowStrategies() const { return m_showStrategies; }
  void setShowStrategies(bool on) { m_showStrategies = on; }
  bool getShowSAIStats() const { return m_showSAIStats; }
  void setShowSAIStats(bool on) { m_showSAIStats = on; }
  bool getShowBotStats() const { return m_showBotStats; }
  void setShowBotStats(bool on) { m_showBotStats = on; }
  bool getShowStrategicAreas() const { return m_showStrategicAreas; }
  void setShowStrategicAreas(bool on) { m_showStrategicAreas = on; }
  bool getShowBotSpawnCoord() const { return m_showBotSpawnCoord; }
  void setShowBotSpawnCoord(bool on) { m_showBotSpawnCoord = on; }
  // All switches but the spawn coordinates.
  void showAll(bool on);
  void showStrategic(bool on);
  void showBot(bool on);

  bool isCameraAttached() const { return m_attachCamera; }
  uint32_t getAttachedBot() const { return m_attachedBot; }
  // Attaching with no bots changes nothing.
  void setAttachCamera(bool on);
  void attachCameraCycle();

  // One entry per bot in each.
  const std::vector<BotStatEntry>& getPlanStats() const { return m_planStats; }
  const std::vector<BotStatEntry>& getDecisionStats() const { return m_decisionStats; }
  const std::vector<BotStatEntry>& getSensingStats() const { return m_sensingStats; }
  const std::vector<float>& getBehavioursPerDecision() const { return m_behavioursPerDecision; }
  const std::deque<PendingEffect>& getPendingEffects() const { return m_pendingEffects; }

  BotManager* getBotManager() const { return m_botManager.get(); }
  PathfindingMapManager* getPathfinding() const { return m_pathfinding.get(); }
  AIEventMemory* getEventMemory() const { return m_eventMemory.get(); }
  AIDebugShapes* getDebugShapes() const { return m_debugShapes.get(); }
  AIWorld* getAIWorld() const { return m_aiWorld.get(); }

  // --- Shot tracking: the game's projectile listener while the AI lives. ---
  ShotTracker* getShotTracker() const { return m_shotTracker.get(); }
  // The server's damage routine: a weapon's damage reaches the tracker.
  void objectDamaged(tes2::world::IObject* object, float damage, tes2::world::IPlayer* attacker, int32_t weapon,
                     const tes2::Vec3& position) override;
  // Where the server's projectile struck: the tracker tells the bots around.
  void impactAt(tes2::world::IObject* projectile, const tes2::Vec3& point) override;
  // --- end of shot tracking ---

  // --- Debug views (AIDebugDrawMain.cpp). ---
  // Keeps the bot's view under the key, stamped with the AI time; a key
  // already present only has its time refreshed.
  void recordSnapshot(uint32_t key, const BotViewSnapshot& snapshot);
  // Null when the key has no record.
  const BotViewSnapshot* findSnapshot(uint32_t key) const;
  float getSnapshotTime(uint32_t key) const;
  size_t getSnapshotCount() const { return m_snapshots.size(); }
  AIDebugDrawResources* getDrawResources() const { return m_drawResources.get(); }
  float getStatsTime() const { return m_statsTime; }
  uint32_t getStatsFrames() const { return m_statsFrames; }
  // --- end of debug views ---

 private:
  // --- Debug views (AIDebugDrawMain.cpp). ---
  struct SnapshotRecord {
    float time = 0.0f;
    BotViewSnapshot snapshot;
  };
  void drawBotPaths(Bot& bot);
  void drawStrategicAreas();
  void drawSnapshots();
  void strategiesText(tes2::world::IDebugTextSink* sink);
  void areaLabels(tes2::world::IDebugTextSink* sink, tes2::IRenderView* view);
  // Anchored over the bot when fixed is null.
  void botBlock(tes2::world::IDebugTextSink* sink, tes2::IRenderView* view, Bot& bot, const float* fixed);
  void recountBotStats();
  // The last step of update.
  void moveAttachedCamera();
  std::map<uint32_t, SnapshotRecord> m_snapshots;
  std::unique_ptr<AIDebugDrawResources> m_drawResources;
  // --- end of debug views ---

  // The steps construction and reset share, from the grid sizing on.
  void makeComponents();
  void destroyComponents();
  // After the manager made a bot: tells the side's strategic AI and
  // pathfinding (the bot load), adds the bot's statistics rows.
  void bookNewBot(int side, int load);
  // Tells the side's strategic AI; the bot, or null for an index outside the pool.
  Bot* botLeft(int32_t botIndex);
  SAI* saiOfSide(int side) const;
  int sideCount() const;

  std::unique_ptr<AIMainParts> m_parts;
  IHighResCounter& m_counter;
  // Started when the object is made and never again.
  AIStepTimer m_realTime;

  double m_now = 0.0;  // summed unrounded: a level may play for hours
  float m_frameTime = 0.0f;
  double m_aiShare = 0.2;
  double m_botManagerShare = 0.875;
  double m_saiShare = 0.125;
  float m_statsTime = 0.0f;  // summed as the frame times are, in float
  uint32_t m_statsFrames = 0;
  double m_statsWindow = 3.0;
  std::vector<BotStatEntry> m_planStats;
  std::vector<BotStatEntry> m_decisionStats;
  std::vector<BotStatEntry> m_sensingStats;
  std::vector<float> m_behavioursPerDecision;
  std::deque<uint32_t> m_queuedValues;
  bool m_active = false;
  bool m_saiEnabled = false;
  std::unique_ptr<AIWorld> m_aiWorld;
  int m_renderSide = 1;
  int m_snoopBot = 0;
  bool m_showBotUrgencies = false;
  bool m_showStrategies = true;
  bool m_showSAIStats = false;
  bool m_showBotStats = true;
  bool m_showStrategicAreas = true;
  bool m_showBotSpawnCoord = false;
  uint32_t m_attachedBot = 0;
  bool m_attachCamera = false;
  std::array<std::unique_ptr<SAI>, c_maxSides> m_sai;
  uint32_t m_saiTurn = 0;
  int m_saiMapXDimension = 32;
  int m_saiMapYDimension = 32;
  std::unique_ptr<AIStepTimer> m_stepTimer;
  std::unique_ptr<AIEventMemory> m_eventMemory;
  std::unique_ptr<PathfindingMapManager> m_pathfinding;
  std::unique_ptr<AIDebugShapes> m_debugShapes;
  float m_lastDrawTime;
  float m_lastTextTime;
  std::unique_ptr<BotManager> m_botManager;
  bool m_validateDataStructures = false;
  std::deque<PendingEffect> m_pendingEffects;
  std::unique_ptr<ShotTracker> m_shotTracker;  // shot tracking
};

// The AI main object behind the program's AI instance, or null.
AIMain* getAIMain();

}  // namespace orka::ks::ai
