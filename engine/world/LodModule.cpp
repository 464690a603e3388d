#include "engine/core/ConsoleDictionary.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/LodObject.h"
#include "engine/world/LodSelectorTemplates.h"

namespace orka::tes2::world {

namespace {

template <ClassId Id>
IBase* createLodClass(InterfaceId iid, IBase* outer) {
  return outer ? nullptr : createLodSelectorTemplateClass(Id, iid);
}

IBase* createLodObjectTemplate(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  auto* made = new LodObjectTemplate();
  IBase* answer = made->queryInterface(iid);
  if (!answer) made->release();
  return answer;
}

}  // namespace

void LodModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_LodObjectTemplate, "orka.tes2.world.ObjectTemplate.LodObject", &createLodObjectTemplate});
  list.push_back({CLSID_DistanceSelectorTemplate, "orka.tes2.world.LodSelectorTemplate.DistanceSelector",
                  &createLodClass<CLSID_DistanceSelectorTemplate>});
  list.push_back({CLSID_CompareSelectorTemplate, "orka.tes2.world.LodSelectorTemplate.CompareSelector",
                  &createLodClass<CLSID_CompareSelectorTemplate>});
  list.push_back({CLSID_DistCompareSelectorTemplate, "orka.tes2.world.LodSelectorTemplate.DistCompareSelector",
                  &createLodClass<CLSID_DistCompareSelectorTemplate>});
  list.push_back({CLSID_DistCompareSelector2Template, "orka.tes2.world.LodSelectorTemplate.DistCompareSelector2",
                  &createLodClass<CLSID_DistCompareSelector2Template>});
  list.push_back({CLSID_LodObjectTemplateManager, "orka.tes2.world.LodObjectTemplateManager.Standard",
                  &createLodClass<CLSID_LodObjectTemplateManager>});
}

void LodModule::getSingletonList(std::vector<SingletonEntry>& list) {
  list.push_back({"LodSelectorTemplateManager", singletonSlot(g_lodSelectorTemplateManager),
                  IID_ILodSelectorTemplateManager, CLSID_LodObjectTemplateManager});
}

bool LodModule::init() {
  consoleDictionary().registerCommands(lodCommandList());
  if (g_objectTemplateManager) g_objectTemplateManager->registerTemplateType(CLSID_LodObjectTemplate, "LodObject");
  createLodSelectorPool();
  return true;
}

bool LodModule::shutdown() {
  // The dictionary keeps commands until the process ends; the pool stays too.
  consoleDictionary().unregisterCommands(lodCommandList());
  return true;
}

IModule* createLodModule() { return new LodModule(); }

}  // namespace orka::tes2::world
