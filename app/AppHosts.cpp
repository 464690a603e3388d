#include "app/AppHosts.h"

namespace orka::ks {

namespace {

// Tests make their own menus; the program makes its menu itself.
MenuFactory g_menuFactory = nullptr;

// Every operation keeps the interface's neutral answer.
class NullMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  bool hasPages() override { return false; }
};

class StandInToolHandler final : public IToolHandler {
 public:
  bool addTool(const std::string& className) override {
    names.push_back(className);
    active.push_back(false);
    return true;
  }
  // A tool added as "Benchmark" is of the class "orka.tes2.tool.Benchmark".
  void setToolActive(const std::string& name, bool on) override {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] != name) continue;
      unactivateAllTools();
      active[i] = on;
      return;
    }
  }
  void unactivateAllTools() override { active.assign(active.size(), false); }
  bool isAnyToolActive() override {
    for (bool on : active)
      if (on) return true;
    return false;
  }
  std::vector<std::string> names;
  std::vector<bool> active;
};

StandInToolHandler g_standInTools;
// The editor's tools are not part of this program: the stand-in serves it.
IToolHandler* g_toolHandler = nullptr;

}  // namespace

void setMenuFactory(MenuFactory factory) { g_menuFactory = factory; }
IKsMenu* createMenu(bool graphicalClient) {
  if (g_menuFactory) return g_menuFactory();
  return graphicalClient ? new NullMenu() : nullptr;
}

IToolHandler& toolHandler() { return g_toolHandler ? *g_toolHandler : g_standInTools; }
void setToolHandler(IToolHandler* handler) { g_toolHandler = handler; }
const std::vector<std::string>& standInToolNames() { return g_standInTools.names; }

}  // namespace orka::ks
