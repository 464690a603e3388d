// The program's answers to the change parts: the AI objects through the
// handle table, the bot and its player, the AI world's ground and searches,
// the strategic AI and the pathfinding maps.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/strategy/LandingZone.h"
#include "ai/bot/world/MapPlane.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/vehicles/VehicleChange.h"
#include "engine/world/IPlayerControlObject.h"

namespace orka::ks::ai {

namespace {

AIObjectAdapter* adapterOf(AIObjectHandle handle) {
  AIObjectInformation* information = resolveAIObject(handle);
  return information ? information->getAIObject() : nullptr;
}

template <class Part>
Part* objectPart(AIObjectAdapter* adapter, int index) {
  return adapter ? dynamic_cast<Part*>(adapter->getPart(index)) : nullptr;
}

template <class PlugIn>
const PlugIn* plugIn(AIObjectAdapter* adapter, int kind) {
  const AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  return aiTemplate ? dynamic_cast<const PlugIn*>(aiTemplate->getPlugIn(kind)) : nullptr;
}

SAI* saiOf(const Bot& bot) {
  AIMain* aiMain = getAIMain();
  return aiMain ? aiMain->getSAI(bot.getSide()) : nullptr;
}

// The team of the vehicle's control object as the game keeps it (cleared
// when its crew leaves, unless its template or spawner keeps it).
int32_t seatedTeamOf(AIObjectAdapter* adapter) {
  tes2::world::IObject* place = adapter ? adapter->getWorldObject() : nullptr;
  while (place && !tes2::queryAs<tes2::world::IPlayerControlObject>(place, tes2::world::IID_IPlayerControlObject))
    place = place->getParent();
  auto* control = place ? tes2::queryAs<tes2::world::IPlayerControlObject>(place, tes2::world::IID_IPlayerControlObject)
                        : nullptr;
  return control ? control->getTeam() : 0;
}

class ProgramChangeWorld final : public IChangeWorld {
 public:
  bool describe(AIObjectHandle handle, int32_t side, ChangeObject& out) override {
    if (handle == c_noAIObjectHandle) return false;
    AIObjectInformation* information = resolveAIObject(handle);
    if (!information) return false;
    AIObjectAdapter* adapter = information->getAIObject();
    out = ChangeObject{};
    out.position = information->getPosition();
    out.transform = information->getTransform();
    out.side = information->getSide();
    out.types = information->getTypes();
    out.baseTemperature = information->getBasicTemperature();
    out.isRoot = !adapter || adapter->isPrimary();
    if (auto* physical = physicalPartOf(information->getPart(0))) {
      out.hasHealth = true;
      out.health = std::clamp(physical->getHitPointRatio(), 0.0f, 1.0f);
      out.combatType = physical->getStrengthType();
      const tes2::BoundingBox box = physical->getGeometryBox();
      out.boxExtents = box.max - box.min;
    }
    if (auto* mobile = mobilePartOf(information->getPart(2))) {
      out.movable = true;
      out.speed = mobile->getSpeed();
    }
    if (auto* unit = dynamic_cast<UnitInformationPart*>(information->getPart(3))) {
      out.hasUnit = true;
      const auto& strengths = unit->getBattleStrengths();
      std::copy(strengths.begin(), strengths.end(), out.strength.begin());
    }
    if (auto* armament = armamentPartOf(information->getPart(4))) {
      out.hasArmament = true;
      for (AIWeaponData* weapon : armament->getWeapons())
        if (weapon) out.maxRange = std::max(out.maxRange, weapon->getTemplate().maxRange);
    }
    if (const auto* mobile = plugIn<AIMobilePlugIn>(adapter, AITemplate::c_mobile)) {
      out.vehicleNumber = mobile->vehicleNumber;
      out.maxSpeed = mobile->maxSpeed;
    }
    if (auto* mobilePart = objectPart<MobileObjectPart>(adapter, AITemplate::c_mobile))
      out.engineHeat = mobilePart->getEngineHeat();
    if (const auto* unit = plugIn<AIUnitPlugIn>(adapter, AITemplate::c_unit)) {
      out.noPathfinding = unit->noPathfindingToObject;
      out.exposedSoldier = unit->hasExposedSoldier;
      out.entryInput = unit->selectKey;
    }
    if (auto* unitPart = objectPart<UnitObjectPart>(adapter, AITemplate::c_unit)) out.unitTime = unitPart->lastExitTime;
    if (const auto* control = plugIn<AIControlInfoPlugInBase>(adapter, AITemplate::c_controlInfo))
      out.driveMask = control->driveControls();
    out.seatedTeam = seatedTeamOf(adapter);
    return true;
  }

  AIObjectHandle rootOf(AIObjectHandle handle, int32_t side) override {
    AIObjectAdapter* adapter = adapterOf(handle);
    if (!adapter) return c_noAIObjectHandle;
    if (adapter->isPrimary()) return handle;
    AIObjectAdapter* primary = adapter->getPrimary();
    return primary ? primary->getInformationHandle(side) : c_noAIObjectHandle;
  }

  void linkedObjects(AIObjectHandle root, int32_t side, std::vector<AIObjectHandle>& out) override {
    out.clear();
    AIObjectAdapter* adapter = adapterOf(root);
    if (!adapter) return;
    int32_t cursor = 0;
    for (AIObjectAdapter* secondary = adapter->firstSecondary(cursor); secondary;
         secondary = adapter->nextSecondary(cursor)) {
      const AIObjectHandle handle = secondary->getInformationHandle(side);
      if (handle != c_noAIObjectHandle) out.push_back(handle);
    }
  }

  bool isOccupied(AIObjectHandle handle) override {
    auto* unit = objectPart<UnitObjectPart>(adapterOf(handle), AITemplate::c_unit);
    return unit && unit->getControlLinkFlag();
  }

  int32_t occupantSide(AIObjectHandle handle) override {
    AIObjectAdapter* adapter = adapterOf(handle);
    return adapter ? adapter->getSide() : 0;
  }

  bool isAnyOccupantMatching(AIObjectHandle handle, int32_t side) override {
    return ai::isAnyOccupantMatching(handle, side);
  }

  bool isWithinRotationLimits(AIObjectHandle handle, const tes2::Vec3& direction) override {
    auto* control = objectPart<ControlInfoObjectPart>(adapterOf(handle), AITemplate::c_controlInfo);
    return control && control->isDirectionWithinRotationLimits(direction);
  }

  bool isControllerIdle(AIObjectHandle handle) override {
    AIObjectAdapter* adapter = adapterOf(handle);
    return adapter && adapter->isControllerIdle(1);
  }

  // Holds the craft the bot gets out of where it landed while a bot below
  // full detail places it; the LOD manager starts it again once none does,
  // and the rest its driver's exit puts its physics to keeps it from
  // drifting off.
  void stopController(AIObjectHandle handle, int32_t side) override {
    if (AIObjectAdapter* adapter = adapterOf(handle)) adapter->stopControllerIfType(side);
  }

  AIObjectHandle controlledObject(Bot& bot) override { return bot.getEquipment(); }

  AIObjectHandle soldierOf(Bot& bot) override {
    AIObjectAdapter* soldier = bot.getPlayerLink().getAIComponentViaLink();
    return soldier ? soldier->getInformationHandle(bot.getSide()) : c_noAIObjectHandle;
  }

  float moveLevel(Bot& bot) override { return bot.getMoveLevel(); }
  float utilityLevel(Bot& bot) override { return bot.getUtilityLevel(); }

  // The last vehicle is noted here when the bot is seen in another object.
  AIObjectHandle lastVehicle(Bot& bot) override { return noteVehicle(bot).last; }
  double lastVehicleTime(Bot& bot) override { return noteVehicle(bot).lastTime; }
  void clearLastVehicle(Bot& bot) override { recordOf(bot).last = c_noAIObjectHandle; }
  double takeOverTime(Bot& bot) override { return bot.getEquipmentChangeTime(); }

  float orderWeight(Bot& bot, int32_t behaviourId) override {
    const BehaviourOrder* order = bot.getBehaviourOrder();
    if (!order || order->behaviourId != behaviourId || !bot.getScriptTargets().empty()) return 1.0f;
    return behaviourId >= 0 && size_t(behaviourId) < order->weights.size() ? order->weights[size_t(behaviourId)]
                                                                            : 1.0f;
  }

  // The state value that holds a bot in its seat is one the bot starts with
  // at 0 and nothing sets, so staying is never forced by it. Read as the
  // value the fire parts read (the one the level table bands, 0.5 from the
  // start and never 0), it held every driver out of a fight in his seat: the
  // stay plan waits with the controls let go, above the move, and a jeep sent
  // to the shed's doorway stopped and wandered for five minutes, where it
  // drives there in under one.
  bool hasStateValue(Bot&) override { return false; }

  float radioLevel(Bot& bot, RadioMessage message) override {
    AIRadio* radio = AIRadio::instance();
    return radio && bot.getIndex() >= 0 ? radio->getMessageLevel(message, uint32_t(bot.getIndex())) : 0.0f;
  }

  void knownObjects(Bot& bot, std::vector<AIObjectHandle>& out) override {
    out.clear();
    for (const auto* list : {&bot.getEnemyInfos(), &bot.getNeutralInfos()})
      for (const SensedInfo* info : *list)
        if (info) out.push_back(info->handle);
  }

  void nearbyObjects(Bot& bot, std::vector<AIObjectHandle>& out) override {
    out.clear();
    bot.collectNearbyObjects(out);
  }

  int32_t assignedArea(Bot& bot) override {
    SAI* sai = saiOf(bot);
    return sai ? sai->getBotOrderArea(bot.getIndex()) : -1;
  }

  Bot* driverOf(AIObjectHandle handle) override {
    IBotManager* bots = IBotManager::instance();
    AIObjectAdapter* adapter = adapterOf(handle);
    return bots && adapter ? bots->botForObject(adapter) : nullptr;
  }

  void appendBot(Bot& bot) override {
    if (SAI* sai = saiOf(bot)) sai->queueTeleport(bot.getIndex());
  }

  double now() override {
    AIClock* clock = AIClock::instance();
    return clock ? clock->now() : 0.0;
  }

  void enemyTables(Bot& bot, CombatTable& a, CombatTable& b) override {
    a.fill(0.0f);
    b.fill(0.0f);
    SAI* sai = saiOf(bot);
    if (!sai) return;
    const float* strengths = sai->getEnemyStrengths(bot.getIndex(), 0);
    const float* counts = sai->getEnemyCounts(bot.getIndex(), 0);
    for (int t = 0; t < c_combatTypeCount; ++t) {
      if (strengths) a[size_t(t)] = strengths[t];
      if (counts) b[size_t(t)] = counts[t];
    }
  }

  tes2::Vec3 terrainNormal(float x, float z) override {
    tes2::Vec3 normal{0.0f, 1.0f, 0.0f};
    if (IAIWorld* world = IAIWorld::instance()) world->getNormal(x, z, normal);
    return normal;
  }
  float terrainHeight(float x, float z) override {
    IAIWorld* world = IAIWorld::instance();
    return world ? world->getHeight(x, z) : 0.0f;
  }
  float waterLevel(float x, float z) override {
    IAIWorld* world = IAIWorld::instance();
    return world ? world->getWaterLevel(x, z) : -1.0e30f;
  }

  float candidates(Bot& bot, const tes2::Vec3& position, std::vector<AIObjectHandle>& out) override {
    out.clear();
    IAIWorld* world = IAIWorld::instance();
    return world ? world->findUnitsNearBot(out, position, bot) : 0.0f;
  }

  int32_t countInVolume(const tes2::Mat4& frame, const tes2::Vec3& minimum, const tes2::Vec3& maximum, int32_t side,
                        AIObjectHandle excluded) override {
    IAIWorld* world = IAIWorld::instance();
    if (!world) return 0;
    // The circle around the box, then each object tested in the box's frame.
    const tes2::Vec3 origin = frame.row(3);
    const tes2::Vec3 axes[3] = {frame.row(0), frame.row(1), frame.row(2)};
    const tes2::Vec3 centreLocal = (minimum + maximum) * 0.5f;
    const tes2::Vec3 half = (maximum - minimum) * 0.5f;
    const tes2::Vec3 centre = origin + axes[0] * centreLocal.x + axes[1] * centreLocal.y + axes[2] * centreLocal.z;
    InformationList found;
    world->findInformationInCircle(found, centre, std::sqrt(tes2::dot(half, half)), side, false, nullptr);
    int32_t count = 0;
    for (AIObjectHandle handle : found) {
      if (handle == excluded) continue;
      AIObjectInformation* information = resolveAIObject(handle);
      if (!information || !information->hasType(ITMobile) || information->hasType(ITSoldier) ||
          information->hasType(ITNaval))
        continue;
      const tes2::Vec3 d = information->getPosition() - origin;
      const float local[3] = {tes2::dot(d, axes[0]), tes2::dot(d, axes[1]), tes2::dot(d, axes[2])};
      if (local[0] >= minimum.x && local[0] <= maximum.x && local[1] >= minimum.y && local[1] <= maximum.y &&
          local[2] >= minimum.z && local[2] <= maximum.z)
        ++count;
    }
    return count;
  }

  bool anyObjectNear(Bot& bot, float range) override {
    IAIWorld* world = IAIWorld::instance();
    if (!world) return false;
    InformationList found;
    world->findEnemyUnitsNearBot(found, bot, range);
    return !found.empty();
  }

  void neighbourDirections(Bot& bot, int32_t side, std::vector<tes2::Vec2>& out) override {
    out.clear();
    StrategicArea* area = getStrategicAreaManager().getArea(assignedArea(bot));
    if (!area) return;
    const tes2::Pos2 from = area->getOrderPosition(-1, side);
    for (StrategicArea* neighbour : area->neighbours) {
      if (!neighbour || neighbour->getStatus(side) == StatusMap::Status(0)) continue;
      const tes2::Pos2 to = neighbour->getOrderPosition(-1, side);
      out.push_back({to.x - from.x, to.y - from.y});
    }
  }

  bool isInLandingZone(const tes2::Vec3& position) override { return getLandingZoneManager().isAtAnyBeach(position); }

  bool isPositionFree(int32_t searchType, const tes2::Vec3& position) override {
    IAIPathfinding* pathfinding = getAIPathfinding();
    if (!pathfinding || searchType < 0) return true;
    return pathfinding->isPassable(searchType, {position.x, position.z});
  }

  bool findFreePositionOnLine(int32_t searchType, const tes2::Vec3& from, const tes2::Vec3& to,
                              tes2::Vec3& out) override {
    // Steps of a metre from the start towards the end.
    const tes2::Vec3 d = to - from;
    const float length = std::sqrt(tes2::dot(d, d));
    const int steps = std::max(1, int(std::ceil(length)));
    for (int i = 0; i <= steps; ++i) {
      const tes2::Vec3 p = from + d * (float(i) / float(steps));
      if (isPositionFree(searchType, p)) {
        out = p;
        return true;
      }
    }
    return false;
  }

  void placeSoldier(AIObjectHandle soldier, const tes2::Vec3& position) override {
    if (auto* mobile = objectPart<MobileObjectPart>(adapterOf(soldier), AITemplate::c_mobile))
      mobile->setLastValidPosition(position);
  }

 private:
  struct Record {
    AIObjectHandle seen = c_noAIObjectHandle;
    AIObjectHandle last = c_noAIObjectHandle;
    double lastTime = -1.0e9;
  };
  Record& recordOf(const Bot& bot) { return m_records[bot.getIndex()]; }
  // The object the bot controlled before becomes its last vehicle when it changes.
  Record& noteVehicle(Bot& bot) {
    Record& record = recordOf(bot);
    const AIObjectHandle now = bot.getEquipment();
    if (now == record.seen) return record;
    if (record.seen != c_noAIObjectHandle) {
      record.last = record.seen;
      record.lastTime = this->now();
    }
    record.seen = now;
    return record;
  }

  std::unordered_map<int32_t, Record> m_records;
};

}  // namespace

IChangeWorld& programChangeWorld() {
  static ProgramChangeWorld world;
  return world;
}

}  // namespace orka::ks::ai
