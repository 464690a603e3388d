#include "ai/bot/adapters/AIObjectCreation.h"

#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AITemplateRegistries.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IGame.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/WorldFunctions.h"

namespace orka::ks::ai {

void createAIComponents(tes2::world::IObject* object, const std::string& aiTemplateName) {
  namespace world = tes2::world;
  if (!object || aiTemplateName.empty() || !world::isServer() || !world::g_game || !world::g_game->isAiLevel() ||
      !world::g_aiMain)
    return;
  if (AITemplateRegistry* templates = AITemplateRegistry::instance()) {
    if (AITemplate* aiTemplate = templates->find(aiTemplateName)) {
      if (AIObjectAdapter* adapter = aiTemplate->createAIObject(0, object)) {
        object->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
        adapter->release();
      }
      return;
    }
  }
  if (AIWeaponTemplateRegistry* weapons = AIWeaponTemplateRegistry::instance()) {
    if (AIWeaponTemplate* weaponTemplate = weapons->find(aiTemplateName)) {
      if (AIWeaponData* data = weaponTemplate->createAIObject(true, object)) {
        object->setComponent(world::CIAiWeapon, data);
        data->release();
      }
      return;
    }
  }
  // Kit templates are looked up by their own users; an object gets nothing from one.
  if (AIKitTemplateRegistry* kits = AIKitTemplateRegistry::instance()) kits->find(aiTemplateName);
}

void startAIComponent(tes2::world::IObject* object) {
  if (AIObjectAdapter* adapter = aiObjectOf(object)) adapter->objectStarted(object);
}

void installAIObjectCreation() {
  tes2::world::g_createAIComponents = &createAIComponents;
  tes2::world::g_startAIComponent = &startAIComponent;
}

}  // namespace orka::ks::ai
