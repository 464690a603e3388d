// Script execution speed: a 100,000-line script of property and method calls
// on registered commands, run as script text. Reports lines per second (the
// aim is at least 500,000 on one core).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"

namespace {

using namespace orka::tes2;

float s_gravity = 9.81f;
int s_score = 0;

ConsoleObject s_object("Physics", c_fullAccess);
ConsoleVariableProperty s_gravityCmd(getModuleCommandList("bench"), "gravity", &s_gravity);
ConsoleFunction s_add(getModuleCommandList("bench"), "addScore", CKMethod, "int", {"int", "int"},
                      2, 2, [](ConsoleFunction& call) {
                        s_score += call.argInt(0) * call.argInt(1);
                        call.setResultInt(s_score);
                      });
ConsoleFunction s_name(getModuleCommandList("bench"), "name", CKMethod, "std::string",
                       {"std::string"}, 1, 1,
                       [](ConsoleFunction& call) { call.setResultText(call.argText(0)); });

std::string makeScript(int lines) {
  static const char* forms[] = {
      "physics.gravity 9.5\n",
      "physics.gravity\n",
      "physics.addScore 3 4\n",
      "Physics.setGravity 1.25\n",
      "physics.name \"a quoted text\" -> v_name\n",
  };
  std::string text = "var v_name = x\n";
  for (int i = 1; i < lines; ++i) text += forms[i % 5];
  return text;
}

void BM_ScriptLines(benchmark::State& state) {
  static bool registered = consoleDictionary().registerCommands(getModuleCommandList("bench"));
  (void)registered;
  const int lines = 100000;
  std::string script = makeScript(lines);
  io::OldConsole console;
  std::string output;
  for (auto _ : state) {
    output.clear();
    console.executeText(script, output, false, false, false, false, true);
    benchmark::DoNotOptimize(output);
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScriptLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
