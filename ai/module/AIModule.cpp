#include "ai/module/AIModule.h"

#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/adapters/DummyObject.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::ks::ai {

void AIModule::getClassList(std::vector<tes2::ClassEntry>& list) {
  list.push_back({CLSID_DummyObjectTemplate, c_dummyObjectClassName, &tes2::createObject<DummyObjectTemplate>});
}

bool AIModule::init() {
  tes2::consoleDictionary().registerCommands(aiCommandList());
  if (tes2::world::IObjectTemplateManager* templates = tes2::world::g_objectTemplateManager)
    templates->registerTemplateType(CLSID_DummyObjectTemplate, "DummyObject");
  return true;
}

tes2::IModule* createAIModule() { return new AIModule(); }

}  // namespace orka::ks::ai
