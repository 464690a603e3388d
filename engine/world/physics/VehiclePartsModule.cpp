#include "engine/world/physics/VehiclePartsModule.h"

#include <string>

#include "engine/core/ConsoleDictionary.h"
#include "engine/core/ModuleBase.h"
#include "engine/io/OldConsole.h"
#include "engine/world/BundleTemplate.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/FloatingBundle.h"
#include "engine/world/physics/LandingGear.h"
#include "engine/world/physics/Spring.h"
#include "engine/world/physics/Wing.h"

namespace orka::tes2::world {

namespace {

template <class T>
IBase* createTemplate(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  auto* made = new T();
  IBase* answer = made->queryInterface(iid);
  if (answer) answer->addRef();
  made->release();
  return answer;
}

class VehiclePartsModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_EngineTemplate, "orka.tes2.world.ObjectTemplate.Engine", &createTemplate<EngineTemplate>});
    list.push_back({CLSID_FloatingBundleTemplate, "orka.tes2.world.ObjectTemplate.FloatingBundle",
                    &createTemplate<FloatingBundleTemplate>});
    list.push_back({CLSID_SpringTemplate, "orka.tes2.world.ObjectTemplate.Spring", &createTemplate<SpringTemplate>});
    list.push_back({CLSID_WingTemplate, "orka.tes2.world.ObjectTemplate.Wing", &createTemplate<WingTemplate>});
    list.push_back({CLSID_LandingGearTemplate, "orka.tes2.world.ObjectTemplate.LandingGear",
                    &createTemplate<LandingGearTemplate>});
  }
  bool init() override {
    consoleDictionary().registerCommands(vehiclePartsCommandList());
    for (int32_t type : {1, 2, 6, 9, 17, 25}) io::defineConsoleConstant(engineTypeName(type), std::to_string(type));
    if (g_objectTemplateManager) {
      g_objectTemplateManager->registerTemplateType(CLSID_BundleTemplate, "Bundle");
      g_objectTemplateManager->registerTemplateType(CLSID_EngineTemplate, "Engine");
      g_objectTemplateManager->registerTemplateType(CLSID_FloatingBundleTemplate, "FloatingBundle");
      g_objectTemplateManager->registerTemplateType(CLSID_SpringTemplate, "Spring");
      g_objectTemplateManager->registerTemplateType(CLSID_WingTemplate, "Wing");
      g_objectTemplateManager->registerTemplateType(CLSID_LandingGearTemplate, "LandingGear");
    }
    return true;
  }
  bool shutdown() override {
    consoleDictionary().unregisterCommands(vehiclePartsCommandList());
    return true;
  }
};

}  // namespace

ConsoleCommandList& vehiclePartsCommandList() { return getModuleCommandList("vehicleparts"); }

IModule* createVehiclePartsModule() { return new VehiclePartsModule(); }

}  // namespace orka::tes2::world
