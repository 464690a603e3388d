// Console objects Profiler (the global profiler, while it exists) and
// ConsoleProfiler (the console profiler that scripts time their work with).
#include "engine/core/ConsoleCommand.h"
#include "engine/core/Profiler.h"

namespace orka::tes2 {
namespace {

ConsoleCommandList& coreList() { return getModuleCommandList("core"); }

bool profilerExists() { return g_profiler != nullptr; }

// Missing report arguments default to threshold 0, depth 16, perFrame true.
float thresholdArg(ConsoleFunction& call, int i) { return call.argumentCount() > i ? call.argFloat(i) : 0.0f; }
int depthArg(ConsoleFunction& call, int i) { return call.argumentCount() > i ? call.argInt(i) : 16; }
bool perFrameArg(ConsoleFunction& call, int i) { return call.argumentCount() > i ? call.argBool(i) : true; }

// A report file name stays inside the game's folder tree.
bool isConfinedPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  if (path.size() > 1 && path[1] == ':') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// A method of Profiler: dynamic, active while the global profiler exists; the
// argument type names come last.
#define PROFILER_METHOD(name, returnType, minArgs, maxArgs, body, ...)                         \
  ConsoleFunction s_profiler_##name(coreList(), #name, CKMethod, returnType, {__VA_ARGS__},      \
                                    minArgs, maxArgs,                                            \
                                    [](ConsoleFunction & call) { body; }, profilerExists, true)

ConsoleObject s_profilerObject("Profiler", c_endUserAccess);

ConsoleFunction s_profilerEnable(
    coreList(), "enable", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(g_profiler->isEnabled()); },
    [](ConsoleFunction& call) { g_profiler->enable(call.argBool(0)); }, profilerExists, true);
PROFILER_METHOD(report, "std::string", 0, 3,
                call.setResultText(g_profiler->report(thresholdArg(call, 0), depthArg(call, 1),
                                                      perFrameArg(call, 2))), "float", "int", "bool");
PROFILER_METHOD(reportFile, "bool", 0, 3,
                call.setResultBool(g_profiler->reportFile(thresholdArg(call, 0), depthArg(call, 1),
                                                          perFrameArg(call, 2))), "float", "int", "bool");
PROFILER_METHOD(reset, "void", 0, 0,
                g_profiler->reset());
ConsoleFunction s_profilerEnableVTune(
    coreList(), "enableVTune", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(g_profiler->isVTuneEnabled()); },
    [](ConsoleFunction& call) { g_profiler->enableVTune(call.argBool(0)); }, profilerExists, true);
PROFILER_METHOD(enableAllTimers, "void", 0, 0,
                g_profiler->enableAllTimers());
PROFILER_METHOD(disableAllTimers, "void", 0, 0,
                g_profiler->disableAllTimers());
PROFILER_METHOD(enableTimer, "void", 1, 1,
                g_profiler->enableTimer(static_cast<uint32_t>(call.argInt(0))), "int");
PROFILER_METHOD(disableTimer, "void", 1, 1,
                g_profiler->disableTimer(static_cast<uint32_t>(call.argInt(0))), "int");
PROFILER_METHOD(enableVTuneForTimer, "void", 1, 1,
                g_profiler->enableVTuneForTimer(static_cast<uint32_t>(call.argInt(0))), "int");
PROFILER_METHOD(disableVTuneForTimer, "void", 1, 1,
                g_profiler->disableVTuneForTimer(static_cast<uint32_t>(call.argInt(0))), "int");
PROFILER_METHOD(enableGraphForTimer, "void", 5, 5,
                g_profiler->enableGraphForTimer(static_cast<uint32_t>(call.argInt(0)), call.argFloat(1),
                                                call.argFloat(2), call.argFloat(3), call.argFloat(4)), "int", "float", "float", "float", "float");
PROFILER_METHOD(disableGraphForTimer, "void", 1, 1,
                g_profiler->disableGraphForTimer(static_cast<uint32_t>(call.argInt(0))), "int");
PROFILER_METHOD(enableTimerFromName, "void", 1, 1,
                g_profiler->enableTimerFromName(call.argText(0)), "std::string");
PROFILER_METHOD(disableTimerFromName, "void", 1, 1,
                g_profiler->disableTimerFromName(call.argText(0)), "std::string");
PROFILER_METHOD(enableVTuneForTimerFromName, "void", 1, 1,
                g_profiler->enableVTuneForTimerFromName(call.argText(0)), "std::string");
PROFILER_METHOD(disableVTuneForTimerFromName, "void", 1, 1,
                g_profiler->disableVTuneForTimerFromName(call.argText(0)), "std::string");
PROFILER_METHOD(listTimers, "std::string", 0, 0,
                call.setResultText(g_profiler->listTimers()));
PROFILER_METHOD(reportPerTimer, "std::string", 0, 0,
                call.setResultText(g_profiler->reportPerTimer()));
// The form with a file name shares the name and comes second, so a call by
// name reaches the first form; it is kept for tools that hold the command.
ConsoleFunction s_profilerReportFileNamed(
    coreList(), "reportFile", CKMethod, "bool", {"std::string", "float", "int", "bool"}, 1, 4,
    [](ConsoleFunction& call) {
      if (!isConfinedPath(call.argText(0))) {
        call.setResultBool(false);
        return;
      }
      call.setResultBool(g_profiler->reportFile(call.argText(0), thresholdArg(call, 1), depthArg(call, 2),
                                                perFrameArg(call, 3)));
    },
    profilerExists, true);

ConsoleObject s_consoleProfilerObject("ConsoleProfiler", c_fullAccess);

ConsoleFunction s_consoleEnable(
    coreList(), "enable", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(getConsoleProfiler().isEnabled()); },
    [](ConsoleFunction& call) { getConsoleProfiler().enable(call.argBool(0)); });
ConsoleFunction s_consoleReport(coreList(), "report", CKMethod, "std::string", {"float", "int"}, 0, 2,
                                [](ConsoleFunction& call) {
                                  call.setResultText(getConsoleProfiler().report(
                                      thresholdArg(call, 0), depthArg(call, 1), true));
                                });
ConsoleFunction s_consoleStartGlobal(coreList(), "startGlobalTimer", CKMethod, "void", {}, 0, 0,
                                     [](ConsoleFunction&) { getConsoleProfiler().startGlobalTimer(); });
ConsoleFunction s_consoleStopGlobal(coreList(), "stopGlobalTimer", CKMethod, "void", {}, 0, 0,
                                    [](ConsoleFunction&) { getConsoleProfiler().stopGlobalTimer(); });
ConsoleFunction s_consoleStartTimer(coreList(), "startTimer", CKMethod, "uint", {"std::string"}, 1, 1,
                                    [](ConsoleFunction& call) {
                                      uint32_t id = NoTimerId;
                                      getConsoleProfiler().startTimer(id, call.argText(0));
                                      call.setResultUInt(id);
                                    });
ConsoleFunction s_consoleStopTimer(coreList(), "stopTimer", CKMethod, "void", {"uint"}, 1, 1,
                                   [](ConsoleFunction& call) { getConsoleProfiler().stopTimer(call.argUInt(0)); });

}  // namespace
}  // namespace orka::tes2
