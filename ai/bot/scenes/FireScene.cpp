// The program's fire scene: what the fire parts read of a bot's knowledge and
// of the AI objects behind it.
#include <algorithm>

#include "ai/actionplan/BAPAimConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/adapters/BotPlayerLink.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/scenes/FireSceneReads.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/fire/FireBehaviour.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/MapPlane.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"

namespace orka::ks::ai {

namespace {

CombatValues fireBattleStrengths(const AIObjectInformation* information) {
  const auto* unit = partOf<UnitInformationPart>(information, 3);
  return unit ? unit->getBattleStrengths() : CombatValues{};
}

bool isExcludedTarget(const AIObjectInformation& information) {
  return information.hasType(ITLowPriority) || information.hasType(ITVegetation) ||
         information.hasType(ITNoTemperature);
}

FireCrewMember crewMember(AIObjectHandle handle, const AIObjectInformation& information) {
  return {handle, fireBattleStrengths(&information), information.getBasicTemperature()};
}

// The object, then its occupants as the side knows them, up to the first
// that does not resolve.
void walkCrew(AIObjectHandle handle, const AIObjectInformation& information, int32_t side,
              std::vector<FireCrewMember>& crew) {
  crew.push_back(crewMember(handle, information));
  AIObjectAdapter* adapter = information.getAIObject();
  if (!adapter) return;
  int32_t cursor = 0;
  for (AIObjectAdapter* occupant = adapter->firstSecondary(cursor); occupant;
       occupant = adapter->nextSecondary(cursor)) {
    const AIObjectHandle known = occupant->getInformationHandle(side);
    const AIObjectInformation* member = resolveAIObject(known);
    if (!member) return;
    crew.push_back(crewMember(known, *member));
  }
}

float lastHeardTime(Bot& bot, AIObjectHandle handle, bool& heard) {
  float newest = -1000.0f;
  heard = false;
  for (const HearingRecord* record : bot.getHeardRecords()) {
    if (!record || record->handle != handle) continue;
    if (!heard || record->time > newest) newest = record->time;
    heard = true;
  }
  return newest;
}

class ProgramFireScene final : public IFireScene {
 public:
  float now() override { return AIClock::nowOrZero(); }

  bool describeOwn(Bot& bot, FireOwnView& own) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    if (!information) return false;
    own.handle = bot.getEquipment();
    own.side = bot.getSide();
    own.position = information->getPosition();
    const auto* mobile = partOf<MobileInformationPart>(information, 2);
    own.mobile = mobile != nullptr;
    if (mobile) own.velocity = mobile->getVelocity();
    if (const auto* plugIn = plugInOf<AIMobilePlugIn>(information, AITemplate::c_mobile)) {
      own.maxSpeed = plugIn->maxSpeed;
      own.searchType = plugIn->vehicleNumber;
    }
    own.naval = information->hasType(ITNaval);
    own.air = information->hasType(ITAir);
    own.waterDepth = waterDepthAt(own.position.x, own.position.z);
    if (auto* armament = partOf<ArmamentInformationPart>(information, 4)) {
      own.weapons = armament->getWeapons();
      own.antiAircraft = armament->hasArmamentFlag();
    }
    own.strength = fireBattleStrengths(information);
    if (const auto* health = partOf<PhysicalInformationPart>(information, 0))
      own.strengthType = health->getStrengthType();
    if (const auto* unit = plugInOf<AIUnitPlugIn>(information, AITemplate::c_unit)) own.exposed = unit->hasExposedSoldier;
    AIMain* main = getAIMain();
    own.hasArea = assignedAreaRect(main ? main->getSAI(bot.getSide()) : nullptr, bot.getIndex(), bot.getSide(),
                                   own.areaMin, own.areaMax);
    return true;
  }

  void listTargets(Bot& bot, std::vector<FireTargetView>& out) override {
    for (const auto* list : {&bot.getEnemyInfos(), &bot.getNeutralInfos()}) {
      for (const SensedInfo* record : *list) {
        if (!record) continue;
        const AIObjectInformation* information = resolveAIObject(record->handle);
        if (!information) continue;
        out.push_back(describeTarget(bot, *record, *information));
      }
    }
  }

  bool resolves(AIObjectHandle handle) override { return resolveAIObject(handle) != nullptr; }

  bool withinRotationLimits(Bot& bot, const FireTargetView& target) override {
    // The mount's limits as the aiming conditions read them, from its eye.
    tes2::Mat4 frame;
    tes2::Vec3 minimum, maximum;
    if (!bot.getGunLimits(bot.getEquipment(), frame, minimum, maximum)) return true;
    const tes2::Vec3 direction = aimPointOf(bot, target) - frame.row(3);
    return isDirectionWithinLimits(frame, minimum, maximum, direction, true, true);
  }

  bool isLineOfSightClear(Bot& bot, const FireTargetView& target) override {
    // The line ends inside the target and starts where the bot's soldier
    // sits: neither body blocks it, only what stands between. The shooter's
    // own object is ignored as well.
    IAIWorld* world = IAIWorld::instance();
    if (!world) return true;
    const tes2::Vec3 eye = bot.getViewTransform().row(3);
    AIObjectList ignore;
    for (AIObjectHandle handle : {bot.getEquipment(), target.handle})
      if (const AIObjectInformation* information = resolveAIObject(handle); information && information->getAIObject())
        ignore.push_back(information->getAIObject());
    if (AIObjectAdapter* soldier = bot.getPlayerLink().getAIComponentViaLink()) ignore.push_back(soldier);
    return !world->isLineBlocked(eye, aimPointOf(bot, target), &ignore, false, nullptr, true);
  }

  std::array<float, 3> radioLevels(Bot& bot) override {
    AIRadio* radio = AIRadio::instance();
    if (!radio || bot.getIndex() < 0) return {0.0f, 0.0f, 0.0f};
    const uint32_t row = uint32_t(bot.getIndex());
    return {radio->getMessageLevel(RMLocalFire, row), radio->getMessageLevel(RMLocalCoverMe, row),
            radio->getMessageLevel(RMLocalHoldFire, row)};
  }

  float engagementThreshold(Bot& bot) override { return float(bot.getScoreFloor()); }

  float targetValue(int32_t type) override {
    IAISettings* settings = IAISettings::instance();
    return settings ? settings->getCombatStrengthWeight(type) : 0.0f;
  }

  FireOrderView order(Bot& bot, int32_t behaviourId) override { return scriptOrderOf<FireOrderView>(bot, behaviourId); }

  void addUtility(Bot& bot, float value) override { bot.addUtility(value); }
  void setTargetObject(Bot& bot, AIObjectHandle target) override { bot.setTarget(target); }

  // The enemy units around the bot that the bot's side counts as manned.
  void listNear(Bot& bot, float radius, std::vector<FireTargetView>& out) override {
    IAIWorld* world = IAIWorld::instance();
    if (!world) return;
    m_near.clear();
    world->findInformationAroundBot(m_near, radius, bot, true, nullptr);
    for (AIObjectHandle handle : m_near) {
      const AIObjectInformation* information = resolveAIObject(handle);
      if (!information || information->getSide() == bot.getSide() || !isAnyOccupantMatching(handle, bot.getSide()))
        continue;
      SensedInfo unknown;
      unknown.handle = handle;
      unknown.worldPoint = information->getPosition();
      out.push_back(describeTarget(bot, unknown, *information));
    }
  }

  bool isPositionFree(Bot& /*bot*/, int32_t searchType, const tes2::Vec2& point) override {
    IAIPathfinding* pathfinding = getAIPathfinding();
    return !pathfinding || searchType < 0 || pathfinding->isPassable(searchType, point);
  }

  bool withinYawLimits(Bot& bot, const FireOwnView& shooter, const FireTargetView& target,
                       const AIWeaponData* weapon) override {
    tes2::Mat4 frame;
    tes2::Vec3 minimum, maximum;
    if (!bot.getGunLimits(shooter.handle, frame, minimum, maximum)) return true;
    tes2::Vec3 to = target.position;
    const SensedInfo* record = weapon ? bot.findSensedInfo(target.handle) : nullptr;
    if (const AIObjectInformation* information = record ? resolveAIObject(target.handle) : nullptr)
      to = information->getTransform().transformPoint(record->localPoint);
    const tes2::Vec3 from = weapon ? weapon->getPosition() : frame.row(3);
    return isDirectionWithinLimits(frame, minimum, maximum, to - from, true, false);
  }

  // The vehicle's first seat as the bot's side knows it, occupied, with unit
  // and armament parts; the vehicle carries it.
  bool describeSeat(Bot& bot, FireOwnView& seat) override {
    const AIObjectInformation* vehicle = resolveAIObject(bot.getEquipment());
    AIObjectAdapter* adapter = vehicle ? vehicle->getAIObject() : nullptr;
    if (!adapter) return false;
    int32_t cursor = 0;
    AIObjectAdapter* first = adapter->firstSecondary(cursor);
    const AIObjectHandle handle = first ? first->getInformationHandle(bot.getSide()) : c_noAIObjectHandle;
    const AIObjectInformation* information = resolveAIObject(handle);
    auto* armament = partOf<ArmamentInformationPart>(information, 4);
    if (!armament || !information->getPart(3)) return false;
    const auto* unit = unitObjectPartOf(first->getPart(AITemplate::c_unit));
    if (!unit || !unit->getControlLinkFlag()) return false;
    seat.handle = handle;
    seat.side = bot.getSide();
    seat.position = information->getPosition();
    seat.air = information->hasType(ITAir);
    seat.naval = information->hasType(ITNaval);
    seat.weapons = armament->getWeapons();
    seat.antiAircraft = armament->hasArmamentFlag();
    seat.strength = fireBattleStrengths(information);
    if (const auto* health = partOf<PhysicalInformationPart>(information, 0)) seat.strengthType = health->getStrengthType();
    const auto* mobile = partOf<MobileInformationPart>(vehicle, 2);
    seat.mobile = mobile != nullptr;
    if (mobile) seat.velocity = mobile->getVelocity();
    if (const auto* plugIn = plugInOf<AIMobilePlugIn>(vehicle, AITemplate::c_mobile)) {
      seat.maxSpeed = plugIn->maxSpeed;
      seat.searchType = plugIn->vehicleNumber;
    }
    return true;
  }

 private:
  InformationList m_near;

  // The point of the target the bot sensed, where the target now stands; its
  // position when the bot keeps no record of it.
  static tes2::Vec3 aimPointOf(Bot& bot, const FireTargetView& target) {
    const SensedInfo* record = bot.findSensedInfo(target.handle);
    const AIObjectInformation* information = record ? resolveAIObject(target.handle) : nullptr;
    return information ? information->getTransform().transformPoint(record->localPoint) : target.position;
  }

  FireTargetView describeTarget(Bot& bot, const SensedInfo& record, const AIObjectInformation& information) {
    FireTargetView view;
    view.handle = record.handle;
    view.side = information.getSide();
    const auto* health = partOf<PhysicalInformationPart>(&information, 0);
    view.hasHealth = health != nullptr;
    if (health) {
      view.health = health->getRatio();
      view.strengthType = health->getStrengthType();
    }
    view.excluded = isExcludedTarget(information);
    view.air = information.hasType(ITAir);
    view.targetTemperature = information.hasType(ITTargetTemperature);
    view.temperature = information.getBasicTemperature();
    const auto* mobile = partOf<MobileInformationPart>(&information, 2);
    view.mobile = mobile != nullptr;
    view.position = mobile ? mobile->getCurrentPosition() : record.worldPoint;
    if (mobile) view.velocity = mobile->getVelocity();
    if (const auto* plugIn = plugInOf<AIMobilePlugIn>(&information, AITemplate::c_mobile))
      view.maxSpeed = plugIn->maxSpeed;
    if (information.isUnit() && isAnyOccupantMatching(record.handle, bot.getSide()))
      walkCrew(record.handle, information, bot.getSide(), view.crew);
    view.remembered = record.lost;
    view.lastSensedTime = record.lostTime;
    for (size_t w = 0; w < 8; ++w) {
      view.sent[w] = record.firedDamage[w];
      view.hit[w] = record.confirmedDamage[w];
    }
    view.fireStateSet = record.fireStateSet;
    view.fireValue = record.fireValue;
    view.heardTime = lastHeardTime(bot, record.handle, view.heard);
    return view;
  }
};

}  // namespace

bool assignedAreaRect(const SAI* sai, int32_t botIndex, int32_t side, tes2::Vec2& min, tes2::Vec2& max) {
  StrategicArea* area = sai ? getStrategicAreaManager().getArea(sai->getBotOrderArea(botIndex)) : nullptr;
  if (!area) return false;
  // From the stored corner to its mirror through the area's point.
  const tes2::Vec2 corner{area->topLeftCorner.x, area->topLeftCorner.y};
  const tes2::Pos2& point = area->getPosition(side);
  const tes2::Vec2 other{2.0f * point.x - corner.x, 2.0f * point.y - corner.y};
  min = {std::min(corner.x, other.x), std::min(corner.y, other.y)};
  max = {std::max(corner.x, other.x), std::max(corner.y, other.y)};
  return true;
}

IFireScene& programFireScene() {
  static ProgramFireScene s_scene;
  return s_scene;
}

}  // namespace orka::ks::ai
