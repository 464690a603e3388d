// The bot as the soldier actions and entries see it: its inputs, its
// soldier's place and control settings.
#include <cmath>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/MapPlane.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "ai/bot/navigation/PathfindingApproachGrid.h"
#include "ai/bot/navigation/PathfindingMapManager.h"

namespace orka::ks::ai {

namespace {

AIObjectAdapter* adapterOf(AIObjectHandle handle) {
  AIObjectInformation* information = resolveAIObject(handle);
  return information ? information->getAIObject() : nullptr;
}

// The velocity of the object's motion part; for an occupant that is no
// vehicle, that of the vehicle it sits in; zero otherwise.
tes2::Vec3 motionVelocity(const AIObjectInformation& information, const AIObjectAdapter& adapter) {
  if (const auto* mobile = mobilePartOf(information.getPart(2)))
    return mobile->getVelocity();
  if (adapter.isPrimary()) return {};
  const AIObjectInformation* carrier = resolveAIObject(adapter.getLinkedHandle());
  const auto* mobile = carrier ? mobilePartOf(carrier->getPart(2)) : nullptr;
  return mobile ? mobile->getVelocity() : tes2::Vec3();
}

ArmamentObjectPart* armamentOf(AIObjectHandle handle) {
  AIObjectAdapter* adapter = adapterOf(handle);
  return adapter ? armamentObjectPartOf(adapter->getPart(AITemplate::c_armament)) : nullptr;
}

}  // namespace

bool Bot::startPathSearch(const tes2::Vec3& goal, int32_t searchType, float tolerance) {
  return requestPath(goal, searchType, tolerance);
}

bool Bot::followPath() { return updatePathProgress(); }

bool Bot::getNextWaypoint(bool& flag, MapPos& cell) {
  flag = false;
  return getAimPosition(&flag, &cell);
}

tes2::Vec2 Bot::getPathEndPoint() const {
  const PathCache& path = m_paths.cache(m_paths.getActiveCache());
  return {path.goalX, path.goalZ};
}

float Bot::getArrivalRadius() const { return m_botRadius > 0.0f ? m_botRadius : BotPaths::botRadius(0.0f, 0.0f); }

bool Bot::getPlace(AIObjectHandle object, ObjectPlace& place) {
  AIObjectInformation* information = resolveAIObject(object);
  AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
  if (!adapter) return false;
  const tes2::Mat4 transform = adapter->getTransform();
  place = ObjectPlace{};
  place.position = transform.row(3);
  place.forward = transform.row(2);
  place.right = transform.row(0);
  place.up = transform.row(1);
  place.predicted = place.position;
  place.side = information->getSide();
  place.types = information->getTypes();
  place.adapterRadius = adapter->getRadius();
  place.hasOccupancy = information->getPart(3) != nullptr;
  // Occupied: the unit part is linked to the control of a player or bot.
  if (const auto* unit = unitObjectPartOf(adapter->getPart(AITemplate::c_unit)))
    place.playerControlled = unit->getControlLinkFlag();
  if (const InformationPart* physical = information->getPart(0)) {
    place.hasCover = true;
    place.health = physical->getRatio();
    // Its size: a move to it searches a path to within that of it. Without
    // one the search ended anywhere within the move's whole approach, and a
    // medic stopped there, a little farther off than his heal reaches.
    if (physical->getRadius() > 0.0f) {
      place.hasSize = true;
      place.radius = physical->getRadius();
    }
  }
  place.aimVelocity = motionVelocity(*information, *adapter);
  if (const auto* mobile = mobilePartOf(information->getPart(2))) {
    place.mobile = true;
    place.speed = mobile->getSpeed();
    place.predicted = mobile->predictPosition(AIClock::nowOrZero());
  }
  if (IAIWorld* world = IAIWorld::instance()) place.clearance = world->getHeightAbove(place.position);
  return true;
}

IApproachGrid* Bot::getApproachGrid(int32_t) {
  const BotPathContext context = pathContext();
  if (!context.pathfinding || context.vehicle < 0) return nullptr;
  // One grid serves every bot in turn: the approach search runs on the main thread.
  static PathfindingApproachGrid s_grid(*context.pathfinding, context.vehicle);
  s_grid.set(*context.pathfinding, context.vehicle);
  return &s_grid;
}

const AIControlInfoPlugInBase* Bot::getControlInfo() {
  AIObjectAdapter* adapter = adapterOf(m_soldierHandle);
  AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  return aiTemplate ? dynamic_cast<const AIControlInfoPlugInBase*>(aiTemplate->getPlugIn(AITemplate::c_controlInfo))
                    : nullptr;
}

float Bot::getSpeedSetting() { return getMobileValues().maxSpeed; }

tes2::Mat4 Bot::getViewTransform() {
  // A soldier looks through his camera: the look inputs pitch it, not his
  // body. Measured against the level body, the vertical look error never
  // changed as the view pitched, so an aim or a look pitched on to its
  // limit, and the fire plans near a player found no aim precise enough to
  // press the trigger. Vehicles keep their own frame.
  const AIObjectInformation* information = resolveAIObject(m_soldierHandle);
  tes2::Mat4 view;
  if (information && information->hasType(ITSoldier) && m_playerLink->getViewTransform(view)) return view;
  AIObjectAdapter* adapter = adapterOf(m_soldierHandle);
  return adapter ? adapter->getTransform() : tes2::Mat4{};
}

int32_t Bot::getCurrentWeaponIndex() {
  const ArmamentObjectPart* armament = armamentOf(m_soldierHandle);
  return armament ? armament->getCurrentWeaponIndex() : -1;
}

AIWeaponData* Bot::weaponInSlot(int32_t slot) const {
  const ArmamentObjectPart* armament = armamentOf(m_soldierHandle);
  return armament ? armament->getWeapon(slot) : nullptr;
}

IWeaponSlot* Bot::getWeapon(int32_t index) {
  static_assert(std::tuple_size_v<decltype(m_weaponSlots)> == ArmamentObjectPart::c_slotCount);
  const AIWeaponData* weapon = weaponInSlot(index);
  if (!weapon) return nullptr;
  WeaponSlot& slot = m_weaponSlots[size_t(index)];
  slot.bot = this;
  slot.slot = index;
  slot.selection = weapon->getTemplate().weaponActivate;
  return &slot;
}

AimErrorRefresh Bot::getAimErrorRefresh() {
  AimErrorRefresh refresh;
  AIObjectInformation* own = resolveAIObject(m_soldierHandle);
  AIObjectAdapter* adapter = own ? own->getAIObject() : nullptr;
  const ArmamentObjectPart* armament =
      adapter ? armamentObjectPartOf(adapter->getPart(AITemplate::c_armament)) : nullptr;
  const int32_t current = armament ? armament->getCurrentWeaponIndex() : -1;
  if (current < 0) return refresh;
  if (!armament->getWeapon(current)) {
    refresh.kind = AimErrorRefresh::c_fail;
    return refresh;
  }
  refresh.shooterAir = own->hasType(ITAir);
  if (!refresh.shooterAir) {
    const AIObjectInformation* target = resolveAIObject(m_target);
    if (!target) return refresh;
    refresh.targetAir = target->hasType(ITAir);
  }
  const AITemplate* aiTemplate = adapter->getAITemplate();
  refresh.shooterSecondary = aiTemplate && aiTemplate->secondary;
  refresh.shooterNaval = own->hasType(ITNaval);
  refresh.kind = AimErrorRefresh::c_refresh;
  return refresh;
}

void Bot::updateAimError(float extraError) {
  const ArmamentObjectPart* armament = armamentOf(m_soldierHandle);
  AIWeaponData* weapon = armament ? armament->getWeapon(armament->getCurrentWeaponIndex()) : nullptr;
  if (!weapon) return;
  IAISettings* settings = IAISettings::instance();
  weapon->setDeviation(settings ? settings->getBotSkill() : 0.0f, m_targetTime, extraError);
}

bool Bot::WeaponSlot::isReady() const {
  const AIWeaponData* weapon = bot->weaponInSlot(slot);
  return weapon && weapon->isReadyToFire();
}

const std::vector<int32_t>& Bot::WeaponSlot::getMagazineCounts() const {
  const AIWeaponData* weapon = bot->weaponInSlot(slot);
  m_counts = weapon ? weapon->getMagazines() : std::vector<int32_t>();
  return m_counts;
}

// --- aiming ---

bool Bot::hasOccupantOfOwnSide(AIObjectHandle object) { return isAnyOccupantMatching(object, m_side); }

bool Bot::getMemoryPoint(AIObjectHandle target, MemoryPoint& point) {
  const SensedInfo* record = findSensedInfo(target);
  if (!record) return false;
  const AIObjectInformation* information = resolveAIObject(target);
  if (information) {
    const tes2::Mat4 m = information->getTransform();
    const tes2::Vec3& l = record->localPoint;
    point.world = m.row(0) * l.x + m.row(1) * l.y + m.row(2) * l.z + m.row(3);
  } else {
    point.world = record->worldPoint;
  }
  // A point the bot remembers only is no point to aim at. The shot-at flag
  // (the AI's decided shots set it) says nothing of the point: read as this,
  // a bot's first decided shot at a target took its line of fire for good,
  // and its next fire plans walked at the target instead of firing.
  point.unusable = record->lost;
  return true;
}

bool Bot::getAimWeapon(AIObjectHandle object, AimWeapon& weapon) {
  const AIObjectHandle handle = object == c_noAIObjectHandle ? m_soldierHandle : object;
  AIObjectInformation* information = resolveAIObject(handle);
  AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
  const auto* armament = adapter ? armamentObjectPartOf(adapter->getPart(AITemplate::c_armament)) : nullptr;
  const AIWeaponData* data = armament ? armament->getWeapon(armament->getCurrentWeaponIndex()) : nullptr;
  if (!data) return false;
  const AIWeaponTemplate& weaponTemplate = data->getTemplate();
  weapon = AimWeapon{};
  weapon.muzzle = data->getTransform();
  weapon.exitSpeed = weaponTemplate.exitVelocity;
  weapon.gravityFactor = weaponTemplate.gravityFactor;
  weapon.drag = weaponTemplate.drag;
  weapon.indirect = weaponTemplate.indirect;
  weapon.useAimerOnly = weaponTemplate.useAimerOnly;
  weapon.ownVelocity = motionVelocity(*information, *adapter);
  return true;
}

float Bot::getGravity() {
  IAIWorld* world = IAIWorld::instance();
  return world ? world->getGravity() : -9.81f;
}

float Bot::getAreaValue() {
  IAIWorld* world = IAIWorld::instance();
  return world ? world->getBotAreaTemperature(*this) : 0.0f;
}

float Bot::getAreaSideValue() {
  IAIWorld* world = IAIWorld::instance();
  return world ? world->getBotAreaWeight(*this) : 1.0f;
}

tes2::Vec3 Bot::takeAimCorrection(float now) {
  AimCorrection record;
  record.newObservation = m_shotRecord.resultValid;
  record.groundImpact = !m_shotRecord.passed;
  record.correction = m_shotRecord.offset;
  record.shooter = m_shotRecord.launchPosition;
  record.impact = m_shotRecord.impact;
  record.passPoint = m_shotRecord.shotEndPosition;
  record.target = m_shotRecord.aimPoint;
  record.time = m_shotRecord.reportTime;
  const tes2::Vec3 correction = stepAimCorrection(record, now);
  m_shotRecord.offset = record.correction;
  m_shotRecord.resultValid = record.newObservation;
  return correction;
}

float Bot::getViewDistance() {
  IAISettings* settings = IAISettings::instance();
  return settings ? settings->getViewDistance() : 0.0f;
}

bool Bot::isLineClear(const tes2::Vec3& from, const tes2::Vec3& to) {
  IAIWorld* world = IAIWorld::instance();
  if (!world) return true;
  AIObjectList ignore;
  if (AIObjectAdapter* own = adapterOf(m_soldierHandle)) ignore.push_back(own);
  return !world->isLineBlocked(from, to, &ignore, false, nullptr, true);
}

bool Bot::getLocalPoint(int32_t index, tes2::Vec3& world) {
  IAIWorld* aiWorld = IAIWorld::instance();
  AIObjectAdapter* own = adapterOf(m_soldierHandle);
  tes2::Vec3 local;
  return aiWorld && own && aiWorld->soldierPoint(world, local, *own, index);
}

bool Bot::getPoseEyePoint(int32_t pose, tes2::Vec3& world) {
  AIObjectAdapter* own = adapterOf(m_soldierHandle);
  if (!own) return false;
  const tes2::Vec3 local = own->getPoseVector(pose);
  const tes2::Mat4 m = own->getTransform();
  world = m.row(0) * local.x + m.row(1) * local.y + m.row(2) * local.z + m.row(3);
  return true;
}

LookPartAngles Bot::getLookPartAngles() {
  AIObjectAdapter* own = adapterOf(m_soldierHandle);
  const auto* part = own ? dynamic_cast<const ControlInfoObjectPart*>(own->getPart(AITemplate::c_controlInfo)) : nullptr;
  if (!part) return {};
  const tes2::Vec3 angles = part->getCameraAngles();
  return {angles.x, angles.y};
}

tes2::Vec2 Bot::getWorldSize() {
  IAISettings* settings = IAISettings::instance();
  return settings ? tes2::Vec2{settings->getWorldSizeX(), settings->getWorldSizeZ()} : tes2::Vec2{};
}

bool Bot::getGunLimits(AIObjectHandle shooter, tes2::Mat4& frame, tes2::Vec3& minimum, tes2::Vec3& maximum) {
  AIObjectAdapter* adapter = adapterOf(shooter == c_noAIObjectHandle ? m_soldierHandle : shooter);
  AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  const auto* info =
      aiTemplate ? dynamic_cast<const AIControlInfoPlugInBase*>(aiTemplate->getPlugIn(AITemplate::c_controlInfo))
                 : nullptr;
  if (!info) return false;
  frame = adapter->getTransform();
  minimum = info->cameraRelativeMinRotation;
  maximum = info->cameraRelativeMaxRotation;
  return true;
}

void Bot::startInputController() {
  constexpr int32_t c_inputController = 1;
  AIObjectAdapter* adapter = adapterOf(m_soldierHandle);
  if (adapter && !adapter->isControllerIdle(c_inputController))
    adapter->startControllerIfType(c_inputController, getTeam());
}

}  // namespace orka::ks::ai
