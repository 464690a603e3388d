// The portal module: the "PortalManager" singleton and the Portal commands.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/ModuleBase.h"
#include "engine/world/PortalManager.h"

namespace orka::tes2::world {

Hook<IPortalManager*> g_portalManager{"g_portalManager"};

namespace {

ConsoleCommandList& portalCommands() { return getModuleCommandList("portal"); }

PortalManager* manager() { return static_cast<PortalManager*>(g_portalManager.get()); }
bool hasManager() { return g_portalManager != nullptr; }

// Declared before the commands so that they join it.
ConsoleObject s_portal("Portal", c_fullAccess);

ConsoleFunction s_showStats(
    portalCommands(), "showStats", CKProperty, "bool", [](ConsoleFunction& c) { c.setResultBool(manager()->getShowStats()); },
    [](ConsoleFunction& c) { manager()->setShowStats(c.argBool(0)); }, &hasManager, true);
ConsoleFunction s_debugLevel(
    portalCommands(), "debugLevel", CKProperty, "int", [](ConsoleFunction& c) { c.setResultInt(manager()->getDebugLevel()); },
    [](ConsoleFunction& c) { manager()->setDebugLevel(c.argInt(0)); }, &hasManager, true);

class PortalModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_PortalManager, "orka.tes2.world.PortalManager.Standard", &createObject<PortalManager>});
  }
  void getSingletonList(std::vector<SingletonEntry>& list) override {
    list.push_back({"PortalManager", singletonSlot(g_portalManager), IID_IPortalManager,
                    CLSID_PortalManager});
  }
  bool init() override {
    consoleDictionary().registerCommands(portalCommands());
    return true;
  }
  bool shutdown() override {
    consoleDictionary().unregisterCommands(portalCommands());
    return true;
  }
};

}  // namespace

IModule* createPortalModule() { return new PortalModule(); }

}  // namespace orka::tes2::world
