// The program's take-cover scene: the bot's memories, the AI objects around
// it, its search map and its side's strategic areas.
#include <algorithm>
#include <cmath>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/perception/DangerNote.h"
#include "ai/bot/fire/FireGeneratorBase.h"
#include "ai/bot/scenes/FireSceneReads.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/MapPlane.h"
#include "ai/bot/bots/MoraleAdmin.h"
#include "ai/bot/navigation/PathfindingApproachGrid.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/behaviour/TakeCover.h"

namespace orka::ks::ai {

namespace {

// A face tipped further than this from upright offers nothing to hide behind.
constexpr float c_uprightFace = 0.1f;

CoverStrengths strengthsOf(const AIObjectInformation* information) {
  const auto* unit = partOf<UnitInformationPart>(information, 3);
  return unit ? unit->getBattleStrengths() : CoverStrengths{};
}

void boxOf(const AIObjectInformation& information, tes2::Vec3& boxMin, tes2::Vec3& boxMax) {
  const auto* health = partOf<PhysicalInformationPart>(&information, 0);
  if (!health) return;
  const tes2::BoundingBox box = health->getGeometryBox();
  boxMin = box.min;
  boxMax = box.max;
}

// The cover plug-in's faces in the world, each facing along the ground.
void coverPolygonsOf(AIObjectAdapter& adapter, const tes2::Mat4& transform, CoverObjectView& out) {
  AITemplate* aiTemplate = adapter.getAITemplate();
  auto* plugIn = aiTemplate ? dynamic_cast<AICoverPlugIn*>(aiTemplate->getPlugIn(AITemplate::c_cover)) : nullptr;
  if (!plugIn) return;
  plugIn->prepare(adapter);
  out.coverValue = plugIn->coverValue;
  for (const AICoverPlugIn::Face& face : plugIn->faces) {
    const tes2::Vec3 normal = transform.rotateVector(face.normal);
    const float flat = std::hypot(normal.x, normal.z);
    if (flat < c_uprightFace) continue;
    InfantryCoverPolygon polygon;
    polygon.reference = transform.transformPoint(face.centroid);
    polygon.normal = {normal.x / flat, 0.0f, normal.z / flat};
    polygon.positiveExtent = face.positiveExtent;
    polygon.negativeExtent = face.negativeExtent;
    out.polygons.push_back(polygon);
  }
}

// The box's eight corners in the world, on the map plane.
void worldRect(const tes2::Mat4& transform, const tes2::Vec3& boxMin, const tes2::Vec3& boxMax, tes2::Vec2& rectMin,
               tes2::Vec2& rectMax) {
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    const tes2::Vec3 local{(corner & 1) ? boxMax.x : boxMin.x, (corner & 2) ? boxMax.y : boxMin.y,
                           (corner & 4) ? boxMax.z : boxMin.z};
    const tes2::Vec3 p = transform.transformPoint(local);
    if (first) {
      rectMin = rectMax = {p.x, p.z};
      first = false;
      continue;
    }
    rectMin = {std::min(rectMin.x, p.x), std::min(rectMin.y, p.z)};
    rectMax = {std::max(rectMax.x, p.x), std::max(rectMax.y, p.z)};
  }
}

AIObjectHandle carrierOf(const AIObjectInformation& information) {
  const auto* mobile = partOf<MobileInformationPart>(&information, 2);
  return mobile ? mobile->getCarrierHandle() : c_noAIObjectHandle;
}

const AIObjectAdapter* adapterOf(AIObjectHandle handle) {
  const AIObjectInformation* information = resolveAIObject(handle);
  return information ? information->getAIObject() : nullptr;
}

class ProgramTakeCoverScene final : public ITakeCoverScene {
 public:
  float now() override { return AIClock::nowOrZero(); }

  bool describeOwn(Bot& bot, CoverOwnView& own) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    if (!information) return false;
    own.handle = bot.getEquipment();
    own.adapter = information->getAIObject();
    own.side = bot.getSide();
    own.position = information->getPosition();
    const tes2::Mat4 transform = information->getTransform();
    own.forward = transform.row(2);
    own.horizontalForward = {own.forward.x, own.forward.z};
    if (const auto* health = partOf<PhysicalInformationPart>(information, 0))
      own.strengthType = health->getStrengthType();
    boxOf(*information, own.boxMin, own.boxMax);
    own.hasMovement = partOf<MobileInformationPart>(information, 2) != nullptr;
    own.hasControl = information->getPart(5) != nullptr;
    const AIObjectHandle carrier = carrierOf(*information);
    if (const AIObjectAdapter* vehicle = adapterOf(carrier)) {
      own.vehicle = carrier;
      own.vehicleAdapter = vehicle;
    }
    if (const auto* mobile = plugInOf<AIMobilePlugIn>(information, AITemplate::c_mobile)) {
      own.searchType = mobile->vehicleNumber;
      own.maxSpeed = mobile->maxSpeed;
      own.coverSearchRadius = mobile->coverSearchRadius;
      own.turnRadius = mobile->turnRadius;
    }
    const FireControlMasks masks =
        fireControlMasks(plugInOf<AIControlInfoPlugInBase>(information, AITemplate::c_controlInfo));
    own.driveMask = masks.drive;
    own.aimMask = masks.aim;
    own.vehicleFlag = bot.getStateValue() != 0.0f;
    return true;
  }

  void dangerMemory(Bot& bot, std::vector<const DangerNote*>& out) override {
    for (const Bot::PendingNote& note : bot.getPendingNotes())
      if (note.first) out.push_back(note.first);
  }

  void knownObjects(Bot& bot, std::vector<CoverKnownEntry>& out) override {
    for (const auto* list : {&bot.getEnemyInfos(), &bot.getNeutralInfos()})
      for (const SensedInfo* record : *list)
        if (record) out.push_back({record->handle, record->lost, record->lostTime});
  }

  // The bot keeps one memory of the objects it knows; the remembered enemies
  // are its records of them that are out of sight now.
  void enemyMemory(Bot& bot, std::vector<AIObjectHandle>& out) override {
    for (const SensedInfo* record : bot.getEnemyInfos())
      if (record && record->lost) out.push_back(record->handle);
  }

  bool describe(Bot& bot, AIObjectHandle handle, CoverObjectView& out) override {
    const AIObjectInformation* information = resolveAIObject(handle);
    if (!information) return false;
    AIObjectAdapter* adapter = information->getAIObject();
    out.handle = handle;
    out.adapter = adapter;
    out.side = information->getSide();
    out.position = information->getPosition();
    out.hasUnit = information->isUnit();
    out.strength = strengthsOf(information);
    out.unitType = information->hasType(ITUnit);
    out.airType = information->hasType(ITAir);
    const AIObjectHandle carrier = carrierOf(*information);
    if (const AIObjectAdapter* vehicle = adapterOf(carrier)) {
      out.vehicle = carrier;
      out.vehicleAdapter = vehicle;
    }
    if (auto* armament = partOf<ArmamentInformationPart>(information, 4)) {
      const AIWeaponData* weapon = armament->getWeapon(armament->getCurrentWeaponIndex());
      if (weapon) out.weaponRange = weapon->getTemplate().maxRange;
    }
    out.confidence = information->getCertainty(now());
    out.occupantMatching = isAnyOccupantMatching(handle, bot.getSide());
    if (adapter) {
      if (const auto* unit = unitObjectPartOf(adapter->getPart(AITemplate::c_unit)))
        out.ownerControlled = unit->getControlLinkFlag();
      int32_t cursor = 0;
      for (AIObjectAdapter* occupant = adapter->firstSecondary(cursor); occupant;
           occupant = adapter->nextSecondary(cursor)) {
        const AIObjectHandle known = occupant->getInformationHandle(bot.getSide());
        const AIObjectInformation* member = resolveAIObject(known);
        if (!member) break;
        out.occupants.push_back({known, member->isUnit(), strengthsOf(member)});
      }
      out.radius = adapter->getRadius();
    }
    out.hasHealth = partOf<PhysicalInformationPart>(information, 0) != nullptr;
    out.hasPart1 = information->getPart(1) != nullptr;
    out.coverParts = (information->getPartMask() & 3u) == 3u && out.hasHealth && out.hasPart1;
    boxOf(*information, out.boxMin, out.boxMax);
    const tes2::Mat4 transform = information->getTransform();
    worldRect(transform, out.boxMin, out.boxMax, out.rectMin, out.rectMax);
    if (adapter) coverPolygonsOf(*adapter, transform, out);
    return true;
  }

  void coverCandidates(Bot& bot, const CoverOwnView& /*own*/, std::vector<AIObjectHandle>& out) override {
    if (IAIWorld* world = IAIWorld::instance()) world->findCoverNearBot(bot, out);
  }

  bool findFreePositionOnLine(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                              tes2::Vec2& found) override {
    return gridFirstFree(bot, searchType, from, to, found);
  }

  bool walkToBlocked(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                     tes2::Vec2& last) override {
    return gridWalkToBlocked(bot, searchType, from, to, last);
  }

  bool isPositionFree(Bot& bot, int32_t searchType, const tes2::Vec2& point) override {
    return gridIsFree(bot, searchType, point);
  }

  float terrainHeight(float x, float z) override {
    IAIWorld* world = IAIWorld::instance();
    return world ? world->getHeight(x, z) : 0.0f;
  }

  tes2::Vec2 worldSize() override {
    IAISettings* settings = IAISettings::instance();
    return settings ? tes2::Vec2{settings->getWorldSizeX(), settings->getWorldSizeZ()} : tes2::Vec2{};
  }

  bool isLineBlocked(Bot& /*bot*/, const tes2::Vec3& from, const tes2::Vec3& to, const AIObjectAdapter* ignoreA,
                     const AIObjectAdapter* ignoreB, bool /*vehicleFlag*/) override {
    IAIWorld* world = IAIWorld::instance();
    if (!world) return false;
    AIObjectList ignore;
    for (const AIObjectAdapter* adapter : {ignoreA, ignoreB})
      if (adapter) ignore.push_back(const_cast<AIObjectAdapter*>(adapter));
    return world->isLineBlocked(from, to, &ignore, false, nullptr, false);
  }

  float radioLevel(Bot& bot, int32_t message) override {
    AIRadio* radio = AIRadio::instance();
    if (!radio || bot.getIndex() < 0) return 0.0f;
    return radio->getMessageLevel(RadioMessage(message), uint32_t(bot.getIndex()));
  }

  CoverOrderView order(Bot& bot, int32_t behaviourId) override {
    return scriptOrderOf<CoverOrderView>(bot, behaviourId);
  }

  bool isOrderTarget(Bot& bot, AIObjectHandle handle, int32_t behaviourId) override {
    const CoverOrderView view = order(bot, behaviourId);
    return view.active && std::find(view.targets.begin(), view.targets.end(), handle) != view.targets.end();
  }

  bool saiEnabled() override {
    AIMain* main = getAIMain();
    return main && main->isSAIEnabled();
  }

  bool areaPoint(Bot& bot, tes2::Vec2& out) override {
    StrategicArea* area = keptArea(bot);
    if (!area) return false;
    const StatusMap::Status status = area->getStatus(bot.getSide());
    if (status != StatusMap::Hostile && status != StatusMap::Neutral) return false;
    const tes2::Pos2& point = area->getPosition(bot.getSide());
    out = {point.x, point.y};
    return true;
  }

  bool assignedAreaRect(Bot& bot, tes2::Vec2& min, tes2::Vec2& max) override {
    AIMain* main = getAIMain();
    return ai::assignedAreaRect(main ? main->getSAI(bot.getSide()) : nullptr, bot.getIndex(), bot.getSide(), min, max);
  }

  bool randomPointOnObject(AIObjectHandle handle, tes2::Vec3& out) override {
    IAIWorld* world = IAIWorld::instance();
    const AIObjectInformation* information = resolveAIObject(handle);
    AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
    if (!world || !adapter) return false;
    tes2::Vec3 local;
    world->randomPointOnObject(out, local, *adapter);
    return true;
  }

  uint32_t nextRandom() override { return uint32_t(aiRandom().next()); }

 private:
  // The area the side's strategic AI keeps the bot in.
  StrategicArea* keptArea(Bot& bot) {
    AIMain* main = getAIMain();
    SAI* sai = main ? main->getSAI(bot.getSide()) : nullptr;
    return sai ? getStrategicAreaManager().getArea(sai->getBotCurrentArea(bot.getIndex())) : nullptr;
  }
};

}  // namespace

ITakeCoverScene& programTakeCoverScene() {
  static ProgramTakeCoverScene s_scene;
  return s_scene;
}

}  // namespace orka::ks::ai
