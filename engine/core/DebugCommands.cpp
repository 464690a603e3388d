// Console object Debug: the log filter commands, the list of the process's
// hooks and the load statistics switches.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/Debug.h"
#include "engine/core/Hook.h"
#include "engine/core/LoadStat.h"

namespace orka::tes2 {
namespace {

ConsoleObject s_debugObject("Debug", c_fullAccess, true);

ConsoleFunction s_turnOnAllDebug(getModuleCommandList("core"), "turnOnAllDebug", CKMethod, "void",
                                 {"int"}, 1, 1,
                                 [](ConsoleFunction& call) { turnOnAllDebug(call.argInt(0)); });
ConsoleFunction s_turnOffAllDebug(getModuleCommandList("core"), "turnOffAllDebug", CKMethod,
                                  "void", {"int"}, 1, 1,
                                  [](ConsoleFunction& call) { turnOffAllDebug(call.argInt(0)); });
ConsoleFunction s_turnOnDebug(getModuleCommandList("core"), "turnOnDebug", CKMethod, "void",
                              {"int", "std::string"}, 2, 2, [](ConsoleFunction& call) {
                                turnOnDebug(call.argInt(0), call.argText(1));
                              });
ConsoleFunction s_turnOffDebug(getModuleCommandList("core"), "turnOffDebug", CKMethod, "void",
                               {"int", "std::string"}, 2, 2, [](ConsoleFunction& call) {
                                 turnOffDebug(call.argInt(0), call.argText(1));
                               });
// Which of the process's hooks are installed: "<name> installed" or "<name> unset", a line each.
ConsoleFunction s_listHooks(getModuleCommandList("core"), "listHooks", CKMethod, "std::string", {}, 0, 0,
                            [](ConsoleFunction& call) { call.setResultText(hookReport()); });

// The load statistics commands record the lowered name and exist only while
// the load statistics do.
ConsoleObject s_debugLoadObject("Debug", c_fullAccess);

bool loadStatExists() { return g_loadStat != nullptr; }

ConsoleFunction s_outputLoadStats(
    getModuleCommandList("core"), "outputLoadStats", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(g_loadStat->outputLoadStats); },
    [](ConsoleFunction& call) { g_loadStat->outputLoadStats = call.argBool(0); }, loadStatExists);
ConsoleFunction s_resetLoadStats(getModuleCommandList("core"), "resetLoadStats", CKMethod, "void",
                                 {}, 0, 0, [](ConsoleFunction&) { g_loadStat->reset(); },
                                 loadStatExists);

}  // namespace
}  // namespace orka::tes2
