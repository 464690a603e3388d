#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/MapPlane.h"

namespace orka::ks::ai {

namespace {

bool unitLinked(AIObjectAdapter& aiObject) {
  auto* unit = unitObjectPartOf(aiObject.getPart(AITemplate::c_unit));
  return unit && unit->getControlLinkFlag();
}

}  // namespace

bool isAnyOccupantMatching(AIObjectHandle handle, int32_t side) {
  AIObjectInformation* information = resolveAIObject(handle);
  AIObjectAdapter* aiObject = information ? information->getAIObject() : nullptr;
  if (aiObject && !aiObject->isPrimary()) {
    AIObjectAdapter* primary = aiObject->getPrimary();
    information = primary ? resolveAIObject(primary->getInformationHandle(side)) : nullptr;
    aiObject = information ? information->getAIObject() : nullptr;
  }
  if (!aiObject) return false;
  if (information->isUnit() && unitLinked(*aiObject)) return true;
  int32_t cursor = 0;
  for (AIObjectAdapter* secondary = aiObject->firstSecondary(cursor); secondary;
       secondary = aiObject->nextSecondary(cursor)) {
    AIObjectInformation* known = resolveAIObject(secondary->getInformationHandle(side));
    if (!known) return false;
    if (AIObjectAdapter* owner = known->getAIObject(); owner && unitLinked(*owner)) return true;
  }
  return false;
}

}  // namespace orka::ks::ai
