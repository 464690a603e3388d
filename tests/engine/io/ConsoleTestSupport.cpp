#include "ConsoleTestSupport.h"

#include "engine/core/ConsoleDictionary.h"
#include "ConsoleTestFiles.h"

namespace orka::tes2::io::test {

int g_unlockCount = 0;
float g_testGravity = 0.0f;

namespace {

ConsoleCommandList& testList() { return getModuleCommandList("consoleTest"); }

ConsoleObject s_test("Test", c_endUserAccess);
ConsoleVariableProperty s_gravity(testList(), "gravity", &g_testGravity);
ConsoleFunction s_add(testList(), "add", CKMethod, "int", {"int", "int"}, 2, 2,
                      [](ConsoleFunction& call) { call.setResultInt(call.argInt(0) + call.argInt(1)); });
ConsoleFunction s_text(testList(), "text", CKMethod, "std::string", {"std::string"}, 0, 1,
                       [](ConsoleFunction& call) {
                         call.setResultText(call.argumentCount() ? call.argText(0) : "none");
                       });

std::function<void()> s_callback;
ConsoleFunction s_callbackCmd(testList(), "callback", CKMethod, "void", {}, 0, 0,
                              [](ConsoleFunction&) {
                                if (s_callback) s_callback();
                              });

ConsoleObject s_full("Full", c_fullAccess);
ConsoleFunction s_ping(testList(), "ping", CKMethod, "std::string", {}, 0, 0,
                       [](ConsoleFunction& call) { call.setResultText("pong"); });

ConsoleObject s_operator("Operator", c_fullAccess | c_operatorAccess);
ConsoleFunction s_operatorPing(testList(), "ping", CKMethod, "std::string", {}, 0, 0,
                               [](ConsoleFunction& call) { call.setResultText("operator"); });

ConsoleObject s_secret("Secret", c_archiveOnlyAccess);
ConsoleFunction s_unlock(testList(), "unlock", CKMethod, "void", {}, 0, 0,
                         [](ConsoleFunction&) { ++g_unlockCount; });

}  // namespace

void registerConsoleTestCommands() {
  static bool done = [] {
    ConsoleDictionary& dictionary = consoleDictionary();
    if (!dictionary.findCommand("utils", "modI")) dictionary.registerCommands(getModuleCommandList("io"));
    dictionary.registerCommands(testList());
    return true;
  }();
  (void)done;
}

void inScriptLevel(OldConsole& console, const std::function<void()>& fn) {
  ConsoleTestFiles* files = dynamic_cast<ConsoleTestFiles*>(g_fileManager.get());
  if (!files) return;
  files->add("callback.con", "test.callback\n");
  s_callback = fn;
  std::string output;
  console.run("callback.con", {}, output);
  s_callback = nullptr;
}

std::string transcript(const OldConsole& console) {
  std::string out;
  for (const std::string& line : console.getOutputLines()) out += line + "\n";
  return out;
}

}  // namespace orka::tes2::io::test
