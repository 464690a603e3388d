// The program's vehicle fire scene: the bot's vehicle and its first seat,
// the target as the AI objects give it, the search maps of the pathfinding.
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/scenes/FireSceneReads.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/fire/VehicleFireGenerator.h"

namespace orka::ks::ai {

namespace {

AIObjectAdapter* adapterOfHandle(AIObjectHandle handle) {
  const AIObjectInformation* information = resolveAIObject(handle);
  return information ? information->getAIObject() : nullptr;
}

class ProgramVehicleFireScene final : public IVehicleFireScene {
 public:
  bool describeOwn(Bot& bot, InfantryOwnView& own) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    if (!information) return false;
    own.handle = bot.getEquipment();
    own.side = bot.getSide();
    own.position = information->getPosition();
    own.mobile = information->getPart(2) != nullptr;
    own.vehicle = !information->hasType(ITSoldier);
    if (const auto* mobile = plugInOf<AIMobilePlugIn>(information, AITemplate::c_mobile)) {
      own.maxSpeed = mobile->maxSpeed;
      own.searchType = mobile->vehicleNumber;
      own.turnable = mobile->isTurnable;
    }
    own.masks = fireControlMasks(plugInOf<AIControlInfoPlugInBase>(information, AITemplate::c_controlInfo));
    if (auto* armament = partOf<ArmamentInformationPart>(information, 4)) own.weapons = armament->getWeapons();
    return true;
  }

  bool describeSeat(Bot& bot, AIObjectHandle& seat, WeaponList& weapons) override {
    AIObjectAdapter* vehicle = adapterOfHandle(bot.getEquipment());
    if (!vehicle) return false;
    int32_t cursor = 0;
    AIObjectAdapter* first = vehicle->firstSecondary(cursor);
    if (!first) return false;
    seat = first->getInformationHandle(bot.getSide());
    auto* armament = partOf<ArmamentInformationPart>(resolveAIObject(seat), 4);
    if (!armament) return false;
    weapons = armament->getWeapons();
    return true;
  }

  bool describeTarget(Bot& bot, AIObjectHandle handle, InfantryTargetView& target) override {
    const AIObjectInformation* information = resolveAIObject(handle);
    const auto* health = partOf<PhysicalInformationPart>(information, 0);
    if (!health) return false;
    SensedInfo* record = bot.findSensedInfo(handle);
    target.handle = handle;
    const auto* mobile = partOf<MobileInformationPart>(information, 2);
    target.position = mobile ? mobile->getCurrentPosition() : information->getPosition();
    target.aimPoint =
        record ? information->getTransform().transformPoint(record->localPoint) : information->getPosition();
    readTargetBody(target, *information, *health, record);
    return true;
  }

  bool isTrajectoryFree(Bot& bot, AIWeaponData& weapon, const tes2::Vec3& to,
                        const InfantryTargetView& target) override {
    IAIWorld* world = IAIWorld::instance();
    if (!world) return true;
    AIObjectList ignore;
    if (AIObjectAdapter* own = adapterOfHandle(bot.getEquipment())) ignore.push_back(own);
    if (target.adapter) ignore.push_back(target.adapter);
    return world->canHitBallistic(weapon, weapon.getPosition(), to, &ignore);
  }

  bool isPositionFree(Bot& /*bot*/, int32_t searchType, const tes2::Vec2& point) override {
    IAIPathfinding* pathfinding = getAIPathfinding();
    return !pathfinding || searchType < 0 || pathfinding->isPassable(searchType, point);
  }

  bool findFreePositionOnLine(Bot& /*bot*/, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                              tes2::Vec2& found) override {
    IAIPathfinding* pathfinding = getAIPathfinding();
    return pathfinding && searchType >= 0 && pathfinding->findFirstPassable(searchType, from, to, found);
  }

  bool walkToBlocked(Bot& /*bot*/, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                     tes2::Vec2& last) override {
    IAIPathfinding* pathfinding = getAIPathfinding();
    return pathfinding && searchType >= 0 && pathfinding->walkLine(searchType, from, to, last);
  }

  void selectWeapon(Bot& bot, int32_t weaponIndex) override {
    if (auto* armament = partOf<ArmamentInformationPart>(resolveAIObject(bot.getEquipment()), 4))
      armament->selectWeapon(weaponIndex, bot.getSide());
  }

  void refreshWeapons(Bot& bot) override {
    if (AIObjectAdapter* own = adapterOfHandle(bot.getEquipment())) own->refreshParts();
  }

  SensedInfo* addRecord(Bot& bot, AIObjectHandle handle) override {
    if (SensedInfo* record = bot.findSensedInfo(handle)) return record;
    const tes2::Vec3 origin{};
    bot.addSensedObject(handle, &origin, -1, resolveAIObject(handle));
    return bot.findSensedInfo(handle);
  }
};

}  // namespace

IVehicleFireScene& programVehicleFireScene() {
  static ProgramVehicleFireScene s_scene;
  return s_scene;
}

}  // namespace orka::ks::ai
