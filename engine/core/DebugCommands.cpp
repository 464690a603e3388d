// Console object Debug: the log filter commands. The load statistics commands
// of the same object live beside the load statistics.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/Debug.h"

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

}  // namespace
}  // namespace orka::tes2
