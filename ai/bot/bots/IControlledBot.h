#pragma once
// What the soldier actions and their entries need of a bot beyond the plan's
// view (IBot): its player inputs, its path, the places of AI objects, the
// walkable ground of its search map and its weapons. A bot that does not
// offer it gets no target from a move and fails the soldier entries.
#include <cstdint>
#include <vector>

#include "ai/bot/core/HandleTable.h"
#include "ai/bot/navigation/IApproachGrid.h"
#include "ai/bot/world/MapPos.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "ai/planinterpreter/LodMoves.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"
#include "engine/io/InputState.h"

namespace orka::ks::ai {

class AIControlInfoPlugInBase;
class BAPCondition;
class IBot;
class PoseSelector;

// Where an AI object stands and what an approach computation reads of it.
struct ObjectPlace {
  tes2::Vec3 position;
  tes2::Vec3 forward{0.0f, 0.0f, 1.0f};
  bool hasSize = false;
  float radius = 0.0f;
  // The point the object's motion part holds (or that of the vehicle it sits in).
  bool hasAnchor = false;
  tes2::Vec2 anchor;
  // What the object conditions and the aim actions read.
  tes2::Vec3 right{1.0f, 0.0f, 0.0f};
  tes2::Vec3 up{0.0f, 1.0f, 0.0f};
  bool mobile = false;      // it has a motion part
  float speed = 0.0f;
  tes2::Vec3 predicted;     // where its motion part puts it now (the position without one)
  // Its motion part's velocity, or for an occupant that is no vehicle the
  // velocity of the vehicle it sits in; zero otherwise.
  tes2::Vec3 aimVelocity;
  bool hasCover = false;
  float health = 1.0f;      // the cover part's value
  int32_t side = -1;
  uint32_t types = 0;       // information types, bit n for type n
  bool hasOccupancy = false;
  bool playerControlled = false;
  float adapterRadius = 0.0f;
  // The smallest height above ground or water along its velocity.
  float clearance = 0.0f;
};

// The bot's memory of a target: the point it saw, in world coordinates, and
// whether that point may be aimed at.
struct MemoryPoint {
  tes2::Vec3 world;
  bool unusable = false;
};

// The current weapon as the aim entries and conditions read it.
struct AimWeapon {
  tes2::Mat4 muzzle;          // rows right, up, forward, position
  tes2::Vec3 muzzleOffset;    // in the muzzle's own axes
  bool scaleOffset = false;
  tes2::Vec3 offsetScale{1.0f, 1.0f, 1.0f};
  float exitSpeed = 1.0f;
  float gravityFactor = 1.0f;
  float drag = 0.0f;
  bool indirect = false;
  bool useAimerOnly = false;
  tes2::Vec3 ownVelocity;     // of the object, or of the vehicle that carries it
};

// The record of the bot's last observed shot that corrects its aim.
struct AimCorrection {
  bool newObservation = false;
  bool groundImpact = false;
  tes2::Vec3 correction;
  tes2::Vec3 shooter;     // where the shot left
  tes2::Vec3 impact;      // where it came down
  tes2::Vec3 passPoint;   // where it was when it passed the aim point
  tes2::Vec3 target;      // the point aimed at
  float time = 0.0f;      // of the last observation
};
// Folds a new observation into the correction, or lets it fade once the
// last observation is more than 10 s old; returns the correction.
tes2::Vec3 stepAimCorrection(AimCorrection& record, float now);

// One weapon of the object's weapon part.
class IWeaponSlot {
 public:
  virtual ~IWeaponSlot() = default;
  virtual int32_t getSelectionInput() const = 0;
  virtual bool isReady() const = 0;
  virtual const std::vector<int32_t>& getMagazineCounts() const = 0;
};

// What a fire button's aim-error refresh found.
struct AimErrorRefresh {
  enum Kind { c_skip, c_fail, c_refresh } kind = c_skip;
  bool shooterAir = false;
  bool shooterSecondary = false;
  bool shooterNaval = false;
  bool targetAir = false;
};

class IControlledBot {
 public:
  virtual ~IControlledBot() = default;
  virtual tes2::io::PlayerInputState& controls() = 0;
  // A button a continuous trigger holds down: it stays down through the
  // frames in which the bot's plan gets no step, as a player's held button does.
  virtual void holdInput(int32_t /*input*/, bool /*held*/) {}

  // Paths: a search of the type towards goal; tolerance keeps its sign.
  virtual bool startPathSearch(const tes2::Vec3& goal, int32_t searchType, float tolerance) = 0;
  virtual bool followPath() = 0;
  virtual bool getNextWaypoint(bool& flag, MapPos& cell) = 0;
  virtual tes2::Vec2 getPathEndPoint() const = 0;
  virtual float getArrivalRadius() const = 0;

  virtual AIObjectHandle getObjectHandle() const = 0;
  // False when the handle no longer resolves.
  virtual bool getPlace(AIObjectHandle object, ObjectPlace& place) = 0;
  // The ground of the bot's vehicle type for a search type; null without maps.
  virtual IApproachGrid* getApproachGrid(int32_t searchType) = 0;

  // The soldier: its ControlInfo settings (null without), the frame of the
  // node behind its control link (rows right, up, forward), its speed setting
  // and its present pose.
  virtual const AIControlInfoPlugInBase* getControlInfo() { return nullptr; }
  virtual tes2::Mat4 getViewTransform() { return {}; }
  virtual float getSpeedSetting() { return 0.0f; }
  virtual int32_t getPose() { return 1; }
  // What the pose choice reads, and where the wanted pose goes: the danger
  // the bot feels, its side's first value of the strategic area it is in (0
  // outside one) and the second (1 outside one), and how many objects its
  // memory holds.
  virtual float getDanger() { return 0.0f; }
  virtual float getAreaValue() { return 0.0f; }
  virtual float getAreaSideValue() { return 1.0f; }
  virtual float getMemoryCount() { return 0.0f; }
  virtual void setWantedPose(int32_t /*pose*/) {}
  // The search map's value at the bot's position for its search type and the
  // map's end value; false without maps.
  virtual bool getMapValues(int32_t& /*value*/, int32_t& /*end*/) { return false; }

  // Starts the object's input controller when it has stopped, so that the
  // inputs the entries write drive it.
  virtual void startInputController() {}

  // --- The direct moves of the lower levels of detail ---
  // The frame of the bot's object (rows right, up, forward, position);
  // false without an object.
  virtual bool getObjectFrame(tes2::Mat4& /*frame*/) { return false; }
  // Written only while the object is on the bot's side.
  virtual void setObjectFrame(const tes2::Mat4& /*frame*/) {}
  virtual MobileValues getMobileValues() { return {}; }
  // Null without a world to stand on.
  virtual ILodGround* getLodGround() { return nullptr; }
  // Stops the object's input controller while the entries move it.
  virtual void stopInputController() {}
  // The height of the object's bounding box.
  virtual float getBoxHeight() { return 0.0f; }
  // Whether the object's search map passes the map-plane point (true without one).
  virtual bool isPassableForObject(const tes2::Vec2& /*point*/) { return true; }
  // The spawner that made the object (a boat that sails off) lets go of it.
  virtual void detachObjectFromSpawner() {}
  // What the bot's Light steps remember of their headway; null for none.
  virtual LightHeadway* getLightHeadway() { return nullptr; }
  // The first point of the bot's path on the map plane; false for none.
  virtual bool getFirstPathPoint(tes2::Vec2& /*point*/) { return false; }
  // The path is complete and its first point is its last.
  virtual bool isPathFinished() const { return false; }
  // The active path, when it was asked for towards goal and its search has
  // failed, is asked for again; at the lowest detail nothing else would ask.
  // What came of it: the path stands (or is being searched), a new search
  // started, one may start after a pause, or none will come for this goal
  // (the path is another's, or the request was refused).
  enum class PathRenewal { Standing, Asked, Later, None };
  virtual PathRenewal renewPath(const tes2::Vec3& /*goal*/) { return PathRenewal::Later; }
  // The AI step's length in seconds.
  virtual float getTimeStep() { return 0.0f; }
  // The bot senses its surroundings at its next update.
  virtual void senseNow() {}
  // After a step of a statement aimed at the target: the AI decides the
  // bot's shot when the target is a bot below full detail.
  virtual void resolveShotAt(AIObjectHandle /*target*/) {}
  // The vehicle and turning orders of the self-running actions.
  virtual void requestVehicleUpdate() {}
  virtual void setTurnLock(bool /*lock*/) {}

  // The current weapon index of the object's weapon part; -1 when it has none.
  virtual int32_t getCurrentWeaponIndex() = 0;
  // Null when the object or the weapon is missing.
  virtual IWeaponSlot* getWeapon(int32_t index) = 0;
  // The fire buttons' refresh: what the shooter and its target are.
  virtual AimErrorRefresh getAimErrorRefresh() { return {}; }
  virtual void updateAimError(float /*extraError*/) {}

  // --- What the look, aim and object conditions, the aim actions and the
  // turret entries read ---
  virtual int32_t getOwnSide() const { return -1; }
  // Whether any occupant of the object belongs to the bot's side's view of it.
  virtual bool hasOccupantOfOwnSide(AIObjectHandle /*object*/) { return false; }
  // False without a memory record of the target.
  virtual bool getMemoryPoint(AIObjectHandle /*target*/, MemoryPoint& /*point*/) { return false; }
  // The current weapon of an object (the bot's own or a shooter it aims for); false without one.
  virtual bool getAimWeapon(AIObjectHandle /*object*/, AimWeapon& /*weapon*/) { return false; }
  virtual float getGravity() { return -9.81f; }
  // Read and updated by every aim; zero without a shot record.
  virtual tes2::Vec3 takeAimCorrection(float /*now*/) { return {}; }
  virtual void setAimOnTargetTime(float /*time*/) {}
  // The view value of the bot's object: how far its view frustum reaches.
  virtual float getViewDistance() { return 0.0f; }
  // False when the line is blocked (the bot's own object is ignored).
  virtual bool isLineClear(const tes2::Vec3& /*from*/, const tes2::Vec3& /*to*/) { return true; }
  // A local point of the bot's object, in world coordinates.
  virtual bool getLocalPoint(int32_t /*index*/, tes2::Vec3& /*world*/) { return false; }
  // The soldier's eye point in the pose (1 standing, 2 crouching, 3 lying),
  // in world coordinates; false without an object.
  virtual bool getPoseEyePoint(int32_t /*pose*/, tes2::Vec3& /*world*/) { return false; }
  // The turret part's present angles, for the look control's limit rules.
  virtual LookPartAngles getLookPartAngles() { return {}; }
  // The map's size on the map plane.
  virtual tes2::Vec2 getWorldSize() { return {}; }
  // The frame a shooter's gun turns in (rows right, up, forward) and its
  // rotation limits (x yaw, y pitch; -pi and pi leave it free); false
  // without a gun. shooter c_noAIObjectHandle: the bot's own object.
  virtual bool getGunLimits(AIObjectHandle /*shooter*/, tes2::Mat4& /*frame*/, tes2::Vec3& /*minimum*/,
                            tes2::Vec3& /*maximum*/) {
    return false;
  }
};

// The move-to-direction statement as its entries read it: walk along a
// direction (direction mode) or along the points of a path. No plan class
// offers it yet.
class IMoveToDirection {
 public:
  virtual ~IMoveToDirection() = default;
  virtual BAPCondition* getStopCondition() = 0;
  virtual bool isDirectionMode(IBot& bot) = 0;
  virtual tes2::Vec3 getDirection() const = 0;
  virtual tes2::Vec2 getPathPoint() = 0;
  virtual tes2::Vec2 getTarget(bool* hasTarget) = 0;
  virtual void advanceTarget(IBot& bot, bool flag) = 0;
  virtual int32_t getTurningMode() const = 0;
  // The boat keeps its turning mode here (1 aligned, 2 on the line's circle).
  virtual void setTurningMode(int32_t /*mode*/) {}
  virtual PoseSelector& getPoseSelector() = 0;
  // What the vehicle entries keep between steps.
  virtual float getStoredSpeed() const = 0;
  virtual void setStoredSpeed(float speed) = 0;
  virtual tes2::Vec3 getStoredForward() const = 0;
  virtual void setStoredForward(const tes2::Vec3& forward) = 0;
};

// The extra aim error of a shot: 3.0 for a secondary ground object at an air
// target, 1.0 for a primary or naval one, 0 from an air object or at a
// target on the ground.
float extraAimError(const AimErrorRefresh& refresh);

// The bot's soldier view; null for a bot that offers none.
IControlledBot* asControlled(IBot* bot);
// The place of the bot's own object; false without one.
bool ownPlaceOf(IControlledBot* bot, ObjectPlace& place);
// Unit length by the rule of Vec3: left alone near unit length, zero when tiny.
tes2::Vec3 unitVector(const tes2::Vec3& v);

}  // namespace orka::ks::ai
