// The bot as the soldier actions and entries see it: its inputs, its
// soldier's place and control settings.
#include "ai/bot/AIObjectAdapter.h"
#include "ai/bot/AIObjectInformation.h"
#include "ai/bot/AITemplates.h"
#include "ai/bot/AIWeaponObject.h"
#include "ai/bot/IAISettings.h"
#include "ai/bot/Bot.h"
#include "ai/bot/ObjectKindParts.h"
#include "ai/bot/PathfindingApproachGrid.h"
#include "ai/bot/PathfindingMapManager.h"

namespace orka::ks::ai {

namespace {

AIObjectAdapter* adapterOf(AIObjectHandle handle) {
  AIObjectInformation* information = resolveAIObject(handle);
  return information ? information->getAIObject() : nullptr;
}

ArmamentObjectPart* armamentOf(AIObjectHandle handle) {
  AIObjectAdapter* adapter = adapterOf(handle);
  return adapter ? dynamic_cast<ArmamentObjectPart*>(adapter->getPart(AITemplate::c_armament)) : nullptr;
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
  AIObjectAdapter* adapter = adapterOf(object);
  if (!adapter) return false;
  const tes2::Mat4 transform = adapter->getTransform();
  place = ObjectPlace{};
  place.position = transform.row(3);
  place.forward = transform.row(2);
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

tes2::Mat4 Bot::getViewTransform() {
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
      adapter ? dynamic_cast<ArmamentObjectPart*>(adapter->getPart(AITemplate::c_armament)) : nullptr;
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

}  // namespace orka::ks::ai
