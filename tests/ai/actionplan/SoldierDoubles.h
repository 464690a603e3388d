#pragma once
// A soldier bot for the soldier actions: a fake path of waypoints, a fake
// walkable grid, weapons the test sets, and a 30 Hz kinematic body that the
// bot's player inputs drive (look turns it, throttle walks it, the crouch and
// lie toggles change its stance).
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/core/CurveTables.h"
#include "engine/io/InputMaps.h"
#include "tests/ai/FakeAIWorld.h"

namespace orka::ks::ai::test {

// Free everywhere except the blocked cells (integer x, z).
class FakeGrid final : public IApproachGrid {
 public:
  std::set<std::pair<int32_t, int32_t>> blocked;
  std::vector<MapPos> freeCells;
  bool isFree(const tes2::Vec2& p) override {
    return !blocked.count({int32_t(std::floor(p.x)), int32_t(std::floor(p.y))});
  }
  bool walkToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& last) override {
    last = from;
    for (int i = 1; i <= 100; ++i) {
      const float f = float(i) / 100.0f;
      const tes2::Vec2 p{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
      if (!isFree(p)) return i > 1;
      last = p;
    }
    return true;
  }
  bool firstFreeToward(const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& found) override {
    for (int i = 0; i <= 100; ++i) {
      const float f = float(i) / 100.0f;
      const tes2::Vec2 p{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
      if (isFree(p)) {
        found = p;
        return true;
      }
    }
    return false;
  }
  std::vector<MapPos> nearest;  // the answer of every nearest-cell search; none when empty
  bool nearestFreeCell(const MapPos&, MapPos& cell) override {
    if (nearest.empty()) return false;
    cell = nearest.front();
    return true;
  }
  void collectFreeCells(const MapPos&, int32_t, std::vector<MapPos>& cells) override { cells = freeCells; }
};

class FakeWeaponSlot final : public IWeaponSlot {
 public:
  int32_t selection = tes2::io::c_PIMenuSelect2;
  bool ready = false;
  std::vector<int32_t> magazines{5};
  int32_t getSelectionInput() const override { return selection; }
  bool isReady() const override { return ready; }
  const std::vector<int32_t>& getMagazineCounts() const override { return magazines; }
};

class SoldierBot final : public PlanBot, public IControlledBot {
 public:
  SoldierBot() {
    buildCurveTables();
    input.inputMask = (uint64_t(1) << tes2::io::c_playerInputCount) - 1;
    info.lookHorizontalControl = tes2::io::c_PIMouseLookX;
    info.lookVerticalControl = tes2::io::c_PIMouseLookY;
    info.values[AIControlInfoPlugInBase::c_throttleSensitivity] = 4.0f;
    info.values[AIControlInfoPlugInBase::c_rollScale] = 1.0f;
    info.values[AIControlInfoPlugInBase::c_pitchScale] = 1.0f;
    // Negative: a target to the right gives a positive look input.
    info.values[AIControlInfoPlugInBase::c_rollSensitivity] = -1.0f;
    info.values[AIControlInfoPlugInBase::c_pitchSensitivity] = 1.0f;
  }
  ~SoldierBot() override { info.release(); }

  // --- the kinematic body ---
  float x = 0.0f, z = 0.0f, yaw = 0.0f;  // yaw 0 faces +z; growing yaw turns right
  int32_t pose = 1;
  float walkSpeed = 4.0f;   // at throttle 1
  float turnRate = 3.0f;    // radians per second at look input 1
  bool crouchHeld = false, lieHeld = false;
  tes2::Vec3 forward() const { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }
  tes2::Vec3 right() const { return {std::cos(yaw), 0.0f, -std::sin(yaw)}; }
  // One 30 Hz step of the body under the present inputs.
  void stepBody(float dt = 1.0f / 30.0f) {
    yaw += input.values[tes2::io::c_PIMouseLookX] * turnRate * dt;
    const float throttle = input.values[tes2::io::c_PIThrottle];
    x += std::sin(yaw) * throttle * walkSpeed * dt;
    z += std::cos(yaw) * throttle * walkSpeed * dt;
    const bool crouch = input.values[tes2::io::c_PICrouch] > 0.5f;
    const bool lie = input.values[tes2::io::c_PILie] > 0.5f;
    if (crouch && !crouchHeld) pose = pose == 2 ? 1 : 2;
    if (lie && !lieHeld) pose = pose == 3 ? 1 : 3;
    crouchHeld = crouch;
    lieHeld = lie;
  }

  // --- the fake path ---
  std::vector<MapPos> path;
  size_t next = 0;
  int followCalls = 0;
  int completeAfter = 10;
  float arrivalRadius = 1.0f;
  std::vector<std::pair<tes2::Vec3, float>> searches;  // goal, tolerance
  std::vector<int32_t> searchTypes;
  bool searchStarts = true;

  // --- objects ---
  std::map<AIObjectHandle, ObjectPlace> places;
  AIObjectHandle own = 1;
  FakeGrid grid;
  int32_t currentWeapon = 0;
  std::map<int32_t, FakeWeaponSlot*> weapons;
  AimErrorRefresh refresh;
  std::vector<float> aimErrors;
  std::vector<int32_t> wantedPoses;

  tes2::io::PlayerInputState input;
  AIControlInfoPlugIn& info = *new AIControlInfoPlugIn();

  tes2::io::PlayerInputState& controls() override { return input; }
  bool startPathSearch(const tes2::Vec3& goal, int32_t type, float tolerance) override {
    searches.push_back({goal, tolerance});
    searchTypes.push_back(type);
    next = 0;
    followCalls = 0;
    return searchStarts;
  }
  bool followPath() override {
    ++followCalls;
    if (next + 1 < path.size()) {
      const float dx = float(path[next].x) - x, dz = float(path[next].z) - z;
      if (std::sqrt(dx * dx + dz * dz) < arrivalRadius) ++next;
    }
    return true;
  }
  bool getNextWaypoint(bool& flag, MapPos& cell) override {
    flag = true;
    if (path.empty()) return false;
    cell = path[next];
    return true;
  }
  bool isPathComplete() const override { return !path.empty() && followCalls >= completeAfter; }
  bool isPathFinished() const override { return isPathComplete() && next + 1 >= path.size(); }
  tes2::Vec2 getPathEndPoint() const override { return {float(path.back().x), float(path.back().z)}; }
  float getArrivalRadius() const override { return arrivalRadius; }
  AIObjectHandle getObjectHandle() const override { return own; }
  bool getPlace(AIObjectHandle object, ObjectPlace& place) override {
    if (object == own) {
      place = ObjectPlace{};
      place.position = {x, 0.0f, z};
      place.forward = forward();
      auto found = places.find(own);
      if (found != places.end()) {
        place = found->second;
      }
      return true;
    }
    auto found = places.find(object);
    if (found == places.end()) return false;
    place = found->second;
    return true;
  }
  IApproachGrid* getApproachGrid(int32_t) override { return &grid; }
  const AIControlInfoPlugInBase* getControlInfo() override { return &info; }
  tes2::Mat4 getViewTransform() override {
    tes2::Mat4 m;
    m.fromAxesAndPosition(right(), {0.0f, 1.0f, 0.0f}, forward(), {x, 0.0f, z});
    return m;
  }
  float getSpeedSetting() override { return walkSpeed; }
  int32_t getPose() override { return pose; }
  void setWantedPose(int32_t p) override { wantedPoses.push_back(p); }
  int32_t getCurrentWeaponIndex() override { return currentWeapon; }
  IWeaponSlot* getWeapon(int32_t index) override {
    auto found = weapons.find(index);
    return found == weapons.end() ? nullptr : found->second;
  }
  AimErrorRefresh getAimErrorRefresh() override { return refresh; }
  void updateAimError(float extra) override { aimErrors.push_back(extra); }

  // --- aiming ---
  int32_t side = 0;
  std::set<AIObjectHandle> occupiedByOwnSide;
  std::map<AIObjectHandle, MemoryPoint> memory;
  bool hasWeapon = false;
  AimWeapon weapon;
  float gravity = -9.81f;
  AimCorrection correction;
  std::vector<float> onTargetTimes;
  float viewDistance = 100.0f;
  bool lineClear = true;
  tes2::Vec2 worldSize{1024.0f, 1024.0f};
  bool hasGun = false;
  tes2::Mat4 gunFrame;
  tes2::Vec3 gunMinimum{-3.1415927f, -3.1415927f, 0.0f}, gunMaximum{3.1415927f, 3.1415927f, 0.0f};
  LookPartAngles partAngles;
  int controllerStarts = 0;
  int32_t getOwnSide() const override { return side; }
  bool hasOccupantOfOwnSide(AIObjectHandle object) override { return occupiedByOwnSide.count(object) != 0; }
  bool getMemoryPoint(AIObjectHandle target, MemoryPoint& point) override {
    auto found = memory.find(target);
    if (found == memory.end()) return false;
    point = found->second;
    return true;
  }
  bool getAimWeapon(AIObjectHandle, AimWeapon& out) override {
    out = weapon;
    return hasWeapon;
  }
  float getGravity() override { return gravity; }
  tes2::Vec3 takeAimCorrection(float now) override { return stepAimCorrection(correction, now); }
  void setAimOnTargetTime(float time) override { onTargetTimes.push_back(time); }
  float getViewDistance() override { return viewDistance; }
  bool isLineClear(const tes2::Vec3&, const tes2::Vec3&) override { return lineClear; }
  tes2::Vec2 getWorldSize() override { return worldSize; }
  bool getGunLimits(AIObjectHandle, tes2::Mat4& frame, tes2::Vec3& minimum, tes2::Vec3& maximum) override {
    frame = gunFrame;
    minimum = gunMinimum;
    maximum = gunMaximum;
    return hasGun;
  }
  LookPartAngles getLookPartAngles() override { return partAngles; }
  void startInputController() override { ++controllerStarts; }

  // --- the direct moves of the lower levels of detail: a flat ground, the
  // body's frame, and the path's first point ---
  class FlatGround final : public ILodGround {
   public:
    GroundSample ground(float, float) override { return {}; }
  } flat;
  float timeStep = 1.0f / 30.0f;
  bool getObjectFrame(tes2::Mat4& frame) override {
    frame = getViewTransform();
    return true;
  }
  void setObjectFrame(const tes2::Mat4& frame) override {
    x = frame.row(3).x;
    z = frame.row(3).z;
    // The world shows each placement a step late.
    if (lagged) {
      std::swap(x, pendingX);
      std::swap(z, pendingZ);
    }
    // Another body, as the world's physics keeps it: the object is put back
    // onto its rim, away from its centre.
    if (bodyRadius > 0.0f) {
      const float dx = x - bodyX, dz = z - bodyZ, d = std::sqrt(dx * dx + dz * dz);
      if (d < bodyRadius) {
        x = d > 0.0f ? bodyX + dx / d * bodyRadius : bodyX;
        z = d > 0.0f ? bodyZ + dz / d * bodyRadius : bodyZ - bodyRadius;
      }
    }
  }
  float bodyX = 0.0f, bodyZ = 0.0f, bodyRadius = 0.0f;
  bool lagged = false;
  float pendingX = 0.0f, pendingZ = 0.0f;
  LightHeadway headway;
  LightHeadway* getLightHeadway() override { return &headway; }
  MobileValues getMobileValues() override { return {walkSpeed, 0.0f, 0.0f}; }
  ILodGround* getLodGround() override { return &flat; }
  bool getFirstPathPoint(tes2::Vec2& point) override {
    if (path.empty()) return false;
    point = {float(path[next].x), float(path[next].z)};
    return true;
  }
  float getTimeStep() override { return timeStep; }
  // A failed path asked for again: the goal each time.
  PathRenewal renewPath(const tes2::Vec3& goal) override {
    renewals.push_back(goal);
    return renewal;
  }
  PathRenewal renewal = PathRenewal::Asked;
  std::vector<tes2::Vec3> renewals;
};

}  // namespace orka::ks::ai::test
