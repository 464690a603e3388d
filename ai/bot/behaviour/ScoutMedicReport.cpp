// What a bot's scouting or healing looks like while it runs, for the
// program's state report.
#include <cmath>

#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/behaviour/ScoutMedicScenes.h"
#include "engine/io/InputMaps.h"
#include "engine/world/IObject.h"

namespace orka::ks::ai {

bool scoutInForce(Bot& bot, ScoutInForce& out) {
  const auto* part = dynamic_cast<const BBScout*>(bot.getCurrentBehaviour());
  const auto* generator = part ? dynamic_cast<const BBPScout*>(part->getGenerator()) : nullptr;
  const auto* plan = dynamic_cast<const BAPInfoWrapperDirection*>(bot.getBotScript());
  if (!generator || !plan || plan->getCreator() != generator->getBehaviourId()) return false;
  out = ScoutInForce();
  out.sector = part->getPreviousSector(bot);
  out.look = generator->getLookDirection(bot.getIndex());
  out.view = bot.getViewTransform().row(2);
  return true;
}

bool medicInForce(Bot& bot, MedicInForce& out) {
  const auto* part = dynamic_cast<const BBMedicAssist*>(bot.getCurrentBehaviour());
  const auto* generator = part ? dynamic_cast<const BBPMedicAssist*>(part->getGenerator()) : nullptr;
  const auto* plan = dynamic_cast<const BAPInfoWrapperTarget*>(bot.getBotScript());
  if (!generator || !plan || plan->getCreator() != generator->getBehaviourId()) return false;
  out = MedicInForce();
  const AIObjectHandle target = plan->target;
  out.self = target == bot.getEquipment();
  out.weapon = plan->valueA;
  out.holding = bot.getCurrentWeaponIndex();
  out.firing = bot.inputState().isPressed(tes2::io::c_PIFire);
  const AIObjectInformation* patient = resolveAIObject(target);
  if (!patient) return true;
  if (const auto* health = physicalPartOf(patient->getPart(0)))
    out.health = health->getRatio();
  if (const AIObjectInformation* own = resolveAIObject(bot.getEquipment())) {
    const tes2::Vec3 offset = patient->getPosition() - own->getPosition();
    out.distance = std::sqrt(dot(offset, offset));
  }
  const AIObjectAdapter* adapter = patient->getAIObject();
  if (tes2::world::IObject* object = adapter ? adapter->getWorldObject() : nullptr)
    out.patientId = static_cast<int32_t>(object->getId());
  return true;
}

}  // namespace orka::ks::ai
