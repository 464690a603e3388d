#include "engine/world/physics/MaterialArmorModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Debug.h"
#include "engine/core/ModuleBase.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/MaterialManager.h"

namespace orka::tes2::world {

namespace {

// The working armor comes from its template; one made by class has no effects.
IBase* createArmorByClass(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "ZNQ: Not in use any more!";
  static const ArmorEffectTable empty;
  Armor* armor = Armor::create(&empty);
  if (!armor) return nullptr;
  IBase* answer = armor->queryInterface(iid);
  if (answer) answer->addRef();
  armor->release();
  return answer;
}

IBase* createManager(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  auto* manager = new MaterialManager();
  IBase* answer = manager->queryInterface(iid);
  if (answer) answer->addRef();
  manager->release();
  return answer;
}

class MaterialArmorModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_Armor, "orka.tes2.world.Armor", &createArmorByClass});
    list.push_back({CLSID_MaterialManager, "orka.tes2.world.MaterialManager", &createManager});
  }
  bool init() override {
    consoleDictionary().registerCommands(materialCommandList());
    createArmorPool();
    return true;
  }
  bool shutdown() override {
    consoleDictionary().unregisterCommands(materialCommandList());
    releaseArmorPool();
    return true;
  }
};

}  // namespace

ConsoleCommandList& materialCommandList() { return getModuleCommandList("material"); }

bool createMaterialManager() {
  if (g_materialManager) {
    IMaterialManager* old = g_materialManager;
    g_materialManager = nullptr;
    old->release();
  }
  if (!g_classManager) return false;
  g_materialManager =
      static_cast<IMaterialManager*>(g_classManager->createInstance(CLSID_MaterialManager, IID_IMaterialManager, nullptr));
  return g_materialManager != nullptr;
}

IModule* createMaterialArmorModule() { return new MaterialArmorModule(); }

}  // namespace orka::tes2::world
