#include "app/AppHosts.h"

namespace orka::ks {

namespace {

MenuFactory g_menuFactory = nullptr;

class StandInToolHandler final : public IToolHandler {
 public:
  bool addTool(const std::string& className) override {
    names.push_back(className);
    return true;
  }
  std::vector<std::string> names;
};

StandInToolHandler g_standInTools;
IToolHandler* g_toolHandler = nullptr;

}  // namespace

void setMenuFactory(MenuFactory factory) { g_menuFactory = factory; }
IKsMenu* createMenu() { return g_menuFactory ? g_menuFactory() : nullptr; }

IToolHandler& toolHandler() { return g_toolHandler ? *g_toolHandler : g_standInTools; }
void setToolHandler(IToolHandler* handler) { g_toolHandler = handler; }
const std::vector<std::string>& standInToolNames() { return g_standInTools.names; }

}  // namespace orka::ks
