#pragma once
// One computer-controlled player as the AI's services see it: its slot in the
// bot manager's pool, its side and team, what it controls and how much of it
// runs. The bot's own thinking (orders, behaviours, sensing) builds on this.
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/bot/bots/IControlledBot.h"
#include "ai/planinterpreter/VehicleControl.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "ai/bot/bots/BehaviourModifierSet.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/navigation/BotPaths.h"
#include "ai/bot/bots/BotDebugView.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/adapters/BotPlayerLink.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/bots/MoraleAdmin.h"
#include "ai/planinterpreter/PlanTracer.h"
#include "ai/bot/navigation/PotentialObstacles.h"
#include "engine/core/Vec.h"
#include "engine/io/InputState.h"
#include "engine/rend/Frustum.h"
#include "engine/world/IPlayer.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks::ai {

class AIObjectAdapter;
class AIObjectInformation;
class AIWeaponData;
class DangerNote;
class BAPInterpreter;
class BehaviourPart;
class BotControlLink;
class BotScript;
class PlanDataObject;
struct BotSettings;

// The abstract bot as the plan interpreter's control entries see it.
class IBot {
 public:
  virtual ~IBot() = default;
  // Called by control entries before they act; the answer is ignored.
  virtual int32_t onControlEntry() { return 1; }

  // --- What plan statements, conditions and the interpreter read and set of
  // the bot; the abstract bot answers neutrally. ---
  // What runs the bot's statements; null before the bot has one.
  virtual IBAPInterpreter* getInterpreter() const { return nullptr; }
  virtual BotLodLevel getLodLevel() const { return BLLFull; }
  virtual int32_t getBotIndex() const { return -1; }
  // True while the bot has lost what it plays (its player does not live),
  // and once more at the first call after it has it again: the interpreter
  // then holds the plan where it is.
  virtual bool checkEquipmentLost() { return false; }
  virtual PlanTracer* getPlanTracer() const { return nullptr; }
  // The active path's search is done with a whole path.
  virtual bool isPathComplete() const { return false; }
  // The vehicle the bot is to change into; -1 clears it.
  virtual void setVehicleToChangeTo(AIObjectHandle /*vehicle*/) {}
  virtual void setScoutFlag() {}
  // Adds to the shot counter of the bot's memory record of the object;
  // nothing when the bot remembers none.
  virtual void addShotsAt(AIObjectHandle /*object*/, int32_t /*amount*/) {}
  // --- end of the plan's view ---

 protected:
  IBot() = default;
};

// What a bot script hands a bot: one weight per behaviour id, and the low
// byte of the id of the behaviour it favours.
struct ScriptBehaviourWeights {
  const float* weights = nullptr;
  uint32_t count = 0;
  uint8_t behaviourId = 0;
};

// What one path-search step of a bot reports to the bot manager.
struct PathSearchStep {
  bool started = false;  // a new search began
  bool waiting = false;  // the search could not start yet
  bool running = false;  // a search goes on after this step
  bool found = false;    // a finished search found a path
};

class Bot : public IBot, public IControlledBot, public IControlledVehicle {
 public:
  explicit Bot(int32_t index);
  // Frees the script the bot owns as well: a reset or destruction of the
  // manager leaves none behind.
  ~Bot() override;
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
    m_playerLink->setName(name);
  }
  // The bot's own link to the player it plays; the game owns the player.
  BotPlayerLink& getPlayerLink() const { return *m_playerLink; }
  // Replaces the link (tests stand in for a player's answers); null is ignored.
  void setPlayerLink(std::unique_ptr<BotPlayerLink> link) {
    if (link) m_playerLink = std::move(link);
  }
  // The linked player; null while the bot waits in the pool.
  tes2::world::IPlayer* getPlayer() const { return m_playerLink->getPlayer(); }
  // Links the player (it is told a bot plays it); null unlinks.
  void setPlayer(tes2::world::IPlayer* player) { m_playerLink->setPlayer(player); }

  // The AI object of the bot's soldier; c_noAIObjectHandle when it has none.
  AIObjectHandle getEquipment() const { return m_soldierHandle; }
  void setEquipment(AIObjectHandle handle) { m_soldierHandle = handle; }
  // The id of the world object the bot's player controls.
  int32_t getControlledObjectId() const { return m_controlledObjectId; }
  void setControlledObjectId(int32_t id) { m_controlledObjectId = id; }

  // Switched off, or its player is not alive.
  virtual bool isDisabled() const { return m_disabled || !isPlayerAlive(); }
  // No player, or one without the game's standing, counts as alive.
  bool isPlayerAlive() const { return !getPlayer() || m_playerLink->isPlayerAlive(); }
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

  // --- The bot manager's calls, one per stage of its frame. Those with
  // empty bodies belong to the bot's paths; tests override any. ---
  // One step of the bot script, installing the default behaviour's script
  // when the bot has none; false when the bot needs a new script.
  virtual bool runPlan();
  // Weighs the behaviours within the budget seconds and takes the best one's
  // script; the number of behaviours weighed.
  virtual int32_t makeDecision(const double* budget);
  virtual void sense(const double* budget);
  virtual void updateMemory(const double* budget);
  virtual void updatePathSearch(double time, PathSearchStep& step);
  virtual void hear(AIObjectHandle handle);
  // Hands the inputs to what the player controls; clearTransient first
  // releases the buttons that must not stay held. False without a player.
  virtual bool applyControls(bool clearTransient);
  const tes2::io::PlayerInputState& getLastControls() const { return m_lastControls; }
  // Drops the script and what the bot remembers; the behaviours stay, reset.
  virtual void reset();
  // Looks again at what the player controls and takes it over when it
  // changed; lost (may be null) when that has no AI component. True when the
  // equipment changed or was lost.
  virtual bool updateEquipment(bool* lost);
  // True while the player is not alive, and once more after it lives again.
  bool checkEquipmentLost() override;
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
  // Installs the behaviours and interpreter of the equipment's type; false
  // when the equipment has no unit information.
  virtual bool setupBehaviours();
  // The behaviours made again for the object the bot controls, with a new
  // script to follow; nothing when that object's AI entry is gone.
  bool rebuildBehaviours();
  // Moves the state value; the level table then places it in its bands.
  virtual void addToStateValue(float amount);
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
  // The plan tracer on or off (the interpreter then keeps the statements that run).
  virtual void enableScriptDebugger(bool on) { setPlanTracing(on); }
  bool hasScript() const { return !m_needsNewPlan; }
  bool runsDefaultScript() const { return m_runsDefaultPlan; }
  void requestNewScript() { m_needsNewPlan = true; }
  // --- end of the bot manager's calls ---

  // The vehicle the bot heads for (a handle; the change plans name it, the
  // server's use request enters it) and the last one it noted.
  AIObjectHandle getTargetVehicle() const { return m_targetVehicle; }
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

  BotLodLevel getLodLevel() const override { return m_lodLevel; }
  void setLodLevel(BotLodLevel level) { m_lodLevel = level; }

  // One step of the bot's own work.
  virtual void update() {}
  // The objects without a Mobile part (buildings, bridges, the quay's deck)
  // within the extent of the bot's object: the unit and object grids of the
  // bot's side, then of side 0. They replace the bot's list, and `out` gets it.
  virtual void collectNearbyObjects(std::vector<AIObjectHandle>& out);
  const std::vector<AIObjectHandle>& getNearbyObjects() const { return m_nearbyObjects; }
  float getNearbyObjectsTime() const { return m_nearbyObjectsTime; }

  // The range of the bot's sensing; the AI settings pass the view distance.
  float getSensingRange() const { return m_sensingRange; }
  void setSensingRange(float range) { m_sensingRange = range; }

  // The order the bot follows; giving one replaces the last (null: none)
  // and hands the bot back to its side's strategic AI.
  virtual void setMoveOrder(std::unique_ptr<BotOrder> order) {
    m_order = std::move(order);
    m_holdsScriptOrder = false;
  }
  // A bot script's move order: taken only while scripts may steer the bot
  // (false, the order dropped, otherwise). The bot then holds it against the
  // strategic AI's distribution until another order, a reset or a new
  // equipment replaces it.
  bool takeScriptMoveOrder(std::unique_ptr<BotOrder> order);
  bool holdsScriptOrder() const { return m_holdsScriptOrder; }
  // The script weights last set came with the script's move order (they
  // weigh its move above all else): they go with the order at a reset.
  void tieScriptWeightsToMoveOrder() { m_scriptWeightsTied = !m_scriptWeights.empty(); }
  // Added to an area path order's minimum distance when it tests arrival.
  float getPathTolerance() const { return m_pathTolerance; }
  void setPathTolerance(float tolerance) { m_pathTolerance = tolerance; }
  // A behaviour order: its weights become the personal factors and the next
  // decision starts afresh. Refused (false) while the level allows no
  // personal factors.
  virtual bool receiveOrder(std::unique_ptr<BehaviourOrder> order);
  const BehaviourOrder* getBehaviourOrder() const { return m_behaviourOrder.get(); }
  const BotOrder* getOrder() const { return m_order.get(); }
  BotOrder* getOrder() { return m_order.get(); }

  // A bot script's weights, multiplied into the behaviour weights; the target
  // list is emptied. The bot keeps a copy, so the weights outlive the script
  // that gave them. False, nothing changed, while scripts may not steer it.
  bool setScriptWeights(const ScriptBehaviourWeights& weights);
  // The same with the script's targets.
  bool setScriptWeightsAndTargets(const ScriptBehaviourWeights& weights, const std::vector<int32_t>& targets);
  const std::vector<float>& getScriptWeights() const { return m_scriptWeights; }
  uint8_t getScriptBehaviourId() const { return m_scriptBehaviourId; }
  const std::vector<int32_t>& getScriptTargets() const { return m_scriptTargets; }
  bool isScriptControlled() const { return m_scriptControlled; }
  void setScriptControlled(bool on) { m_scriptControlled = on; }

  int32_t getActiveBehaviour() const { return m_activeBehaviour; }
  void setActiveBehaviour(int32_t id) { m_activeBehaviour = id; }
  // The score of the bot's behaviour object for the id; false when the bot
  // has none for it.
  virtual bool getBehaviourUtility(int32_t id, float& utility) const;
  // The bot's weight of a behaviour, from its personality.
  float getBehaviourWeight(int32_t id) const;
  // The personality the bot manager hands over: the base value of each behaviour's weight.
  const BehaviourModifierSet* getBaseBehaviourValues() const { return m_baseBehaviourValues; }
  void setBaseBehaviourValues(const BehaviourModifierSet* values) { m_baseBehaviourValues = values; }

  // Shared by every bot: the number of behaviours (its low 8 bits) and the
  // basic behaviour weights, both handed on by the AI settings.
  static inline uint8_t s_behaviourCount = 0;
  static inline const BehaviourModifierSet* s_basicWeights = nullptr;

  // --- Perception: sensing and view sectors (BotSensing.cpp), information
  // memory and danger (BotMemory.cpp), hearing (BotHearing.cpp). ---
  // Hands a seen object to the bot's memory (sensing calls it on every bot of the vehicle).
  void addSensedObject(AIObjectHandle handle, const tes2::Vec3* localPoint, int32_t sensePointIndex,
                       AIObjectInformation* info);
  SensedInfo* findSensedInfo(AIObjectHandle handle) const;
  void addShotsAt(AIObjectHandle object, int32_t amount) override;
  // The aim point the tracker follows the next shot to; the aiming sets it.
  void setShotAimPoint(const tes2::Vec3& point) { m_shotRecord.aimPoint = point; }
  const std::vector<SensedInfo*>& getEnemyInfos() const { return m_enemyInfos; }
  const std::vector<SensedInfo*>& getNeutralInfos() const { return m_neutralInfos; }
  using PendingNote = std::pair<DangerNote*, int32_t>;
  const std::list<PendingNote>& getPendingNotes() const { return m_pendingNotes; }
  // The bot takes the note over; a null note is ignored.
  void addPendingNote(DangerNote* note, int32_t key);
  float getDangerLevel() const { return m_dangerLevel; }
  float getDangerLevelForOwnKind() const { return m_dangerLevelForOwnKind; }
  float getRecentDangerLevel() const { return m_recentDangerLevel; }
  // The AI time of the newest note of the key; -1000 and false without one.
  bool getLatestNoteTime(int32_t key, float* time) const;
  bool canHear(AIObjectHandle handle, AIObjectInformation* info);
  void updateHearingMemory(const double* budget);
  const std::vector<HearingRecord*>& getHeardRecords() const { return m_heardRecords; }
  void updateViewSectors();
  float getViewSectorTime(int32_t quadId) const { return m_sectorTimers[size_t(quadId)]; }
  void clearViewSectorTime(int32_t quadId) { m_sectorTimers[size_t(quadId)] = 0.0f; }
  const tes2::Frustum& getViewFrustum() const { return m_viewFrustum; }
  int32_t getSenseStage() const { return m_senseStage; }
  int32_t getFocusLevel() const { return m_focusLevel; }
  uint32_t getSenseCandidateIndex() const { return m_senseCandidateIndex; }
  const std::vector<SenseCandidate>& getSenseCandidates() const { return m_senseCandidates; }
  double getLastSensePassTime() const { return m_lastSensePassTime; }
  // Empties the memories and restarts sensing (the bot's deactivation).
  void resetPerception();
  // --- end of perception ---

  // --- Decisions and script ownership ---
  // The running script; the bot owns it while it runs (the setter checks nothing).
  BotScript* getBotScript() const { return m_botScript; }
  void setBotScript(BotScript* script) {
    // The tracer holds the old plan's statements by address only.
    if (script != m_botScript && m_planTracer) m_planTracer->clearRunning();
    m_botScript = script;
  }
  // An infantry fire plan that ran to its end or was replaced: the bot's
  // detail when it began, its burst, the rounds its weapon spent meanwhile
  // (-1: the weapon went), how long it ran and the weapon's shot interval;
  // how it ended, the behaviour whose plan came next (-1: none yet) and
  // whether its target still lived; its steps, those that ended with the
  // fire input down, those with another weapon in hand or with the plan's
  // weapon not ready to fire, and how far the bot's object went meanwhile.
  enum class FirePlanEnd : int32_t { c_replaced, c_finished, c_failed, c_reset, c_rebuilt };
  struct FirePlanRun {
    int32_t lod = 0;
    int32_t burst = 0;
    int32_t rounds = -1;
    float lasted = 0.0f;
    float interval = 0.0f;
    FirePlanEnd end = FirePlanEnd::c_replaced;
    int32_t next = -1;
    bool targetAlive = false;
    int32_t steps = 0;
    int32_t firing = 0;
    int32_t otherWeapon = 0;
    int32_t unready = 0;
    float walked = 0.0f;
  };
  static const char* firePlanEndName(FirePlanEnd end);
  // The fire plan the infantry fire builder just made; it is followed until
  // the bot runs another script.
  void beginFirePlan(const BotScript* script, int32_t burst, int32_t weaponSlot, AIObjectHandle target);
  // Adds the rounds the followed plan's weapon spent since the last count;
  // each of the bot's steps counts, and the plan's end.
  void countFirePlanRounds();
  // The fire plans ended since the last call, the oldest first.
  std::vector<FirePlanRun> takeEndedFirePlans();
  // A cover plan's arrival: the bot came within the plan's reach of where it
  // led (its move ended there). The object made for ("-" on a crawl to low
  // ground) with its place and radius, where the plan led and within what,
  // what the bot is, where it set out for this cover and where it stood.
  struct CoverArrival {
    std::string coverKind = "-";
    tes2::Vec3 coverPosition;
    float coverRadius = 0.0f;
    tes2::Vec3 destination;
    float arrivalRadius = 0.0f;
    std::string ownKind = "-";
    tes2::Vec3 from;
    tes2::Vec3 at;
  };
  // Notes an arrival, at where the bot's object stands now.
  void noteCoverArrival(CoverArrival arrival);
  // The arrivals since the last call, the oldest first.
  std::vector<CoverArrival> takeCoverArrivals();
  // A change from one controlled object to another: the behaviour chosen
  // when it came, and the template and vehicle id of the object left and of
  // the one taken. The game moves a player between two places of a vehicle
  // through his soldier: a change out to the soldier and on from him within
  // a second counts as one.
  struct EquipmentChange {
    int32_t behaviourId = -1;
    std::string fromTemplate, toTemplate;
    int32_t fromVehicle = -1, toVehicle = -1;
    int32_t toObject = -1;  // the world object's id
    bool toSoldier = false;
    float time = 0.0f;
  };
  // The changes since the last call, the oldest first.
  std::vector<EquipmentChange> takeEquipmentChanges();
  BotControlLink& getControlLink() { return *m_controlLink; }
  // The plan data the builders made for the running plan; the bot owns them
  // and a new build clears them.
  std::vector<PlanDataObject*>& getOwnedStatements() { return m_ownedStatements; }
  // What a plan builder keeps for the bot beside its plan and owned
  // statements, made on request (a bot has none until one is given).
  class AuxiliaryPlanObject {
   public:
    virtual ~AuxiliaryPlanObject() = default;
    virtual void reset() = 0;
  };
  AuxiliaryPlanObject* getAuxiliaryPlanObject() const { return m_auxiliaryPlanObject.get(); }
  void setAuxiliaryPlanObject(std::unique_ptr<AuxiliaryPlanObject> object) {
    m_auxiliaryPlanObject = std::move(object);
  }
  // What every plan builder does before it builds or when it may not: the
  // auxiliary plan object, when there is one, is reset and the owned
  // statements are freed.
  void clearPlanSupport();
  // A locked plan stays when the bot's behaviour is started again (a plan
  // locks and unlocks itself); the bot's reset unlocks it.
  bool isPlanLocked() const { return m_planLocked; }
  void setTurnLock(bool lock) override { m_planLocked = lock; }
  BotSettings& getBotSettings() { return *m_botSettings; }
  // Stores the behaviour under its kind (null: none), filing its kind in its group once.
  void installBehaviour(BehaviourPart* behaviour, int32_t kind);
  BehaviourPart* getBehaviour(int32_t kind) const {
    return kind >= 0 && size_t(kind) < m_behaviours.size() ? m_behaviours[size_t(kind)] : nullptr;
  }
  size_t getBehaviourSlots() const { return m_behaviours.size(); }
  BehaviourPart* getCurrentBehaviour() const;
  const std::vector<std::vector<uint16_t>>& getBehaviourGroups() const { return m_behaviourGroups; }
  void resetBehaviours();
  bool usesFallbackScript() const { return m_usesFallbackScript; }
  void markEquipmentChanged() { m_equipmentChanged = true; }
  // A plan's vehicle update: the next decision looks at the controlled object
  // again, as after a change of vehicle.
  void requestVehicleUpdate() override { markEquipmentChanged(); }
  float getStateValue() const { return m_stateValue; }
  void setStateValue(float value) { m_stateValue = value; }
  // The fire parts' engagement threshold: a target whose crew threatens no
  // more than this is weighed at a third. The bot manager gives every bot 0.
  int32_t getScoreFloor() const { return m_scoreFloor; }
  void setScoreFloor(int32_t floor) { m_scoreFloor = floor; }
  uint8_t getStateLevel() const { return m_stateLevel; }
  void setStateLevel(uint8_t level) { m_stateLevel = level; }
  int32_t getGroupByte() const { return m_groupByte; }
  // Smoothed at every decision: value = 0.8 value + 0.2 of what was added since.
  void addDamage(float amount) { m_damage[1] += amount; }
  void addSecondDamage(float amount) { m_secondDamage[1] += amount; }
  float getDamageValue() const { return m_damage[0]; }
  float getSecondDamageValue() const { return m_secondDamage[0]; }
  // The first pair is the movement behaviours' urgency, the second the fire
  // parts' ratings; the vehicle-change parts weigh one against the other.
  void addMoveUtility(float utility) { addDamage(utility); }
  float getMoveLevel() const { return getDamageValue(); }
  void addUtility(float utility) { addSecondDamage(utility); }
  float getUtilityLevel() const { return getSecondDamageValue(); }
  // --- end of decisions and script ownership ---

  // --- Shot tracking: the record of the bot's followed shot ---
  struct ShotRecord {
    int32_t weaponId = -1;
    bool reported = true;
    bool ready = true;
    bool waiting = false;
    tes2::Vec3 launchPosition{};
    tes2::Vec3 impact{};
    tes2::Vec3 offset{};
    tes2::Vec3 aimPoint{};
    float reportTime = -1.0f;
    const tes2::world::IObject* targetObject = nullptr;
    bool resultValid = false;
    bool passed = false;
    tes2::Vec3 shotPosition{};
    tes2::Vec3 shotEndPosition{};
    tes2::Vec3 shotAimPoint{};
    float shotHighestPoint = 0.0f;
  };
  // The tracker follows the shot when follow comes back set (the record was
  // ready and held no valid result); the answer is the aim point.
  const tes2::Vec3* beginShot(bool* follow, int32_t weaponId, const tes2::Vec3& launchPosition);
  void onShotReport(int32_t weaponId, const tes2::Vec3& impact);
  void onShotEvent(int32_t weaponId, const tes2::world::IObject* object, const tes2::Vec3& impact);
  void cancelShot(int32_t weaponId);
  void setTarget(AIObjectHandle target);
  AIObjectHandle getTarget() const { return m_target; }
  // The template of what the bot's last round went at ("-": no target then),
  // kept after the target itself has gone: a short fire plan often drops a
  // killed target before anyone looks.
  const std::string& getRoundTarget() const { return m_roundTarget; }
  float getTargetTime() const { return m_targetTime; }
  const ShotRecord& getShotRecord() const { return m_shotRecord; }
  float getLastShotRequestTime() const { return m_lastShotRequestTime; }
  // --- end of shot tracking ---
  // --- Plans: the interpreter of the bot's equipment type, plan tracing and
  // the plans' settings (BotPlan.cpp). ---
  BAPInterpreter* getInterpreter() const override { return m_interpreter; }
  void setInterpreter(BAPInterpreter* interpreter) { m_interpreter = interpreter; }
  int32_t getBotIndex() const override { return m_index; }
  PlanTracer* getPlanTracer() const override { return m_planTracer.get(); }
  // On: makes the tracer when there is none; off: destroys it.
  void setPlanTracing(bool on);
  void setVehicleToChangeTo(AIObjectHandle vehicle) override { m_targetVehicle = vehicle; }
  void setScoutFlag() override { m_scout = true; }
  bool getScoutFlag() const { return m_scout; }
  // --- end of plans ---

  // --- Debug views: what the overlays read of the bot. ---
  BotDebugView& debugView() { return m_debugView; }
  const BotDebugView& debugView() const { return m_debugView; }
  // The view's physics of the object the bot controls, as it is now.
  void refreshPhysicsView();
  // --- end of debug views ---

 private:
  int32_t m_index;
  int32_t m_side = 0;
  int32_t m_team = 0;
  int32_t m_playerId = -1;
  KitType m_kit = KTUnknown;
  std::string m_name;
  std::unique_ptr<BotPlayerLink> m_playerLink = std::make_unique<BotPlayerLink>();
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
  // The controls of the last step, which the soldier's weapon acts on in the
  // game's step after the AI's: a press shows in the weapon one step later.
  tes2::io::PlayerInputState m_lastControls;  // as applyControls last handed them on
  int32_t m_desiredPose = 1;
  float m_posePressTime = -3.4028235e38f;
  bool m_posePending = false;
  static tes2::io::PlayerInputState botInputState();
  void clearInput(int index) { m_input.setInput(index, 0.0f); }
  bool isInputHeld(int index) const { return index >= 0 && index < 64 && (m_heldInputs >> index) & 1u; }
  uint64_t m_heldInputs = 0;  // the buttons continuous triggers hold, by input id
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
  bool m_scriptControlled = true;
  bool m_holdsScriptOrder = false;
  std::vector<float> m_scriptWeights;
  uint8_t m_scriptBehaviourId = 0;
  bool m_scriptWeightsTied = false;
  std::vector<int32_t> m_scriptTargets;
  float m_pathTolerance = 0.0f;
  int32_t m_activeBehaviour = 0;
  const BehaviourModifierSet* m_baseBehaviourValues = nullptr;
  BotDebugView m_debugView;  // debug views

  // Perception (BotSensing.cpp, BotMemory.cpp, BotHearing.cpp).
  using SensedQueue = std::multimap<float, SensedInfoHolder>;
  using HearingQueue = std::list<std::pair<float, HearingRecord*>>;
  void senseCandidate(AIObjectAdapter& own, const tes2::Mat4& eye, std::array<AIObjectAdapter*, 3>& ignore);
  // To the bots of own's primary and of each of its secondaries; skipSelf leaves this bot out.
  void propagateSighting(AIObjectAdapter& own, AIObjectHandle handle, const tes2::Vec3& localPoint,
                         int32_t sensePointIndex, AIObjectInformation* info, bool skipSelf);
  // False when the record is to be forgotten.
  bool recheck(SensedInfo& record, AIObjectInformation& info, AIObjectAdapter* own, const tes2::Mat4& eye);
  void forget(SensedQueue::iterator node);
  void touch(SensedQueue::iterator node, float now);
  void computeDangerLevels(float now);
  void clearHearing();
  int32_t m_senseStage = 0;
  int32_t m_focusLevel = 0;
  int32_t m_viewTableRow = 0;
  double m_lastSensePassTime = -1000000.0;
  std::vector<SenseCandidate> m_senseCandidates;
  uint32_t m_senseCandidateIndex = 0;
  tes2::Frustum m_viewFrustum;
  tes2::Frustum m_focusFrustum;
  std::vector<AIObjectAdapter*> m_frustumQueryResult;
  std::array<float, 8> m_sectorTimers{};
  float m_sectorUpdateTime = -100.0f;
  std::map<AIObjectHandle, SensedQueue::iterator> m_sensedInfoByHandle;
  SensedQueue m_sensedInfoQueue;
  SensedQueue::iterator m_sensedInfoCursor = m_sensedInfoQueue.end();
  std::vector<SensedInfo*> m_enemyInfos;
  std::vector<SensedInfo*> m_neutralInfos;
  std::list<PendingNote> m_pendingNotes;
  std::map<int32_t, DangerNote*> m_latestNoteByKey;
  float m_dangerLevel = 0.0f;
  float m_dangerLevelForOwnKind = 0.0f;
  float m_recentDangerLevel = 0.0f;
  std::map<AIObjectHandle, HearingQueue::iterator> m_hearingMemHelperMap;
  HearingQueue m_hearingMemCheckQueue;
  std::vector<HearingRecord*> m_heardRecords;

  // Decisions and script ownership.
  // Frees the script when the bot owns it; the slot empties either way.
  void destroyScript();
  // The fallback script of a bot without equipment (defined beside the plan
  // statements it is made of).
  void installFallbackScript();
  // One step of the script through the plan interpreter.
  void interpretScript(bool& ok, bool& finished);
  void pressAboveTerrain();
  // A plane that turns back to the world's middle keeps turning back in a
  // step no flight of its plan steered it.
  void holdTurnBack();
  float effectiveWeight(int32_t kind, const BehaviourPart* current) const;
  BotScript* m_botScript = nullptr;
  std::vector<PlanDataObject*> m_ownedStatements;
  std::unique_ptr<AuxiliaryPlanObject> m_auxiliaryPlanObject;
  bool m_planLocked = false;
  std::unique_ptr<BotControlLink> m_controlLink;
  std::unique_ptr<BotSettings> m_botSettings;
  std::vector<BehaviourPart*> m_behaviours;
  std::vector<std::vector<uint16_t>> m_behaviourGroups;
  std::unique_ptr<BehaviourOrder> m_behaviourOrder;
  bool m_equipmentChanged = false;
  std::vector<AIObjectHandle> m_nearbyObjects;
  float m_nearbyObjectsTime = 0.0f;
  bool m_usesFallbackScript = false;
  bool m_orderPending = false;
  float m_stateValue = 0.5f;
  float m_stateRate = 1.0f;
  int32_t m_scoreFloor = 0;
  uint8_t m_stateLevel = 255;
  int32_t m_groupByte = 255;
  float m_damage[2] = {0.0f, 0.0f};
  float m_secondDamage[2] = {0.0f, 0.0f};
  // Shot tracking.
  ShotRecord m_shotRecord;
  struct FirePlanFollow {
    const BotScript* script = nullptr;
    double start = 0.0;  // on the unrounded clock: a plan's length is compared with its burst's
    int32_t slot = -1;
    int32_t ammunition = 0;
    AIObjectHandle target = c_noAIObjectHandle;
    tes2::Vec3 from;
    FirePlanRun run;
  };
  FirePlanFollow m_firePlan;
  std::vector<FirePlanRun> m_endedFirePlans;
  std::vector<CoverArrival> m_coverArrivals;
  std::vector<EquipmentChange> m_equipmentChanges;
  void noteEquipmentChange(const AIObjectInformation& from, const AIObjectInformation& to);
  void endFirePlan(FirePlanEnd end, int32_t next = -1);
  float m_lastShotRequestTime = -1000.0f;
  float m_sentAtPlayers = 0.0f;
  AIObjectHandle m_target = c_noAIObjectHandle;
  std::string m_roundTarget = "-";
  void noteRoundTarget(AIObjectHandle target);
  float m_targetTime = 0.0f;
  // Plans.
  BAPInterpreter* m_interpreter = nullptr;
  std::unique_ptr<PlanTracer> m_planTracer;
  bool m_scout = false;
 public:
  // --- The soldier actions' view of the bot (BotSoldierControl.cpp). Moves
  // walk the bot's active path (BotPaths). ---
  tes2::io::PlayerInputState& controls() override { return m_input; }
  void holdInput(int32_t input, bool held) override {
    if (input < 0 || input >= 64) return;
    const uint64_t bit = uint64_t(1) << input;
    m_heldInputs = held ? (m_heldInputs | bit) : (m_heldInputs & ~bit);
  }
  bool startPathSearch(const tes2::Vec3& goal, int32_t searchType, float tolerance) override;
  // One step along the path: reached positions drop; whether the bot progressed.
  bool followPath() override;
  // The position the bot aims at; flag tells whether the path is finished.
  bool getNextWaypoint(bool& flag, MapPos& cell) override;
  tes2::Vec2 getPathEndPoint() const override;
  // The radius kept from the bot's body; the least radius before it is known.
  float getArrivalRadius() const override;
  bool isPathComplete() const override { return hasCompletePath(); }
  AIObjectHandle getObjectHandle() const override { return m_soldierHandle; }
  bool getPlace(AIObjectHandle object, ObjectPlace& place) override;
  // The ground of the bot's vehicle type, whatever the move's search kind.
  IApproachGrid* getApproachGrid(int32_t searchType) override;
  const AIControlInfoPlugInBase* getControlInfo() override;
  tes2::Mat4 getViewTransform() override;
  // The top speed of the soldier's template, which the moves walk at; 0 without one.
  float getSpeedSetting() override;
  // From the armament part of the object the bot controls.
  int32_t getCurrentWeaponIndex() override;
  IWeaponSlot* getWeapon(int32_t index) override;
  // What the controlled object and the bot's target are; the aim error goes
  // to the weapon in hand with the bot skill and the time the target was taken.
  AimErrorRefresh getAimErrorRefresh() override;
  void updateAimError(float extraError) override;
  void setWantedPose(int32_t pose) override { setPose(pose); }
  // The pose choice's inputs: the danger level of the bot's sensing, the
  // temperature and the weight its side gives the area it is in, and the
  // number of objects it remembers.
  float getDanger() override { return m_dangerLevel; }
  float getAreaValue() override;
  float getAreaSideValue() override;
  float getMemoryCount() override { return float(m_sensedInfoByHandle.size()); }
  // --- What the look and aim actions, their conditions and the turret
  // entries read (BotAiming.cpp) ---
  int32_t getOwnSide() const override { return m_side; }
  bool hasOccupantOfOwnSide(AIObjectHandle object) override;
  bool getMemoryPoint(AIObjectHandle target, MemoryPoint& point) override;
  bool getAimWeapon(AIObjectHandle object, AimWeapon& weapon) override;
  float getGravity() override;
  // Folds the last observed shot into the shot record's offset.
  tes2::Vec3 takeAimCorrection(float now) override;
  void setAimOnTargetTime(float time) override { m_aimOnTargetTime = time; }
  float getAimOnTargetTime() const { return m_aimOnTargetTime; }
  float getViewDistance() override;
  bool isLineClear(const tes2::Vec3& from, const tes2::Vec3& to) override;
  // The soldier's body point of the index, in the world; false for an object
  // without body points.
  bool getLocalPoint(int32_t index, tes2::Vec3& world) override;
  // The pose's vector of the object (its origin for an unknown pose, which
  // is logged) carried into the world.
  bool getPoseEyePoint(int32_t pose, tes2::Vec3& world) override;
  // The camera's yaw and pitch against the vehicle, from the object's
  // ControlInfo part; 0 without one.
  LookPartAngles getLookPartAngles() override;
  tes2::Vec2 getWorldSize() override;
  bool getGunLimits(AIObjectHandle shooter, tes2::Mat4& frame, tes2::Vec3& minimum, tes2::Vec3& maximum) override;
  void startInputController() override;
  // The direct moves of the lower levels of detail (BotLodMoves.cpp).
  void stopInputController() override;
  int32_t getPose() override;
  bool getObjectFrame(tes2::Mat4& frame) override;
  void setObjectFrame(const tes2::Mat4& frame) override;
  LightHeadway* getLightHeadway() override { return &m_lightHeadway; }
  MobileValues getMobileValues() override;
  ILodGround* getLodGround() override;
  float getBoxHeight() override;
  bool isPassableForObject(const tes2::Vec2& point) override;
  void detachObjectFromSpawner() override;
  bool getFirstPathPoint(tes2::Vec2& point) override;
  PathRenewal renewPath(const tes2::Vec3& goal) override;
  float getTimeStep() override;
  // Below full detail: the velocity along the ground of the step the object
  // was last placed by, within the last half second. Such a step moves no
  // physics body, whose velocity stays 0, so the avoidance saw no bot there
  // run into anything.
  bool getPlacedVelocity(tes2::Vec3& velocity) const;
  // The sense delay: 0 asks for sensing at the bot's next update (the scout
  // part sets it to 1 once it has taken note).
  float getSenseDelay() const { return m_senseDelay; }
  void setSenseDelay(float delay) {
    m_senseDelay = delay;
    if (delay == 0.0f) m_senseRequested = true;
  }
  void senseNow() override { setSenseDelay(0.0f); }
  // The bot manager senses a bot that asked first, then clears the request.
  bool isSenseRequested() const { return m_senseRequested; }
  void clearSenseRequest() { m_senseRequested = false; }
  // The AI decides the shot of the weapon in hand at a bot below full detail
  // (BotShotResolution.cpp).
  void resolveShotAt(AIObjectHandle target) override;
  // A round of the weapon in hand left as a real projectile: its damage
  // against the current target's kind is booked as sent to the target, as a
  // decided shot books its own, so a confirmed hit can count against it.
  void bookRoundSent();
  // The damage booked as sent at soldiers no bot plays, over the bot's whole
  // run: the memory of a target that books it goes with the target's death.
  void countSentAtPlayer(const AIObjectInformation& target, float damage);
  // A soldier no bot plays: a player's.
  static bool isPlayersSoldier(const AIObjectInformation& target);
  float getSentAtPlayers() const { return m_sentAtPlayers; }

 private:
  // A slot of the controlled object's armament. The weapon is looked up
  // again at each call: it may go while a plan still holds the slot.
  class WeaponSlot final : public IWeaponSlot {
   public:
    int32_t getSelectionInput() const override { return selection; }
    bool isReady() const override;
    const std::vector<int32_t>& getMagazineCounts() const override;
    Bot* bot = nullptr;
    int32_t slot = 0;
    int32_t selection = 0;

   private:
    mutable std::vector<int32_t> m_counts;
  };
  AIWeaponData* weaponInSlot(int32_t slot) const;
  std::array<WeaponSlot, 8> m_weaponSlots;
  float m_senseDelay = 0.0f;
  bool m_senseRequested = false;
  float m_aimOnTargetTime = -1.0f;  // AI time the aim was last on target

 public:
  // --- end of the soldier actions' view ---
 public:
  // --- The vehicle entries' view of the bot (BotVehicleControl.cpp): the
  // vehicle its equipment is, the maps around it, the ground. ---
  bool getVehicleBody(VehicleBody& body) override;
  bool getObjectBody(uint32_t handle, VehicleBody& body, bool& flying) override;
  IVehicleSurroundings& getSurroundings() override { return m_vehicleSurroundings; }
  tes2::geom::ITerrain& getTerrain() override;
  PlaneFlight& getFlight() override { return m_flight; }
  GroundHeadway* getGroundHeadway() override { return &m_groundHeadway; }
  uint32_t getObjectStatus() override;

 private:
  class VehicleSurroundings final : public IVehicleSurroundings {
   public:
    explicit VehicleSurroundings(Bot* owner) : bot(owner) {}
    bool getBlockedArea(int32_t searchType, const tes2::Vec2& point, tes2::Vec2& minimum, tes2::Vec2& maximum,
                        tes2::Vec2& third) override;
    bool getMapValue(int32_t searchType, const tes2::Vec2& point, int32_t& value, int32_t& end) override;
    void collectNearby(std::vector<ObstacleCircle>& out) override;
    Bot* bot;
  };
  VehicleSurroundings m_vehicleSurroundings{this};
  PlaneFlight m_flight;
  GroundHeadway m_groundHeadway;
  // Sets the flight's traffic: the nearest other aircraft within
  // c_planeTrafficRange that the bot's side knows of, where it is now.
  void findAirTraffic();
  std::vector<AIObjectHandle> m_trafficNear;
  // --- end of the vehicle entries' view ---
 public:
  // --- Paths (BotPaths.cpp): the four caches and the requests of move actions. ---
  BotPaths& getPaths() { return m_paths; }
  bool requestPath(const tes2::Vec3& goal, int32_t kind, float goalRadius);
  bool hasCompletePath() const { return m_paths.hasCompletePath(); }
  // The bot's vehicle id (its AI object's Mobile plug-in), position, geometry and obstacles now.
  BotPathContext pathContext();
  // Following (BotPathFollowing.cpp) and potential obstacles (PotentialObstacles.cpp).
  bool getAimPosition(bool* finished, MapPos* out);
  bool updatePathProgress();
  bool isPathFinished() const override { return m_paths.isPathFinished(); }
  // 0 (nothing cached) when the equipment does not resolve or has no Physical part.
  float getBotRadius();
  // Within this of its goal a move of the bot's plans counts as arrived.
  float getArrivalTolerance() { return 4.0f * getBotRadius(); }
  bool getObstructionCount(uint32_t* count) const { return m_paths.getObstructionCount(*count); }
  bool addPotentialObstacle(AIObjectHandle handle);
  void getPotentialObstacles(std::vector<AIObjectHandle>& out) const { m_obstacles.getHandles(out); }
  void updatePotentialObstacles();
  bool hasPotentialObstacles() const { return m_obstacles.hasObstacles(); }
  const std::vector<AvoidCircle>& getObstacleCircles() const { return m_obstacles.circles(); }
  PotentialObstacles& potentialObstacles() { return m_obstacles; }
  bool buildStartTrail(std::vector<tes2::Vec3>& trail);
  void clearTargetVehicle() { m_targetVehicle = c_noAIObjectHandle; }

 private:
  // Refreshes what the obstacles know of the bot: its body, side, target vehicle, order.
  void refreshObstacleOwner();
  BotPaths m_paths;
  PotentialObstacles m_obstacles;
  float m_botRadius = -1.0f;
  // When a failed path was last asked for again (AI clock); -1 never. Not
  // more often than once a second.
  static constexpr float c_pathRenewInterval = 1.0f;
  float m_pathRenewedAt = -1.0f;
  static constexpr float c_placedVelocityAge = 0.5f;
  tes2::Vec3 m_placedVelocity;
  float m_placedAt = -1.0f;
  LightHeadway m_lightHeadway;
  // --- end of paths ---

 public:
  // --- Handle lists of orders (BotHandleLists.cpp) and the followed shot's result (BotShots.cpp). ---
  using HandleList = std::vector<AIObjectHandle>;
  const HandleList& getHandleList() const { return m_handleList; }
  HandleList& getHandleList() { return m_handleList; }
  // As receiveOrder; the handles then fill the first handle list, in order.
  bool receiveOrders(std::unique_ptr<BehaviourOrder> order, const HandleList& handles);
  // The first list for the group of the last order, the second for any other.
  HandleList& selectList(int32_t group) { return isOwnGroup(group) ? m_firstHandleList : m_secondHandleList; }
  bool isOwnGroup(int32_t group) const { return group == m_groupByte; }
  // Whether the order named the handle: only while personal factors count and
  // the object is of the order's group.
  bool isListed(AIObjectHandle handle, int32_t objectGroup) const;
  // The result of a followed shot that went past its aim point without a
  // report: the plan step takes it from the shot tracker. True when taken.
  bool collectShotResult();

 private:
  HandleList m_handleList;
  HandleList m_firstHandleList;
  HandleList m_secondHandleList;
  // --- end of handle lists and shot result ---
};

inline float Bot::getBehaviourWeight(int32_t id) const {
  return m_baseBehaviourValues ? m_baseBehaviourValues->get(id) : 0.0f;
}

}  // namespace orka::ks::ai
