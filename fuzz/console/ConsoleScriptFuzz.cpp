// Runs arbitrary text as console script lines (as a script would) and then as
// typed keys, in a console with a few commands of each kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "tests/engine/io/ConsoleTestFiles.h"

namespace {

using namespace orka::tes2;

float s_value = 0.0f;
ConsoleObject s_object("Fuzz", c_endUserAccess);
ConsoleVariableProperty s_valueCmd(getModuleCommandList("fuzz"), "value", &s_value);
ConsoleFunction s_join(getModuleCommandList("fuzz"), "join", CKMethod, "std::string",
                       {"std::string", "int", "Vec3", "bool"}, 0, 4, [](ConsoleFunction& call) {
                         call.setResultText(call.argText(0) + std::to_string(call.argInt(1)));
                       });

// Nested loops multiply their thousand iterations; keep inputs to at most two.
bool tooManyLoops(const std::string& text) {
  int loops = 0;
  for (size_t i = 0; i + 5 <= text.size(); ++i) {
    const char* p = text.data() + i;
    if ((p[0] | 32) == 'w' && (p[1] | 32) == 'h' && (p[2] | 32) == 'i' && (p[3] | 32) == 'l' &&
        (p[4] | 32) == 'e')
      ++loops;
  }
  return loops > 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = [] {
    consoleDictionary().registerCommands(getModuleCommandList("io"));
    consoleDictionary().registerCommands(getModuleCommandList("fuzz"));
    return true;
  }();
  (void)registered;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (tooManyLoops(text)) return 0;
  io::OldConsole console;
  console.setMaxHistorySize(64);
  std::string output;
  // As a script file (which may run itself), then typed at the console.
  io::ConsoleTestFiles files;
  files.add("f.con", text, size > 0 && data[0] == '#');
  console.run("f", {"a", "b"}, output);
  for (char c : text) console.handleKey(static_cast<unsigned char>(c));
  return 0;
}
