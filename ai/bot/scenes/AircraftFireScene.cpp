// The program's aircraft fire scene: the bot's object and its target as the
// AI objects give them, the fire scene's enemies around the bot with what
// they are, and the AI map's size.
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/fire/AircraftFire.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/scenes/FireSceneReads.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/world/InformationParts.h"

namespace orka::ks::ai {

namespace {

class ProgramAircraftFireScene final : public IAircraftFireScene {
 public:
  bool describeFlight(Bot& bot, AircraftFlightView& flight) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    if (!information) return false;
    flight.forward = information->getForward();
    return true;
  }

  // The fire scene's enemies around the bot: 600 m round an aircraft, else 75 m.
  void listObjectsNear(Bot& bot, std::vector<AircraftCandidate>& out) override {
    const AIObjectInformation* own = resolveAIObject(bot.getEquipment());
    if (!own) return;
    m_views.clear();
    programFireScene().listNear(bot, own->hasType(ITAir) ? 600.0f : 75.0f, m_views);
    for (const FireTargetView& view : m_views) {
      const AIObjectInformation* information = resolveAIObject(view.handle);
      if (!information) continue;
      AircraftCandidate candidate;
      candidate.view = view;
      candidate.structure = information->hasType(ITStructure);
      candidate.unit = information->isUnit();
      out.push_back(candidate);
    }
  }

  bool describeAttacker(Bot& bot, AircraftAttackerView& own) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    auto* armament = partOf<ArmamentInformationPart>(information, 4);
    if (!armament || !partOf<PhysicalInformationPart>(information, 0) || !information->getPart(5)) return false;
    own.handle = bot.getEquipment();
    own.position = information->getPosition();
    own.forward = information->getForward();
    const AIObjectAdapter* adapter = information->getAIObject();
    own.radius = adapter ? adapter->getRadius() : 0.0f;
    own.mobile = information->getPart(2) != nullptr;
    if (const auto* mobile = plugInOf<AIMobilePlugIn>(information, AITemplate::c_mobile)) {
      own.maxSpeed = mobile->maxSpeed;
      own.turnRadius = mobile->turnRadius;
    }
    if (const auto* control = plugInOf<AIControlInfoPlugInBase>(information, AITemplate::c_controlInfo)) {
      own.driveMask = control->driveControls();
      own.aimMask = control->aimControls();
    }
    own.weapons = armament->getWeapons();
    return true;
  }

  bool describeAttackTarget(Bot& /*bot*/, AIObjectHandle handle, AircraftTargetView& target) override {
    const AIObjectInformation* information = resolveAIObject(handle);
    const auto* health = partOf<PhysicalInformationPart>(information, 0);
    if (!health) return false;
    target.handle = handle;
    target.strengthType = health->getStrengthType();
    target.ground = information->hasType(ITGround);
    target.mobile = information->getPart(2) != nullptr;
    const AIObjectAdapter* adapter = information->getAIObject();
    target.radius = adapter ? adapter->getRadius() : 0.0f;
    const tes2::BoundingBox box = health->getGeometryBox();
    target.boxMin = box.min;
    target.boxMax = box.max;
    if (adapter && information->isUnit()) {
      const auto* unit = unitObjectPartOf(adapter->getPart(AITemplate::c_unit));
      target.occupied = unit && unit->getControlLinkFlag();
    }
    const IBotManager* bots = IBotManager::instance();
    const Bot* driver = bots && adapter ? bots->botForObject(adapter) : nullptr;
    target.stateBot = driver && driver->getStateValue() > 0.0f;
    return true;
  }

  void refreshWeapons(Bot& bot) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
    if (adapter) adapter->refreshParts();
    if (auto* armament = partOf<ArmamentInformationPart>(information, 4)) armament->markDirty();
  }

  void selectWeapon(Bot& bot, int32_t weaponIndex) override {
    const AIObjectInformation* information = resolveAIObject(bot.getEquipment());
    if (auto* armament = partOf<ArmamentInformationPart>(information, 4))
      armament->selectWeapon(weaponIndex, bot.getSide());
  }

  float worldSize() override {
    IAISettings* settings = IAISettings::instance();
    return settings ? settings->getWorldSizeX() : 0.0f;
  }

 private:
  std::vector<FireTargetView> m_views;
};

}  // namespace

IAircraftFireScene& programAircraftFireScene() {
  static ProgramAircraftFireScene s_scene;
  return s_scene;
}

}  // namespace orka::ks::ai
