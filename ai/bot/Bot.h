#pragma once
// One computer-controlled player as the AI's services see it: its slot in the
// bot manager's pool, its side and team, what it controls and how much of it
// runs. The bot's own thinking (orders, behaviours, sensing) builds on this.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/AIEnumerations.h"
#include "ai/bot/BehaviourModifierSet.h"
#include "ai/bot/BotOrders.h"
#include "ai/bot/BotPaths.h"
#include "ai/bot/BotDebugView.h"
#include "ai/bot/HandleTable.h"
#include "ai/bot/MoraleAdmin.h"
#include "engine/core/Vec.h"
#include "engine/io/InputState.h"
#include "engine/world/IPlayer.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks::ai {

// The abstract bot as the plan interpreter's control entries see it.
class IBot {
 public:
  virtual ~IBot() = default;
  // Called by control entries before they act; the answer is ignored.
  virtual int32_t onControlEntry() { return 1; }

 protected:
  IBot() = default;
};

// What one path-search step of a bot reports to the bot manager.
struct PathSearchStep {
  bool started = false;  // a new search began
  bool waiting = false;  // the search could not start yet
  bool running = false;  // a search goes on after this step
  bool found = false;    // a finished search found a path
};

class Bot : public IBot {
 public:
  explicit Bot(int32_t index) : m_index(index) {}
  ~Bot() override = default;
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // The slot in the bot manager's pool; also the bot's row in per-bot tables.
  int32_t getIndex() const { return m_index; }
  int32_t getSide() const { return m_side; }
  void setSide(int32_t side) { m_side = side; }
  int32_t getTeam() const { return m_team; }
  void setTeam(int32_t team) { m_team = team; }
  int32_t getPlayerId() const { return m_playerId; }
  void setPlayerId(int32_t id) { m_playerId = id; }
  KitType getKit() const { return m_kit; }
  void setKit(KitType kit) { m_kit = kit; }
  const std::string& getName() const { return m_name; }
  // The name goes to the bot's player as well, where the game shows it.
  void setName(const std::string& name) {
    m_name = name;
    if (m_player) m_player->setName(name);
  }
  // The player the bot plays; null while it waits in the pool. The game owns it.
  tes2::world::IPlayer* getPlayer() const { return m_player; }
  void setPlayer(tes2::world::IPlayer* player) { m_player = player; }

  // The AI object of the bot's soldier; c_noAIObjectHandle when it has none.
  AIObjectHandle getEquipment() const { return m_soldierHandle; }
  void setEquipment(AIObjectHandle handle) { m_soldierHandle = handle; }
  // The id of the world object the bot's player controls.
  int32_t getControlledObjectId() const { return m_controlledObjectId; }
  void setControlledObjectId(int32_t id) { m_controlledObjectId = id; }

  // Switched off, or its player is not alive.
  virtual bool isDisabled() const { return m_disabled || !isPlayerAlive(); }
  // No player, or one without the game's standing, counts as alive.
  bool isPlayerAlive() const {
    auto* values = dynamic_cast<tes2::world::IGamePlayerValues*>(m_player);
    return !values || values->isAlive();
  }
  bool getDisabledFlag() const { return m_disabled; }
  void setDisabled(bool off) { m_disabled = off; }
  bool isWaitingForSpawn() const { return m_waitsForSpawn; }
  void setWaitingForSpawn(bool waits) { m_waitsForSpawn = waits; }
  int32_t onControlEntry() override { return 0; }
  // The behaviour mark and step flag (cleared when the equipment changes).
  bool getBehaviourMark() const { return m_behaviourMark; }
  void setBehaviourMark(bool mark) { m_behaviourMark = mark; }
  bool getStepFlag() const { return m_stepFlag; }
  void setStepFlag(bool flag) { m_stepFlag = flag; }

  // --- The bot manager's calls, one per stage of its frame. The bot's own
  // thinking overrides them; the bare bot does nothing. ---
  // One step of the bot script; false when the bot needs a new script.
  virtual bool runPlan() { return false; }
  // Chooses a behaviour and its script within the budget seconds.
  virtual int32_t makeDecision(const double* /*budget*/) { return 0; }
  virtual void sense(const double* /*budget*/) {}
  virtual void updateMemory(const double* /*budget*/) {}
  virtual void updatePathSearch(double time, PathSearchStep& step);
  virtual void hear(AIObjectHandle /*handle*/) {}
  // Hands the inputs to what the player controls; clearTransient first
  // releases the buttons that must not stay held. False without a player.
  virtual bool applyControls(bool clearTransient);
  // Drops the script and what the bot remembers.
  virtual void reset() { m_needsNewPlan = true; }
  // Looks again at what the player controls and takes it over when it
  // changed; lost (may be null) when that has no AI component. True when the
  // equipment changed or was lost.
  virtual bool updateEquipment(bool* lost);
  // True while the player is not alive, and once more after it lives again.
  bool checkEquipmentLost();
  void updateAircraftFlag();
  bool isAircraft() const { return m_aircraft; }
  float getEquipmentChangeTime() const { return m_equipmentChangeTime; }
  // Paths and controls of the old equipment go; the bot's path and control
  // code overrides these.
  virtual void resetPaths();
  // Clears groups of inputs: steering axes (an aircraft keeps its throttle),
  // mouse look, and the buttons.
  virtual void resetControls(bool axes, bool look, bool buttons);
  tes2::io::PlayerInputState& inputState() { return m_input; }
  const tes2::io::PlayerInputState& inputState() const { return m_input; }

  // The soldier pose the bot wants: 1 stand, 2 crouch, 3 lie. Ignored while
  // a press waits to take effect.
  void setPose(int32_t pose) {
    if (!m_posePending) m_desiredPose = pose;
  }
  int32_t getDesiredPose() const { return m_desiredPose; }
  bool isPosePending() const { return m_posePending; }
  // Presses crouch or lie until the soldier takes the wanted pose; each plan step.
  void updatePose();
  virtual void setupBehaviours() {}
  virtual void addToStateValue(float /*amount*/) {}
  // weight = base value x level factor x global modifier, times the personal
  // factor only while the state level allows personal factors. A missing
  // table or factor counts as 1.
  void updateBehaviourWeights();
  const std::vector<float>& getBehaviourWeights() const { return m_weights; }
  // The factors of the state level in force; the level table sets them.
  const std::vector<float>& getLevelFactors() const { return m_levelFactors; }
  void setLevelFactors(std::vector<float> factors) { m_levelFactors = std::move(factors); }
  bool getUsePersonal() const { return m_usePersonal; }
  void setUsePersonal(bool use) { m_usePersonal = use; }
  const std::vector<float>& getPersonalFactors() const { return m_personalFactors; }
  void setPersonalFactors(std::vector<float> factors) { m_personalFactors = std::move(factors); }
  virtual void enableScriptDebugger(bool /*on*/) {}
  bool hasScript() const { return !m_needsNewPlan; }
  bool runsDefaultScript() const { return m_runsDefaultPlan; }
  void requestNewScript() { m_needsNewPlan = true; }
  // --- end of the bot manager's calls ---

  // The vehicle the bot heads for (a handle) and the last one it noted.
  AIObjectHandle getTargetVehicle() const { return m_targetVehicle; }
  void setTargetVehicle(AIObjectHandle handle) { m_targetVehicle = handle; }
  virtual void noteLastVehicle(tes2::world::IPlayer* /*teammate*/) {}
  const tes2::Vec3& getStoredPosition() const { return m_storedPosition; }
  void setStoredPosition(const tes2::Vec3& position) { m_storedPosition = position; }
  const MoraleAdmin* getLevelTable() const { return m_levelTable; }
  void setLevelTable(const MoraleAdmin* table) { m_levelTable = table; }
  // A table made for this bot alone (the console's): the bot frees it.
  void adoptLevelTable(std::unique_ptr<MoraleAdmin> table) {
    m_levelTable = table.get();
    m_ownedLevelTable = std::move(table);
  }
  // Waiting in the pool for a player.
  bool isIdle() const { return m_idle; }
  void setIdle(bool idle) { m_idle = idle; }

  BotLodLevel getLodLevel() const { return m_lodLevel; }
  void setLodLevel(BotLodLevel level) { m_lodLevel = level; }

  // One step of the bot's own work.
  virtual void update() {}
  // Appends the handles of the objects around the bot that it may stand on or run into.
  virtual void collectNearbyObjects(std::vector<AIObjectHandle>& /*out*/) {}

  // The range of the bot's sensing; the AI settings pass the view distance.
  float getSensingRange() const { return m_sensingRange; }
  void setSensingRange(float range) { m_sensingRange = range; }

  // The order the bot follows; giving one replaces the last (null: none).
  virtual void setMoveOrder(std::unique_ptr<BotOrder> order) { m_order = std::move(order); }
  virtual void receiveOrder(std::unique_ptr<BehaviourOrder> order) { m_order = std::move(order); }
  const BotOrder* getOrder() const { return m_order.get(); }

  int32_t getActiveBehaviour() const { return m_activeBehaviour; }
  void setActiveBehaviour(int32_t id) { m_activeBehaviour = id; }
  // The score of the bot's behaviour object for the id; false when the bot
  // has none for it.
  virtual bool getBehaviourUtility(int32_t /*id*/, float& /*utility*/) const { return false; }
  // The bot's weight of a behaviour, from its personality.
  float getBehaviourWeight(int32_t id) const;
  const BehaviourModifierSet* getPersonality() const { return m_personality; }
  void setPersonality(const BehaviourModifierSet* personality) { m_personality = personality; }

  // Shared by every bot: the number of behaviours (its low 8 bits) and the
  // basic behaviour weights, both handed on by the AI settings.
  static inline uint8_t s_behaviourCount = 0;
  static inline const BehaviourModifierSet* s_basicWeights = nullptr;

  // --- Debug views: what the overlays read of the bot. ---
  BotDebugView& debugView() { return m_debugView; }
  const BotDebugView& debugView() const { return m_debugView; }
  // --- end of debug views ---

 private:
  int32_t m_index;
  int32_t m_side = 0;
  int32_t m_team = 0;
  int32_t m_playerId = -1;
  KitType m_kit = KTUnknown;
  std::string m_name;
  tes2::world::IPlayer* m_player = nullptr;
  AIObjectHandle m_soldierHandle = c_noAIObjectHandle;
  int32_t m_controlledObjectId = -1;
  bool m_disabled = false;
  bool m_waitsForSpawn = false;

 protected:
  // The plan-state bytes the manager reads through hasScript and runsDefaultScript.
  bool m_needsNewPlan = true;
  bool m_runsDefaultPlan = false;
  bool m_behaviourMark = false;
  bool m_stepFlag = false;

 private:
  AIObjectHandle m_targetVehicle = c_noAIObjectHandle;
  bool m_aircraft = false;
  std::vector<float> m_weights;
  std::vector<float> m_levelFactors;
  std::vector<float> m_personalFactors = std::vector<float>(s_behaviourCount, 1.0f);
  bool m_usePersonal = false;
  tes2::io::PlayerInputState m_input = botInputState();
  int32_t m_desiredPose = 1;
  float m_posePressTime = -3.4028235e38f;
  bool m_posePending = false;
  static tes2::io::PlayerInputState botInputState();
  void clearInput(int index) { m_input.setInput(index, 0.0f); }
  uint32_t equipmentTypes() const;
  bool m_lostNotice = false;
  float m_equipmentChangeTime = 0.0f;
  tes2::Vec3 m_storedPosition{};
  const MoraleAdmin* m_levelTable = nullptr;
  std::unique_ptr<MoraleAdmin> m_ownedLevelTable;
  bool m_idle = true;
  BotLodLevel m_lodLevel = BLLFull;
  float m_sensingRange = 0.0f;
  std::unique_ptr<BotOrder> m_order;
  int32_t m_activeBehaviour = 0;
  const BehaviourModifierSet* m_personality = nullptr;
  BotDebugView m_debugView;  // debug views

 public:
  // --- Paths (BotPaths.cpp): the four caches and the requests of move actions. ---
  BotPaths& getPaths() { return m_paths; }
  bool requestPath(const tes2::Vec3& goal, int32_t kind, float goalRadius);
  bool hasCompletePath() const { return m_paths.hasCompletePath(); }
  // The bot's vehicle id (its AI object's Mobile plug-in) and position now.
  BotPathContext pathContext() const;

 private:
  BotPaths m_paths;
  // --- end of paths ---
};

inline float Bot::getBehaviourWeight(int32_t id) const { return m_personality ? m_personality->get(id) : 0.0f; }

}  // namespace orka::ks::ai
