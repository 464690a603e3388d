#include "ai/module/AIModule.h"

#include "ai/bot/DummyObject.h"

namespace orka::ks::ai {

void AIModule::getClassList(std::vector<tes2::ClassEntry>& list) {
  list.push_back({CLSID_DummyObjectTemplate, c_dummyObjectClassName, &tes2::createObject<DummyObjectTemplate>});
}

tes2::IModule* createAIModule() { return new AIModule(); }

}  // namespace orka::ks::ai
