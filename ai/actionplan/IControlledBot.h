#pragma once
// What the soldier actions and their entries need of a bot beyond the plan's
// view (IBot): its player inputs, its path, the places of AI objects, the
// walkable ground of its search map and its weapons. A bot that does not
// offer it gets no target from a move and fails the soldier entries.
#include <cstdint>
#include <vector>

#include "ai/bot/HandleTable.h"
#include "ai/bot/MapPos.h"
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
};

// Walkable ground of one search type on the map plane (x, z).
class IApproachGrid {
 public:
  virtual ~IApproachGrid() = default;
  virtual bool isFree(const tes2::Vec2& point) = 0;
  // Walks from towards to while the ground is free; the last free point.
  virtual bool walkToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& last) = 0;
  // The first free point on the line from towards to.
  virtual bool firstFreeToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& found) = 0;
  virtual bool nearestFreeCell(const MapPos& around, MapPos& cell) = 0;
  virtual void collectFreeCells(const MapPos& centre, int32_t radius, std::vector<MapPos>& cells) = 0;
};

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
  // What the pose choice reads, and where the wanted pose goes.
  virtual float getDanger() { return 0.0f; }
  virtual float getAreaValue() { return 0.0f; }
  virtual void setWantedPose(int32_t /*pose*/) {}
  // The search map's value at the bot's position for its search type and the
  // map's end value; false without maps.
  virtual bool getMapValues(int32_t& /*value*/, int32_t& /*end*/) { return false; }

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

}  // namespace orka::ks::ai
