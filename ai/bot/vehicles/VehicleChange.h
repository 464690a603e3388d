#pragma once
// Changing what a bot controls: another vehicle in reach, another position of
// its own vehicle, its own soldier (getting out), leaving a landing craft at
// the beach and bailing out of a damaged vehicle. The object score, the world
// the change parts read, and the generators' per-bot target.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/core/HandleTable.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class BAPStatement;

constexpr int c_combatTypeCount = 6;

// Two handles of the same live object (no handle matches nothing).
inline bool sameObject(AIObjectHandle a, AIObjectHandle b) { return a != c_noAIObjectHandle && a == b; }
using CombatTable = std::array<float, c_combatTypeCount>;

// What the change parts read of one AI object, as one side knows it.
struct ChangeObject {
  tes2::Vec3 position{};
  tes2::Mat4 transform{};  // rows right, up, forward, position
  int32_t side = 0;
  uint32_t types = 0;    // bits of InformationType
  bool isRoot = true;    // a whole vehicle, not one of its positions
  bool movable = false;  // has a movement part
  float speed = 0.0f;    // of the movement part
  float baseTemperature = 0.0f;
  bool hasHealth = false;
  float health = 1.0f;  // fraction
  tes2::Vec3 boxExtents{};
  int32_t combatType = 0;
  bool hasUnit = false;
  CombatTable strength{};  // battle strength against each combat type
  bool hasArmament = false;
  float maxRange = 0.0f;  // the largest of the weapons'
  // Mobile plug-in
  int32_t vehicleNumber = -1;
  float maxSpeed = 0.0f;
  float engineHeat = 0.0f;
  // Unit plug-in
  bool noPathfinding = false;
  bool exposedSoldier = false;
  int32_t entryInput = 0;
  double unitTime = 0.0;
  // ControlInfo plug-in
  uint64_t driveMask = 0;
  // The team the game seats alone in the vehicle while it holds one; 0 for anyone.
  int32_t seatedTeam = 0;

  bool has(int32_t type) const { return type >= 0 && type < 32 && (types >> type & 1u); }
  tes2::Vec3 up() const { return transform.row(1); }
  tes2::Vec3 forward() const { return transform.row(2); }
};

// What the change parts read and tell of objects, bots and the world. The
// program's answers from the AI objects, the bot and the strategic AI; tests
// give their own.
class IChangeWorld {
 public:
  virtual ~IChangeWorld() = default;
  // --- Objects ---
  virtual bool describe(AIObjectHandle handle, int32_t side, ChangeObject& out) = 0;
  // The root of the object for the side (the object itself for a root); none without one.
  virtual AIObjectHandle rootOf(AIObjectHandle handle, int32_t side) = 0;
  // The positions of a root for the side, in their order.
  virtual void linkedObjects(AIObjectHandle root, int32_t side, std::vector<AIObjectHandle>& out) = 0;
  // A player (or bot) controls the object, and the side of that control.
  virtual bool isOccupied(AIObjectHandle handle) = 0;
  virtual int32_t occupantSide(AIObjectHandle handle) = 0;
  // The object or one seated in it is occupied by someone of another side than side.
  virtual bool isAnyOccupantMatching(AIObjectHandle handle, int32_t side) = 0;
  virtual bool isWithinRotationLimits(AIObjectHandle handle, const tes2::Vec3& direction) = 0;
  virtual bool isControllerIdle(AIObjectHandle handle) = 0;
  virtual void stopController(AIObjectHandle handle, int32_t side) = 0;
  // --- The bot ---
  virtual AIObjectHandle controlledObject(Bot& bot) = 0;
  virtual AIObjectHandle soldierOf(Bot& bot) = 0;
  // The smoothed movement and fire utility levels.
  virtual float moveLevel(Bot& bot) = 0;
  virtual float utilityLevel(Bot& bot) = 0;
  virtual AIObjectHandle lastVehicle(Bot& bot) = 0;
  virtual double lastVehicleTime(Bot& bot) = 0;
  virtual void clearLastVehicle(Bot& bot) = 0;
  // When the bot last took over an object (AI seconds).
  virtual double takeOverTime(Bot& bot) = 0;
  // The order's weight while the behaviour is the bot's ordered one and the
  // order lists no targets for it; 1 otherwise.
  virtual float orderWeight(Bot& bot, int32_t behaviourId) = 0;
  virtual bool hasStateValue(Bot& bot) = 0;
  virtual float radioLevel(Bot& bot, RadioMessage message) = 0;
  virtual void knownObjects(Bot& bot, std::vector<AIObjectHandle>& out) = 0;
  virtual void nearbyObjects(Bot& bot, std::vector<AIObjectHandle>& out) = 0;
  // The strategic area the bot's side has assigned it (-1: none).
  virtual int32_t assignedArea(Bot& bot) = 0;
  // The bot driving the object, null when none does.
  virtual Bot* driverOf(AIObjectHandle handle) = 0;
  // The bot's side's strategic AI keeps the bot on its list while it changes.
  virtual void appendBot(Bot& bot) = 0;
  // --- The world ---
  virtual double now() = 0;
  // a: the enemies' strength against each combat type, b: their presence.
  virtual void enemyTables(Bot& bot, CombatTable& a, CombatTable& b) = 0;
  virtual tes2::Vec3 terrainNormal(float x, float z) = 0;
  virtual float terrainHeight(float x, float z) = 0;
  virtual float waterLevel(float x, float z) = 0;
  // Empties out and lists the objects within reach of the bot's side; answers the radius.
  virtual float candidates(Bot& bot, const tes2::Vec3& position, std::vector<AIObjectHandle>& out) = 0;
  // Counts the mobile, non-soldier, non-naval objects of the side in the box
  // (in frame's axes, from minimum to maximum) other than excluded.
  virtual int32_t countInVolume(const tes2::Mat4& frame, const tes2::Vec3& minimum, const tes2::Vec3& maximum,
                                int32_t side, AIObjectHandle excluded) = 0;
  virtual bool anyObjectNear(Bot& bot, float range) = 0;
  // Ground directions from the bot's assigned area towards its neighbours whose state for the side is set.
  virtual void neighbourDirections(Bot& bot, int32_t side, std::vector<tes2::Vec2>& out) = 0;
  virtual bool isInLandingZone(const tes2::Vec3& position) = 0;
  virtual bool isPositionFree(int32_t searchType, const tes2::Vec3& position) = 0;
  // The first free position on the line from from to to; false when none.
  virtual bool findFreePositionOnLine(int32_t searchType, const tes2::Vec3& from, const tes2::Vec3& to,
                                      tes2::Vec3& out) = 0;
  // The soldier's Mobile plug-in takes the position (getting out there).
  virtual void placeSoldier(AIObjectHandle soldier, const tes2::Vec3& position) = 0;
};
IChangeWorld& programChangeWorld();

// --- The object score ---
// The combat weight w1 and the mobility weight w2 from the bot's levels.
struct ChangeWeights {
  float combat = 0.5f;
  float mobility = 0.5f;
};
ChangeWeights changeWeights(float moveLevel, float utilityLevel);

// 1 up to heat 0.95, then falling to 0 at heat 1.
float heatFactor(float heat);

// A candidate d away within the listing radius: 0.5 at the edge, 1 within radius / sqrt 2.
float candidateDistanceFactor(float radius, float distanceSquared);

// Everything a score reads besides the candidate.
struct ScoreContext {
  IChangeWorld& world;
  Bot& bot;
  int32_t side = 0;
  AIObjectHandle controlled = c_noAIObjectHandle;  // V
  ChangeWeights weights;
  CombatTable enemyStrength{};  // a
  CombatTable enemyPresence{};  // b

  ScoreContext(IChangeWorld& world, Bot& bot);
};

float mobilityValue(ScoreContext& context, AIObjectHandle candidate, bool isOther);
float combatValue(ScoreContext& context, AIObjectHandle candidate, bool isOther);
float scoreVehicle(ScoreContext& context, AIObjectHandle candidate, bool isOther);

// The generators of the three change parts: per bot the object to change to
// and an approach flag (its meaning is the kind's).
class ChangeGenerator : public BehaviourGenerator {
 public:
  explicit ChangeGenerator(int32_t behaviourId);
  // Makes the generator ready for the bot.
  void setChangeTarget(AIObjectHandle target, bool approach, const Bot& bot);
  AIObjectHandle getChangeTarget(int32_t botIndex) const;
  bool getApproach(int32_t botIndex) const;
  // Null goes back to the program's.
  void setWorld(IChangeWorld* world) { m_world = world; }
  IChangeWorld& world() { return m_world ? *m_world : programChangeWorld(); }

 protected:
  // The first steps of every build. The running plan stays when it was built
  // under this behaviour for the bot's target (running takes it). Otherwise
  // the bot's plan goes (its controls reset first when asked), and the answer
  // is false when the bot is not ready or its object is gone.
  bool beginChange(Bot& bot, bool resetControls, BotScript*& running);
  // The input that enters the target; use for a target gone.
  int32_t entryInputOf(AIObjectHandle target, int32_t side);
  // The root every change plan shares: the target, with the bot told of it
  // beside the inner statement.
  BotScript* wrapChange(AIObjectHandle target, BAPStatement* inner);
  // Presses the input once.
  BAPStatement* pressOnce(int32_t input);

 private:
  IChangeWorld* m_world = nullptr;
  PerBotArray<AIObjectHandle> m_targets;
  PerBotArray<uint8_t> m_approach;
};

// What the three change parts share: the world and the radio factor.
class ChangePart : public BehaviourPart {
 public:
  ChangePart(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
             const float* modifiers);
  // Null goes back to the program's; the generator follows.
  void setWorld(IChangeWorld* world);
  int32_t getTarget(const Bot& bot) const { return getTargetSlot(bot); }

 protected:
  IChangeWorld& world() { return m_world ? *m_world : programChangeWorld(); }
  ChangeGenerator* changeGenerator() const;
  // Utility 0: the bot's choice is asked again only when a plan was wanted,
  // and the generator is no longer ready.
  float stand(Bot& bot);
  // A new target: a choice is asked again when the slot held another one.
  void retarget(Bot& bot, AIObjectHandle target);
  // Where the landing-craft and linked-object parts start: the bot's object,
  // the first object to score (the object itself when a root, else its
  // root), the leave factor and the order weight. False: the bot stands.
  struct VehicleStart {
    AIObjectHandle own = c_noAIObjectHandle;
    AIObjectHandle first = c_noAIObjectHandle;
    ChangeObject object;
    ChangeObject firstObject;
    float radio = 1.0f;
    float order = 1.0f;
  };
  bool startInVehicle(Bot& bot, const ScoreContext& context, VehicleStart& out);
  // (1 + get-in level) x (1 - bail-out or abandon-ship level); 1 for a soldier.
  float radioFactor(Bot& bot, const ChangeObject& object);
  // 1 - bail-out or abandon-ship level of the bot.
  float leaveFactor(Bot& bot, const ChangeObject& object);
  // The object's up axis against the terrain normal under it.
  bool isUpright(const ChangeObject& object);

 private:
  IChangeWorld* m_world = nullptr;
};

}  // namespace orka::ks::ai
