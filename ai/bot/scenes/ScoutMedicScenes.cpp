// The program's scout and medic scenes: the bot's object and its friends as
// the AI objects give them, its memories, the radio and the search maps.
#include "ai/bot/behaviour/ScoutMedicScenes.h"

#include <cmath>

#include "ai/actionplan/BAPAimConditions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotPerception.h"
#include "ai/bot/perception/DangerNote.h"
#include "ai/bot/fire/FireBehaviour.h"
#include "ai/bot/scenes/FireSceneReads.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/ObjectKindParts.h"

namespace orka::ks::ai {

namespace {

float scoutMedicRadioLevel(Bot& bot, int32_t message) {
  AIRadio* radio = AIRadio::instance();
  if (!radio || bot.getIndex() < 0) return 0.0f;
  return radio->getMessageLevel(RadioMessage(message), uint32_t(bot.getIndex()));
}

class ProgramMedicScene final : public IMedicScene {
 public:
  bool describeOwn(Bot& bot, MedicOwnView& own) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    if (!information) return false;
    own.handle = bot.getEquipment();
    own.side = bot.getSide();
    own.position = information->getPosition();
    own.air = information->hasType(ITAir);
    own.naval = information->hasType(ITNaval);
    own.waterDepth = waterDepthAt(own.position.x, own.position.z);
    own.unit = information->isUnit();
    own.mobile = information->getPart(2) != nullptr;
    own.searchType = -2;
    if (const auto* mobile = plugInOf<AIMobilePlugIn>(information, AITemplate::c_mobile)) {
      own.maxSpeed = mobile->maxSpeed;
      if (own.mobile) own.searchType = mobile->vehicleNumber;
    }
    own.masks = fireControlMasks(plugInOf<AIControlInfoPlugInBase>(information, AITemplate::c_controlInfo));
    if (auto* armament = partOf<ArmamentInformationPart>(information, 4)) own.weapons = armament->getWeapons();
    return true;
  }

  void listFriends(Bot& bot, const tes2::Vec3& position, std::vector<AIObjectHandle>& out) override {
    out.clear();
    IAIWorld* world = IAIWorld::instance();
    if (!world) return;
    InformationList found;
    world->findOwnUnitsNearPosition(found, position, bot);
    out.assign(found.begin(), found.end());
  }

  bool describe(Bot& /*bot*/, AIObjectHandle handle, MedicCandidateView& out) override {
    const AIObjectInformation* information = resolveAIObject(handle);
    if (!information) return false;
    out.handle = handle;
    out.side = information->getSide();
    const auto* health = partOf<PhysicalInformationPart>(information, 0);
    out.health = health != nullptr;
    if (health) {
      out.strengthType = health->getStrengthType();
      out.healthRatio = health->getRatio();
      out.radius = health->getRadius();
    }
    const tes2::Mat4 transform = information->getTransform();
    out.position = information->getPosition();
    out.up = transform.row(1);
    out.forward = transform.row(2);
    out.terrainNormal = {0.0f, 1.0f, 0.0f};
    if (IAIWorld* world = IAIWorld::instance()) world->getNormal(out.position.x, out.position.z, out.terrainNormal);
    out.temperature = information->getBasicTemperature();
    out.soldier = information->hasType(ITSoldier);
    if (const auto* unit = plugInOf<AIUnitPlugIn>(information, AITemplate::c_unit)) {
      out.alwaysTargetSoldier = unit->alwaysTargetSoldier;
      out.noPathfinding = unit->noPathfindingToObject;
    }
    AIObjectAdapter* adapter = information->getAIObject();
    const auto* unitPart = adapter ? unitObjectPartOf(adapter->getPart(AITemplate::c_unit)) : nullptr;
    out.occupied = unitPart && unitPart->getControlLinkFlag();
    return true;
  }

  bool sideOf(AIObjectHandle handle, int32_t& side) override {
    const AIObjectInformation* information = resolveAIObject(handle);
    if (!information) return false;
    side = information->getSide();
    return true;
  }

  float radioLevel(Bot& bot, int32_t message) override { return scoutMedicRadioLevel(bot, message); }

  bool isPositionFree(Bot& bot, int32_t searchType, const tes2::Vec2& point) override {
    return gridIsFree(bot, searchType, point);
  }

  bool findFreePositionOnLine(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                              tes2::Vec2& found) override {
    return gridFirstFree(bot, searchType, from, to, found);
  }

  FireOrderView order(Bot& bot, int32_t behaviourId) override { return scriptOrderOf<FireOrderView>(bot, behaviourId); }

  void refreshWeapons(Bot& bot) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    if (AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr) adapter->refreshParts();
  }
};

// The threat of an object towards each combat strength type: its unit part's
// battle strengths.
std::array<float, 6> scoutThreatOf(const AIObjectInformation& information) {
  const auto* unit = partOf<UnitInformationPart>(&information, 3);
  return unit ? unit->getBattleStrengths() : std::array<float, 6>{};
}

class ProgramScoutScene final : public IScoutScene {
 public:
  float now() override { return AIClock::nowOrZero(); }

  bool describeOwn(Bot& bot, ScoutOwnView& own) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    if (!information) return false;
    own.handle = bot.getEquipment();
    own.position = information->getPosition();
    const tes2::Mat4 transform = information->getTransform();
    own.up = transform.row(1);
    tes2::Mat4 vehicle = transform;
    if (const auto* unit = partOf<UnitInformationPart>(information, 3)) {
      if (const AIObjectInformation* seat = resolveAIObject(unit->getVehicleInformationHandle(bot.getSide())))
        vehicle = seat->getTransform();
    }
    own.vehicleUp = vehicle.row(1);
    own.vehicleRight = vehicle.row(0);
    if (const auto* health = partOf<PhysicalInformationPart>(information, 0)) own.strengthType = health->getStrengthType();
    const auto* mobile = plugInOf<AIMobilePlugIn>(information, AITemplate::c_mobile);
    own.turnable = information->getPart(2) && mobile && mobile->isTurnable;
    const auto* armament = partOf<ArmamentInformationPart>(information, 4);
    own.airCapable = information->hasType(ITAir) || (armament && armament->hasArmamentFlag());
    own.soldier = information->hasType(ITSoldier);
    const FireControlMasks masks =
        fireControlMasks(plugInOf<AIControlInfoPlugInBase>(information, AITemplate::c_controlInfo));
    own.driveMask = masks.drive;
    own.lookMask = masks.look;
    return true;
  }

  void listDangers(Bot& bot, std::vector<ScoutRecord>& out) override {
    for (const Bot::PendingNote& pending : bot.getPendingNotes()) {
      const DangerNote* note = pending.first;
      if (!note || !note->values) continue;
      ScoutRecord record;
      record.position = note->source;
      for (size_t k = 0; k < record.threat.size(); ++k) record.threat[k] = note->values[k];
      record.time = note->time;
      record.decay = note->decay;
      out.push_back(record);
    }
  }

  void listEnemies(Bot& bot, std::vector<ScoutRecord>& out) override {
    for (const SensedInfo* sensed : bot.getEnemyInfos()) {
      const AIObjectInformation* information = sensed ? resolveAIObject(sensed->handle) : nullptr;
      if (!information || !information->isUnit()) continue;
      ScoutRecord record;
      record.handle = sensed->handle;
      record.position = sensed->worldPoint;
      record.threat = scoutThreatOf(*information);
      record.seen = !sensed->lost;
      record.time = sensed->lostTime;
      record.air = information->hasType(ITAir);
      out.push_back(record);
    }
  }

  void listRemembered(Bot& bot, std::vector<ScoutRecord>& out) override {
    for (const auto* list : {&bot.getEnemyInfos(), &bot.getNeutralInfos()}) {
      for (const SensedInfo* sensed : *list) {
        if (!sensed || !sensed->lost) continue;
        const AIObjectInformation* information = resolveAIObject(sensed->handle);
        if (!information || !information->isUnit()) continue;
        ScoutRecord record;
        record.handle = sensed->handle;
        record.position = information->getPosition();
        record.threat = scoutThreatOf(*information);
        record.time = sensed->lostTime;
        record.air = information->hasType(ITAir);
        out.push_back(record);
      }
    }
  }

  // What the bot senses now, fresh; what it lost, from the time it lost it.
  void listInformation(Bot& bot, std::vector<ScoutRecord>& out) override {
    const float time = now();
    for (const auto* list : {&bot.getEnemyInfos(), &bot.getNeutralInfos()}) {
      for (const SensedInfo* sensed : *list) {
        const AIObjectInformation* information = sensed ? resolveAIObject(sensed->handle) : nullptr;
        if (!information) continue;
        ScoutRecord record;
        record.handle = sensed->handle;
        record.position = sensed->worldPoint;
        record.threat = scoutThreatOf(*information);
        record.seen = !sensed->lost;
        record.time = sensed->lost ? sensed->lostTime : time;
        record.air = information->hasType(ITAir);
        out.push_back(record);
      }
    }
  }

  bool withinRotationLimits(Bot& bot, const tes2::Vec3& direction) override {
    tes2::Mat4 frame;
    tes2::Vec3 minimum, maximum;
    if (!bot.getGunLimits(bot.getEquipment(), frame, minimum, maximum)) return true;
    return isDirectionWithinLimits(frame, minimum, maximum, direction, true, true);
  }

  float radioLevel(Bot& bot, int32_t message) override { return scoutMedicRadioLevel(bot, message); }
  float randomUnit() override { return aiRandomUnit(); }
};

}  // namespace

IMedicScene& programMedicScene() {
  static ProgramMedicScene s_scene;
  return s_scene;
}

IScoutScene& programScoutScene() {
  static ProgramScoutScene s_scene;
  return s_scene;
}

}  // namespace orka::ks::ai
