// Console statements and scripts from the fuzzer's bytes, run on a fresh
// console with a few test commands and the io library's Utils commands.
//
// Input: one flag byte, then texts separated by "\n#--\n": the text typed at
// the console, then the in-memory scripts "a.con", "b.con" (out of an archive)
// and "c.inc", which the text and each other may run and include. Flag bit 0
// feeds the typed text through the edit line key by key instead.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2;
using namespace orka::tes2::io;

namespace {

ConsoleCommandList& fuzzList() { return getModuleCommandList("consoleFuzz"); }

float s_gravity = 0.0f;
int s_count = 0;
std::string s_name;

ConsoleObject s_test("Test", c_endUserAccess);
ConsoleVariableProperty s_gravityCmd(fuzzList(), "gravity", &s_gravity);
ConsoleVariableProperty s_countCmd(fuzzList(), "count", &s_count);
ConsoleVariableProperty s_nameCmd(fuzzList(), "name", &s_name);
ConsoleFunction s_scale(fuzzList(), "scale", CKMethod, "Vec3", {"Vec3", "float"}, 2, 2,
                        [](ConsoleFunction& call) {
                          Vec3 v = call.argVec3(0);
                          float k = call.argFloat(1);
                          call.setResultVec3(Vec3{v.x * k, v.y * k, v.z * k});
                        });
ConsoleFunction s_add(fuzzList(), "add", CKMethod, "int", {"int", "int"}, 2, 2,
                      [](ConsoleFunction& call) {
                        call.setResultInt(static_cast<int32_t>(uint32_t(call.argInt(0)) +
                                                               uint32_t(call.argInt(1))));
                      });
ConsoleFunction s_text(fuzzList(), "text", CKMethod, "std::string", {"std::string", "bool"}, 0, 2,
                       [](ConsoleFunction& call) {
                         call.setResultText(call.argumentCount() ? call.argText(0) : "none");
                       });
ConsoleFunction s_print(fuzzList(), "print", CKMethod, "void", {"std::string"}, 1, 1,
                        [](ConsoleFunction& call) { getCurrentConsole()->print(call.argText(0)); });
ConsoleObject s_full("Full", c_fullAccess);
ConsoleFunction s_ping(fuzzList(), "ping", CKMethod, "std::string", {}, 0, 0,
                       [](ConsoleFunction& call) { call.setResultText("pong"); });
ConsoleObject s_secret("Secret", c_archiveOnlyAccess);
ConsoleFunction s_unlock(fuzzList(), "unlock", CKMethod, "double", {"double", "Vec4"}, 0, 2,
                         [](ConsoleFunction& call) { call.setResultDouble(call.argDouble(0)); });

void registerCommands() {
  static bool done = [] {
    ConsoleDictionary& dictionary = consoleDictionary();
    dictionary.registerCommands(getModuleCommandList("io"));
    dictionary.registerCommands(fuzzList());
    return true;
  }();
  (void)done;
}

int countNoCase(std::string_view text, const char* word) {
  int found = 0;
  size_t n = std::strlen(word);
  for (size_t i = 0; i + n <= text.size(); ++i) {
    size_t k = 0;
    while (k < n && (text[i + k] | 0x20) == word[k]) ++k;
    if (k == n) ++found;
  }
  return found;
}

// Inputs that only run long tell nothing, and would fail the run by its time
// limit. Loops run a thousand passes, so: one loop ("while" and "endWhile")
// at most, none that an alias could start again inside itself, and a short
// script around it. With script runs limited in number (see openLimit), an
// input then runs at most some 100,000 statements.
bool runsTooLong(std::string_view text, const std::vector<std::string>& parts) {
  int loops = countNoCase(text, "while");
  if (loops > 2 || (loops > 1 && countNoCase(text, "alias") > 0)) return true;
  for (const std::string& part : parts)
    if (countNoCase(part, "while") > 0 && std::count(part.begin(), part.end(), '\n') > 12) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  registerCommands();
  orka::fuzz::ByteReader in(data, size);
  const uint8_t flags = in.byte();
  std::string_view text = in.rest();
  std::vector<std::string> parts = orka::fuzz::splitAt(text, "\n#--\n");
  if (runsTooLong(text, parts)) return 0;

  orka::fuzz::MemoryFiles files;
  files.openLimit = 6;
  static const char* const names[] = {"a.con", "b.con", "c.inc"};
  for (size_t i = 1; i < parts.size() && i <= 3; ++i)
    files.files[names[i - 1]] = {parts[i], i == 2};

  OldConsole* previous = getCurrentConsole();
  {
    OldConsole console;
    setCurrentConsole(&console);
    console.setAccessLevel((flags & 2) ? c_endUserAccess : c_fullAccess);
    console.setUseRelativePaths(flags & 4);
    console.enableScriptChecksum(flags & 8);
    console.setMaxLineSize(flags & 16 ? 7 : 77);
    console.setMaxHistorySize(64);
    console.setEchoErrors(flags & 32);

    if (flags & 1) {
      std::string editLine;
      std::vector<std::string> newLines;
      for (char c : parts[0]) console.processKey(static_cast<unsigned char>(c), editLine, newLines);
    } else {
      std::string output;
      console.executeText(parts[0] + "\n", output, true, true, true, false, false);
      std::vector<std::string> outputs;
      console.executeLines({parts[0]}, outputs, false, true, false);
    }
    std::vector<std::string> visible;
    console.getVisibleLines(20, visible);
    // FUZZ_DUMP=1 shows what a replayed input printed.
    static const bool dump = std::getenv("FUZZ_DUMP") != nullptr;
    if (dump)
      for (const std::string& line : console.getOutputLines()) std::fprintf(stderr, "| %s\n", line.c_str());
  }
  setCurrentConsole(previous);
  return 0;
}
