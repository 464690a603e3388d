// The program's infantry fire scene: the bot's object and target as the AI
// objects give them, its approach grid for the searches.
#include <cmath>

#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/scenes/FireSceneReads.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/fire/InfantryFireGenerator.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIWorld.h"

namespace orka::ks::ai {

namespace {

// A soldier is at a cover object when he stands within this of its bounds.
constexpr float c_atCoverReach = 3.0f;
// How far from the soldier the centre of a cover object he is at may lie.
constexpr float c_coverQueryRadius = 30.0f;
// A face tipped further than this from upright offers no place in front of it.
constexpr float c_uprightFace = 0.1f;

// The cover plug-in's faces in the world, each facing along the ground.
void coverPolygons(AIObjectAdapter& adapter, const tes2::Mat4& transform, std::vector<InfantryCoverPolygon>& out) {
  AITemplate* aiTemplate = adapter.getAITemplate();
  auto* plugIn = aiTemplate ? dynamic_cast<AICoverPlugIn*>(aiTemplate->getPlugIn(AITemplate::c_cover)) : nullptr;
  if (!plugIn) return;
  plugIn->prepare(adapter);
  for (const AICoverPlugIn::Face& face : plugIn->faces) {
    const tes2::Vec3 normal = transform.rotateVector(face.normal);
    const float flat = std::hypot(normal.x, normal.z);
    if (flat < c_uprightFace) continue;
    InfantryCoverPolygon polygon;
    polygon.reference = transform.transformPoint(face.centroid);
    polygon.normal = {normal.x / flat, 0.0f, normal.z / flat};
    polygon.positiveExtent = face.positiveExtent;
    polygon.negativeExtent = face.negativeExtent;
    out.push_back(polygon);
  }
}

class ProgramInfantryFireScene final : public IInfantryFireScene {
 public:
  float now() override { return AIClock::nowOrZero(); }

  bool describeOwn(Bot& bot, InfantryOwnView& own) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    auto* armament = partOf<ArmamentInformationPart>(information, 4);
    const auto* health = partOf<PhysicalInformationPart>(information, 0);
    if (!armament || !health || !information->getPart(5)) return false;
    own.handle = bot.getEquipment();
    own.side = bot.getSide();
    own.position = information->getPosition();
    own.eye = bot.getViewTransform().row(3);
    own.mobile = information->getPart(2) != nullptr;
    own.vehicle = !information->hasType(ITSoldier);
    if (const auto* mobile = plugInOf<AIMobilePlugIn>(information, AITemplate::c_mobile)) {
      own.maxSpeed = mobile->maxSpeed;
      own.searchType = mobile->vehicleNumber;
      own.turnable = mobile->isTurnable;
    }
    own.arrivalRadius = health->getRadius() + bot.getBotRadius();
    own.masks = fireControlMasks(plugInOf<AIControlInfoPlugInBase>(information, AITemplate::c_controlInfo));
    own.weapons = armament->getWeapons();
    return true;
  }

  bool describeTarget(Bot& bot, AIObjectHandle handle, InfantryTargetView& target) override {
    const AIObjectInformation* information = resolveAIObject(handle);
    const auto* health = partOf<PhysicalInformationPart>(information, 0);
    SensedInfo* record = bot.findSensedInfo(handle);
    if (!health || !record) return false;
    target.handle = handle;
    const auto* mobile = partOf<MobileInformationPart>(information, 2);
    target.position = mobile ? mobile->getCurrentPosition() : record->worldPoint;
    target.aimPoint = information->getTransform().transformPoint(record->localPoint);
    readTargetBody(target, *information, *health, record);
    const IBotManager* bots = IBotManager::instance();
    const Bot* driver = bots ? bots->botForObject(target.adapter) : nullptr;
    target.stateBot = driver && driver->getStateValue() >= 1.0f;
    return true;
  }

  AIObjectHandle alwaysTargetedSoldier(Bot& bot, AIObjectHandle vehicle) override {
    const AIObjectInformation* information = resolveAIObject(vehicle);
    const auto* unit = plugInOf<AIUnitPlugIn>(information, AITemplate::c_unit);
    AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
    if (!unit || !unit->alwaysTargetSoldier || !adapter) return c_noAIObjectHandle;
    int32_t cursor = 0;
    for (AIObjectAdapter* occupant = adapter->firstSecondary(cursor); occupant;
         occupant = adapter->nextSecondary(cursor)) {
      const AIObjectHandle soldier = occupant->getInformationHandle(bot.getSide());
      if (resolveAIObject(soldier) && bot.findSensedInfo(soldier)) return soldier;
    }
    return c_noAIObjectHandle;
  }

  bool isLineClear(Bot& bot, const tes2::Vec3& from, const tes2::Vec3& to, const InfantryTargetView& /*target*/,
                   const AIObjectAdapter* /*ignored*/) override {
    return bot.isLineClear(from, to);
  }

  bool isTrajectoryFree(Bot& bot, const tes2::Vec3& from, const tes2::Vec3& to) override {
    // A throw arcs over low cover: the straight line one metre up stands in for its path.
    return bot.isLineClear(from + tes2::Vec3{0.0f, 1.0f, 0.0f}, to + tes2::Vec3{0.0f, 1.0f, 0.0f});
  }

  bool walkToBlocked(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                     tes2::Vec2& last) override {
    return gridWalkToBlocked(bot, searchType, from, to, last);
  }

  bool findFreePositionOnLine(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                              tes2::Vec2& found) override {
    return gridFirstFree(bot, searchType, from, to, found);
  }

  bool isPositionFree(Bot& bot, int32_t searchType, const tes2::Vec2& point) override {
    return gridIsFree(bot, searchType, point);
  }

  // The nearest cover object with a health part whose bounds the position is near.
  bool coverAt(Bot& bot, const tes2::Vec3& position, InfantryCoverView& cover) override {
    IAIWorld* world = IAIWorld::instance();
    if (!world) return false;
    InformationList found;
    world->findCoverNearPosition(found, position, c_coverQueryRadius, bot.getSide());
    const AIObjectInformation* best = nullptr;
    float bestGap = c_atCoverReach;
    AIObjectHandle bestHandle = c_noAIObjectHandle;
    for (AIObjectHandle handle : found) {
      const AIObjectInformation* information = resolveAIObject(handle);
      AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
      if (!adapter || !partOf<PhysicalInformationPart>(information, 0)) continue;
      const tes2::Vec3 centre = information->getPosition();
      const float gap = std::hypot(centre.x - position.x, centre.z - position.z) - adapter->getRadius();
      if (gap <= bestGap) {
        best = information;
        bestGap = gap;
        bestHandle = handle;
      }
    }
    if (!best) return false;
    AIObjectAdapter& adapter = *best->getAIObject();
    cover.handle = bestHandle;
    cover.polygons.clear();
    coverPolygons(adapter, best->getTransform(), cover.polygons);
    const auto* plugIn = plugInOf<AICoverPlugIn>(best, AITemplate::c_cover);
    cover.height = plugIn ? plugIn->coverHeight : 0.0f;
    return true;
  }

  // The rounds the weapon has used up, counted down from its ammunition.
  int32_t shotCount(Bot& bot, int32_t weaponIndex) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    auto* armament = partOf<ArmamentInformationPart>(information, 4);
    const AIWeaponData* weapon = armament ? armament->getWeapon(weaponIndex) : nullptr;
    const int32_t ammunition = weapon ? weapon->getAmmunition() : -1;
    return ammunition >= 0 ? -ammunition : 0;
  }

  void selectWeapon(Bot& bot, int32_t weaponIndex) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    if (auto* armament = partOf<ArmamentInformationPart>(information, 4)) armament->selectWeapon(weaponIndex, bot.getSide());
  }
};

}  // namespace

IInfantryFireScene& programInfantryFireScene() {
  static ProgramInfantryFireScene s_scene;
  return s_scene;
}

}  // namespace orka::ks::ai
