// Console object Memory: the memory status and accounting reports and the
// memory-debugging switches. No allocation is tracked, so the listing and
// trace commands have nothing to show.
#include "engine/core/ConsoleCommand.h"
#include "engine/core/MemoryAccounting.h"
#include "engine/core/MemoryStatus.h"
#include "engine/core/StringUtil.h"

namespace orka::tes2 {
namespace {

ConsoleCommandList& coreList() { return getModuleCommandList("core"); }

ConsoleObject s_memoryObject("Memory", c_fullAccess);

ConsoleFunction s_info(coreList(), "info", CKMethod, "std::string", {}, 0, 0,
                       [](ConsoleFunction& call) { call.setResultText(memoryInfoReport()); });
ConsoleFunction s_listAllocations(coreList(), "listAllocations", CKMethod, "std::string", {"int"}, 0, 1,
                                  [](ConsoleFunction& call) { call.setResultText("No allocations."); });
ConsoleFunction s_listDiffAllocations(coreList(), "listDiffAllocations", CKMethod, "std::string", {"int"},
                                      0, 1,
                                      [](ConsoleFunction& call) { call.setResultText("No allocations."); });
ConsoleFunction s_resetDiffAllocations(coreList(), "resetDiffAllocations", CKMethod, "std::string", {}, 0,
                                       0, [](ConsoleFunction&) {});
ConsoleFunction s_systemMemoryReport(coreList(), "systemMemoryReport", CKMethod, "std::string", {}, 0, 0,
                                     [](ConsoleFunction& call) {
                                       call.setResultText(memoryAccounting().report(10001));
                                     });
ConsoleFunction s_systemMemoryReportById(coreList(), "systemMemoryReportById", CKMethod, "std::string",
                                         {"int"}, 1, 1, [](ConsoleFunction& call) {
                                           call.setResultText(memoryAccounting().report(call.argInt(0)));
                                         });
ConsoleFunction s_traceAllocations(
    coreList(), "traceAllocations", CKMethod, "void", {"int", "bool"}, 2, 2, [](ConsoleFunction& call) {
      if (!setMemoryDebugFlag(call.argInt(0), call.argBool(1)))
        call.setResultText(formatString("traceAllocations: no flag %d (0 to %d)", call.argInt(0),
                                        c_memoryDebugFlagCount - 1));
    });
ConsoleFunction s_startTrace(coreList(), "startTrace", CKMethod, "void", {"uint"}, 1, 1,
                             [](ConsoleFunction&) {});
ConsoleFunction s_stopTrace(coreList(), "stopTrace", CKMethod, "void", {"uint"}, 1, 1,
                            [](ConsoleFunction&) {});
ConsoleFunction s_newBoundary(
    coreList(), "newEnableBounderyChecking", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(getMemoryDebugFlag(c_newBoundaryFlag)); },
    [](ConsoleFunction& call) { setMemoryDebugFlag(c_newBoundaryFlag, call.argBool(0)); });
ConsoleFunction s_orkaNewBoundary(
    coreList(), "orkaNewEnableBounderyChecking", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(getMemoryDebugFlag(c_orkaNewBoundaryFlag)); },
    [](ConsoleFunction& call) { setMemoryDebugFlag(c_orkaNewBoundaryFlag, call.argBool(0)); });

}  // namespace
}  // namespace orka::tes2
