#pragma once
// Taking cover: the threat reference the cover parts share, what they read of
// the world (through an ITakeCoverScene: the program's reads the bot's
// memories and the AI objects, tests give their own) and the base of the two
// generators that take a threat and a cover.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/fire/InfantryFireGenerator.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIObjectAdapter;
class BAPCondition;
class Bot;
class DangerNote;
class ITakeCoverScene;

using CoverStrengths = std::array<float, 6>;

// A threat: one record of the bot's danger memory (position kind) or an AI
// object (object kind). The record belongs to the bot's memory.
class BehaviourTarget {
 public:
  enum Kind : uint8_t { c_none = 0, c_position = 1, c_object = 2 };
  static BehaviourTarget ofRecord(const DangerNote* record) { return {c_position, record, c_noAIObjectHandle}; }
  static BehaviourTarget ofObject(AIObjectHandle handle) { return {c_object, nullptr, handle}; }
  BehaviourTarget() = default;

  bool isNone() const { return m_kind == c_none; }
  bool isPosition() const { return m_kind == c_position; }
  bool isObject() const { return m_kind == c_object; }
  // The record's source or the object's current position; false when there
  // is no record or the handle does not resolve.
  bool getPosition(ITakeCoverScene& scene, Bot& bot, tes2::Vec3& out) const;
  const DangerNote* getRecord() const { return m_record; }
  AIObjectHandle getHandle() const { return m_handle; }
  // Same kind and the same referent, which is not null.
  bool equals(const BehaviourTarget& other) const;

 private:
  BehaviourTarget(Kind kind, const DangerNote* record, AIObjectHandle handle)
      : m_kind(kind), m_record(record), m_handle(handle) {}
  Kind m_kind = c_none;
  const DangerNote* m_record = nullptr;
  AIObjectHandle m_handle = c_noAIObjectHandle;
};

// The bot's own object as the cover parts and generators read it.
struct CoverOwnView {
  AIObjectHandle handle = c_noAIObjectHandle;
  const AIObjectAdapter* adapter = nullptr;
  int32_t side = -1;
  tes2::Vec3 position;
  int32_t strengthType = 0;
  tes2::Vec3 boxMin, boxMax;
  bool hasControl = false;
  bool hasMovement = false;
  // The vehicle it sits in (its movement part's), when that resolves.
  AIObjectHandle vehicle = c_noAIObjectHandle;
  const AIObjectAdapter* vehicleAdapter = nullptr;
  // Mobile plug-in.
  int32_t searchType = 0;  // vehicleNumber
  float maxSpeed = 0.0f;
  float coverSearchRadius = 0.0f;
  float turnRadius = 0.0f;
  // ControlInfo plug-in.
  uint64_t driveMask = 0;
  uint64_t aimMask = 0;
  tes2::Vec3 forward;            // the transform's forward row
  tes2::Vec2 horizontalForward;  // as the AI object gives it, not normalised
  bool vehicleFlag = false;      // the bot's state value is not 0
};

// One known object: the bot's record of it.
struct CoverKnownEntry {
  AIObjectHandle handle = c_noAIObjectHandle;
  bool remembered = false;  // not sensed now
  float lastSensed = 0.0f;
};

// One member of a crew walk: the object, then its occupants as the side knows them.
struct CoverCrewMember {
  AIObjectHandle handle = c_noAIObjectHandle;
  bool hasUnit = false;
  CoverStrengths strength{};
};

// Another AI object as the cover parts read it.
struct CoverObjectView {
  AIObjectHandle handle = c_noAIObjectHandle;
  const AIObjectAdapter* adapter = nullptr;
  int32_t side = -1;
  tes2::Vec3 position;
  bool hasUnit = false;  // bit 3 of the part mask
  CoverStrengths strength{};
  bool unitType = false;  // ITUnit
  bool airType = false;   // ITAir
  // The vehicle it sits in (movement part), c_noAIObjectHandle when none or unresolved.
  AIObjectHandle vehicle = c_noAIObjectHandle;
  const AIObjectAdapter* vehicleAdapter = nullptr;
  float weaponRange = -1.0f;  // the current weapon's maxRange; below 0 without one
  float confidence = 1.0f;
  bool occupantMatching = false;  // an occupant the bot's side counts as matching
  bool ownerControlled = false;   // the Unit plug-in's owning-player answer
  // The occupants (without the object) up to the first that does not resolve.
  std::vector<CoverCrewMember> occupants;
  // As a cover candidate: bits 0 and 1 of its part mask and both parts there.
  bool coverParts = false;
  bool hasHealth = false;
  bool hasPart1 = false;
  float radius = 0.0f;
  tes2::Vec3 boxMin, boxMax;
  float coverValue = 0.0f;
  std::vector<InfantryCoverPolygon> polygons;  // in the world
  tes2::Vec2 rectMin, rectMax;                 // the box's x-z extent in the world
};

// What a part's last evaluation weighed (any bot), for tests and debugging.
struct CoverEvaluation {
  float total = 0.0f;
  float score = 0.0f;
  float coverFactor = 1.0f;  // m: the product over the cover candidates
  int32_t sector = -1;
};

// The bot's order for a behaviour.
struct CoverOrderView {
  bool active = false;  // an order is active and for this behaviour
  float weight = 1.0f;
  std::vector<AIObjectHandle> targets;
};

class ITakeCoverScene {
 public:
  virtual ~ITakeCoverScene() = default;
  virtual float now() = 0;
  // False when the bot controls nothing that resolves.
  virtual bool describeOwn(Bot& bot, CoverOwnView& own) = 0;
  virtual void dangerMemory(Bot& bot, std::vector<const DangerNote*>& out) = 0;
  virtual void knownObjects(Bot& bot, std::vector<CoverKnownEntry>& out) = 0;
  virtual void enemyMemory(Bot& bot, std::vector<AIObjectHandle>& out) = 0;
  // False when the handle does not resolve.
  virtual bool describe(Bot& bot, AIObjectHandle handle, CoverObjectView& out) = 0;
  virtual void coverCandidates(Bot& bot, const CoverOwnView& own, std::vector<AIObjectHandle>& out) = 0;
  virtual bool findFreePositionOnLine(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                                      tes2::Vec2& found) = 0;
  virtual bool walkToBlocked(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                             tes2::Vec2& last) = 0;
  virtual bool isPositionFree(Bot& bot, int32_t searchType, const tes2::Vec2& point) = 0;
  virtual float terrainHeight(float x, float z) = 0;
  virtual tes2::Vec2 worldSize() = 0;
  // Something blocks the line (the two adapters ignored).
  virtual bool isLineBlocked(Bot& bot, const tes2::Vec3& from, const tes2::Vec3& to, const AIObjectAdapter* ignoreA,
                             const AIObjectAdapter* ignoreB, bool vehicleFlag) = 0;
  virtual float radioLevel(Bot& bot, int32_t message) = 0;
  virtual CoverOrderView order(Bot& bot, int32_t behaviourId) = 0;
  virtual bool isOrderTarget(Bot& bot, AIObjectHandle handle, int32_t behaviourId) = 0;
  virtual bool saiEnabled() = 0;
  // The point of the strategic area the side keeps for the bot.
  virtual bool areaPoint(Bot& bot, tes2::Vec2& out) = 0;
  // The rectangle of the area assigned to the bot.
  virtual bool assignedAreaRect(Bot& bot, tes2::Vec2& min, tes2::Vec2& max) = 0;
  virtual bool randomPointOnObject(AIObjectHandle handle, tes2::Vec3& out) = 0;
  // The AI generator's next raw value.
  virtual uint32_t nextRandom() = 0;
};
ITakeCoverScene& programTakeCoverScene();

// The threat and cover a cover part hands its generator, per bot.
class CoverGeneratorBase : public BehaviourGenerator {
 public:
  explicit CoverGeneratorBase(int32_t behaviourId);
  void setThreatPosition(Bot& bot, const tes2::Vec3& threat, const tes2::Vec3& coverPoint, AIObjectHandle cover);
  void setThreatObject(Bot& bot, AIObjectHandle threat, const tes2::Vec3& coverPoint, AIObjectHandle cover);
  AIObjectHandle getCover(int32_t botIndex) const;
  tes2::Vec3 getCoverPoint(int32_t botIndex) const;
  tes2::Vec3 getThreatPosition(int32_t botIndex) const;
  AIObjectHandle getThreatHandle(int32_t botIndex) const;
  bool isThreatObject(int32_t botIndex) const;
  // What the last plan built for the bot was built on: a plan is kept while
  // its threat stays, whatever later evaluations choose.
  struct PlanBasis {
    // Beside the cover object, or the low ground of a crawl; and within what
    // distance the bot counts as there.
    tes2::Vec3 destination;
    float arrivalRadius = 0.0f;
    AIObjectHandle cover = c_noAIObjectHandle;
    tes2::Vec3 coverPoint;
    tes2::Vec3 threat;
    // Where the bot was when it first made for this cover, kept while plans
    // for the same cover follow one another.
    tes2::Vec3 from;
    bool noted = false;  // false once the bot no longer takes cover
  };
  PlanBasis getPlanBasis(int32_t botIndex) const;
  void clearReady(int32_t botIndex) override;
  // Null goes back to the program's.
  void setScene(ITakeCoverScene* scene) { m_scene = scene; }

 protected:
  ITakeCoverScene& scene() const { return m_scene ? *m_scene : programTakeCoverScene(); }
  // The running plan, kept when it is this generator's position wrapper and
  // its threat moved less than 1 (object) or 3 (position).
  BotScript* keptPlan(Bot& bot);
  // False when no new plan is to be built: the generator is not ready for the
  // bot (answer null, the handed plan dropped) or the running plan is kept
  // (answer it). True, with the handed plan dropped, when one is to be built.
  bool needsNewPlan(Bot& bot, BotScript*& answer);
  // Notes the basis of the plan being built: the stored cover and cover point with these.
  void notePlanBasis(Bot& bot, const tes2::Vec3& destination, float arrivalRadius, const tes2::Vec3& threat,
                     const tes2::Vec3& position);
  // A move's end condition that also notes the bot's arrival (Bot::noteCoverArrival)
  // on the plan basis noted last: its cover, where it leads and where the bot set out.
  std::unique_ptr<BAPCondition> notingArrival(Bot& bot, std::unique_ptr<BAPCondition> arrived) const;

 private:
  void store(Bot& bot, const tes2::Vec3& coverPoint, AIObjectHandle cover);
  PerBotArray<AIObjectHandle> m_covers;
  PerBotArray<tes2::Vec3> m_coverPoints;
  PerBotArray<tes2::Vec3> m_threatPositions;
  PerBotArray<AIObjectHandle> m_threatHandles;
  PerBotArray<uint8_t> m_threatIsObject;
  PerBotArray<PlanBasis> m_planBases;
  ITakeCoverScene* m_scene = nullptr;
};

// What the ground vehicle's and the soldier's cover parts share: the threat
// each bot's evaluation chose and the opening of every evaluation.
class CoverPartBase : public BehaviourPart {
 public:
  CoverPartBase(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
                const UtilityCurve* curve, const float* modifiers);
  // None outside the array.
  BehaviourTarget getThreat(const Bot& bot) const;

 protected:
  // Without a cover generator or a threat slot for the bot the utility is 0;
  // while the bot's budget ran out, a plan waiting in the generator keeps its
  // utility, else it is 0. True when that answers the evaluation.
  bool answeredBeforeWeighing(Bot& bot, bool active, float& answer);
  PerBotArray<BehaviourTarget> m_threats;
};

// The cover a soldier's or ground vehicle's cover behaviour in force leads the
// bot to, as the program's report shows it: all of it as its plan was built.
struct CoverInForce {
  bool hasCover = false;  // false: a crawl to low ground
  std::string coverKind;  // the cover object's template
  tes2::Vec3 coverPosition;
  float coverRadius = 0.0f;
  std::vector<tes2::Vec2> coverOutline;  // on the map plane, as the cover information holds it
  tes2::Vec3 destination;
  float arrivalRadius = 0.0f;
  tes2::Vec3 threat;      // where it was when the plan was built
  tes2::Vec3 coverPoint;  // behind the cover object, as the choice of it found
  tes2::Vec3 from;        // where the bot was when it first made for this cover
  std::string ownKind;    // the template of what the bot drives or is ("-" when unknown)
  int step = -1;          // the plan's step that runs (its sequence's index; -1 none or unknown)
};
// False when no such behaviour is in force for the bot or its generator has
// built it no plan. Between one plan's end and the next (a soldier seen at
// his cover point, a vehicle arrived) the last plan's basis is shown, with
// no step.
bool coverInForce(Bot& bot, CoverInForce& out);

// An aircraft's evading manoeuvre in force, as the program's report shows it.
struct EvadeInForce {
  bool rolling = false;  // the roll runs; false once it flies to its point
  float side = 0.0f;     // 0 rolls to the right, 1 to the left
  float rolled = 0.0f;   // radians rolled so far towards the side
  tes2::Vec3 point;      // where it flies once rolled
  float radius = 0.0f;   // how near that point counts as arrived
  float utility = 0.0f;  // the evading behaviour's last utility for the bot
};
// False when the bot flies no evading plan of its aircraft's evading behaviour.
bool evadeInForce(Bot& bot, EvadeInForce& out);

// The sectors of an offset on the map plane, as the ground-vehicle part
// numbers them (quadrant 0..3, diagonal 4..7) and as the infantry part does
// (diagonal 0..3, axis 4..7).
void vehicleCoverSectors(const tes2::Vec3& d, int32_t& quadrant, int32_t& diagonal);
void infantryCoverSectors(const tes2::Vec3& d, int32_t& diagonal, int32_t& axis);
// The unit vector on the map plane; a near-unit vector is kept, a near-zero one gives 0.
tes2::Vec2 coverUnit2(float x, float z);

}  // namespace orka::ks::ai
