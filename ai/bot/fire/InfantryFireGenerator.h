#pragma once
// The infantry fire generator: per bot a fire order (what the running plan
// was built for) and a tactic record (fire, throw, close in, take cover), and
// the plans built from an order. What it reads of the world comes through an
// IInfantryFireScene: the program's reads the AI objects and the search maps,
// tests give their own.
#include <cstdint>
#include <deque>
#include <vector>

#include "ai/bot/fire/FireGeneratorBase.h"
#include "ai/bot/fire/WeaponChoice.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIObjectAdapter;
class AIWeaponData;
class AIWeaponTemplate;
class BAPStatement;
class IBot;
struct SensedInfo;

// What the bot shall do: the running plan was built from the stored one.
struct InfantryFireOrder {
  AIObjectHandle target = c_noAIObjectHandle;
  int32_t weaponIndex = -1;
  int32_t burstLength = -1;  // shots before the plan ends; 0: no fire branch
  bool poseFlag = false;     // never set by this generator
  int32_t pose = 0;
  bool engage = false;  // get into range and fire there (bots that move)
  bool wrapperFlag = false;
  bool moveWhileFiring = false;
  bool move = false;  // walk to position first
  tes2::Vec3 position;
  bool lineOfFire = false;
  bool aimAtPoint = false;
  tes2::Vec3 aimPoint;
  float arrivalRadius = 0.0f;
};

enum InfantryTactic : int32_t {
  c_tacticNone = 0,
  c_tacticFire = 1,
  c_tacticThrow = 2,
  c_tacticThrowAtCover = 3,
  c_tacticThrowFromApproach = 4,
  c_tacticCloseIn = 5,
  c_tacticCoverAtTarget = 6,
  c_tacticCoverAtSelf = 7,
};

struct InfantryFireTactic {
  float lastBuildTime = 0.0f;
  int32_t tactic = c_tacticNone;
  std::deque<int32_t> history;  // newest first, at most 8
  int32_t phase = 0;
  float phaseStart = 0.0f;
  float phaseDuration = 10.0f;
  tes2::Vec3 direction;
  tes2::Vec3 startPosition;
  tes2::Vec3 backOffPoint;
  int32_t startShotCount = 0;
  AIObjectHandle coverObject = c_noAIObjectHandle;
  AIObjectHandle coverPoint = c_noAIObjectHandle;  // the rated polygon's index
  float firingStart = 0.0f;
  // The rated polygon's reference point and the free point behind it (where
  // the target hides: what tactic 3 throws at).
  tes2::Vec3 coverReference;
  tes2::Vec3 coverBehind;
};

// A cover polygon of an object, in the world: its reference point (the mean
// of its vertices), the way it faces (a unit vector on the ground plane) and
// how far its vertices reach either side of it along the face.
struct InfantryCoverPolygon {
  tes2::Vec3 reference;
  tes2::Vec3 normal;
  float positiveExtent = 0.0f;
  float negativeExtent = 0.0f;  // 0 or less
};

// The cover object a soldier is at.
struct InfantryCoverView {
  AIObjectHandle handle = c_noAIObjectHandle;
  float height = 0.0f;
  std::vector<InfantryCoverPolygon> polygons;
};

// The bot's object as the generator reads it.
struct InfantryOwnView {
  AIObjectHandle handle = c_noAIObjectHandle;
  int32_t side = -1;
  tes2::Vec3 position;
  tes2::Vec3 eye;  // the control link's node
  bool mobile = false;
  bool turnable = false;
  bool vehicle = false;
  float maxSpeed = 0.0f;
  int32_t searchType = -1;
  float arrivalRadius = 0.0f;  // its size plus the bot's body radius
  FireControlMasks masks;
  WeaponList weapons;
};

struct InfantryTargetView {
  AIObjectHandle handle = c_noAIObjectHandle;
  tes2::Vec3 position;
  tes2::Vec3 aimPoint;  // its transform times the record's sensed point
  int32_t strengthType = 0;
  bool air = false;
  tes2::Vec3 boxMin, boxMax;
  float health = 0.0f;
  bool stateBot = false;  // a bot whose state value is at least 1
  SensedInfo* record = nullptr;
  AIObjectAdapter* adapter = nullptr;
};

class IInfantryFireScene {
 public:
  virtual ~IInfantryFireScene() = default;
  virtual float now() = 0;
  // False when the object lacks its armament, health or control part, or the
  // bot has no control link.
  virtual bool describeOwn(Bot& bot, InfantryOwnView& own) = 0;
  // False when the object, its health part or the bot's record is missing.
  virtual bool describeTarget(Bot& bot, AIObjectHandle handle, InfantryTargetView& target) = 0;
  // The soldier of a vehicle whose Unit plug-in asks to target its soldier,
  // when it resolves and the bot knows it; c_noAIObjectHandle otherwise.
  virtual AIObjectHandle alwaysTargetedSoldier(Bot& bot, AIObjectHandle vehicle) = 0;
  virtual bool isLineClear(Bot& bot, const tes2::Vec3& from, const tes2::Vec3& to, const InfantryTargetView& target,
                           const AIObjectAdapter* ignored) = 0;
  virtual bool isTrajectoryFree(Bot& bot, const tes2::Vec3& from, const tes2::Vec3& to) = 0;
  // The search map of a search type.
  virtual bool walkToBlocked(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& last) = 0;
  virtual bool findFreePositionOnLine(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                                      tes2::Vec2& found) = 0;
  virtual bool isPositionFree(Bot& bot, int32_t searchType, const tes2::Vec2& point) = 0;
  // The cover object (one with a health part) that a soldier standing at the
  // position is at; false when there is none.
  virtual bool coverAt(Bot& bot, const tes2::Vec3& position, InfantryCoverView& cover) = 0;
  // The soldier's statistics: shots fired with the weapon.
  virtual int32_t shotCount(Bot& bot, int32_t weaponIndex) = 0;
  virtual void selectWeapon(Bot& bot, int32_t weaponIndex) = 0;
};
IInfantryFireScene& programInfantryFireScene();

// Everything the plan of one order is built from.
struct InfantryPlanInputs {
  IBot* bot = nullptr;
  int32_t creator = 0;
  InfantryFireOrder order;
  AIObjectHandle own = c_noAIObjectHandle;
  bool mobile = false;
  bool turnable = false;
  bool vehicle = false;
  float maxSpeed = 0.0f;
  FireControlMasks masks;
  AIWeaponData* weapon = nullptr;
  AIObjectHandle target = c_noAIObjectHandle;
  float tolerance = 0.4f;  // precision tolerance at the target
  const AIObjectAdapter* ignored = nullptr;
  bool flagA = false;
  std::vector<PlanDataObject*>* owned = nullptr;
};

class BBPFireInfantery final : public FireGeneratorBase {
 public:
  static constexpr const char* c_name = "BBPFireInfantery";
  explicit BBPFireInfantery(int32_t behaviourId);

  BotScript* buildPlan(Bot& bot) override;
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) override;
  int32_t getFireKind() const override { return 5; }

  // The plan for the bot's stored order; may move the order's position.
  BotScript* buildPlanFromOrder(Bot& bot, const InfantryOwnView& own, const InfantryTargetView& target,
                                const AIObjectAdapter* ignored);
  // The order's plan below its target wrapper; null when it has nothing to do.
  static BAPStatement* buildOrderPlan(const InfantryPlanInputs& in);
  // The fire branch: shot by shot until the burst length or the target's death.
  static BAPStatement* buildFireBranch(const InfantryPlanInputs& in, PlanDataObject* weaponValue,
                                       PlanDataObject* targetValue);
  // At least 1 (an air target) or 0.4 (any other) from the target's box.
  static float precisionTolerance(bool air, const tes2::Vec3& boxMin, const tes2::Vec3& boxMax);
  // A reloaded-by-hand weapon: no reloading of its own, ammunition not exactly 1.
  static bool isReloadedByHand(const AIWeaponData* weapon);
  // A burst weapon's burst size, 1 to 10.
  static int32_t burstSize(const AIWeaponTemplate& weapon);
  // The shots of a fire order: 1 + u (size - 1) for a burst weapon, else 2 + 3u.
  static int32_t randomBurst(const AIWeaponTemplate& weapon);
  // How long a throw blocks the next: 5 to 10 s.
  static float throwPause();
  // The farthest point from the target within distance that the search map
  // lets the bot reach, trying 0, +15, -15, ... +-90 degrees off the line from
  // the target to the bot; the bot's own place when none answers.
  tes2::Vec3 positionAway(Bot& bot, const InfantryOwnView& own, const tes2::Vec3& target, float distance);

  // The cover-point rating: the polygon whose point at the weapon's middle
  // range in front of it scores lowest (the first of equal ones); -1 without
  // polygons. The score: the polygon's two extents, the distance from own to
  // the point 5 nearer the reference than that point, and 0.3 times that
  // point's distance from the reference, all on the ground plane.
  static int32_t rateCoverPoints(const InfantryCoverView& cover, const tes2::Vec3& own, const tes2::Vec3& reference,
                                 float minRange, float maxRange);
  // Where to stand in front of the polygon within the weapon's ranges: a
  // random point between the first free one from minRange out and the last
  // reachable one towards maxRange. False when none is free.
  bool searchInFront(Bot& bot, const InfantryOwnView& own, const InfantryCoverPolygon& polygon, float minRange,
                     float maxRange, tes2::Vec3& position);
  // The first free point behind the polygon, up to 100 from it.
  bool searchBehind(Bot& bot, const InfantryOwnView& own, const InfantryCoverPolygon& polygon, tes2::Vec3& position);

  InfantryFireOrder* getOrder(int32_t botIndex) { return m_orders.at(botIndex); }
  InfantryFireTactic* getTactic(int32_t botIndex) { return m_tactics.at(botIndex); }
  // Null goes back to the program's.
  void setScene(IInfantryFireScene* scene) { m_scene = scene; }

 private:
  enum Outcome { c_continue, c_advance, c_complete, c_end };
  struct Situation;
  Outcome continuation(Bot& bot, const Situation& s);
  void chooseTactic(Bot& bot, const Situation& s);
  // False when the build deletes the plan and answers none.
  bool fillOrder(Bot& bot, const Situation& s, bool advance, InfantryFireOrder& order);
  // Tactics 3, 6 and 7.
  bool fillCoverOrder(Bot& bot, const Situation& s, bool advance, InfantryFireOrder& order);
  bool keepsPlan(Bot& bot, const InfantryFireOrder& current, const InfantryFireOrder& next, const Situation& s) const;
  BotScript* dropPlan(Bot& bot);
  IInfantryFireScene& scene() { return m_scene ? *m_scene : programInfantryFireScene(); }

  IInfantryFireScene* m_scene = nullptr;
  PerBotArray<InfantryFireOrder> m_orders;
  PerBotArray<InfantryFireTactic> m_tactics;
};

}  // namespace orka::ks::ai
