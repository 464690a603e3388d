// Console object Console: scripts and the console's user work on the console
// that runs the statement: run scripts, the working path, the echo flags,
// listings of variables and constants, script keys, command signatures and the
// console's size limits.
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/StringUtil.h"
#include "engine/io/OldConsole.h"

namespace orka::tes2::io {
namespace {

const char* const c_invalidCommand = "ERROR: Objectname or/and functionname are invalide";

ConsoleCommandList& ioList() { return getModuleCommandList("io"); }
OldConsole& console() { return *getCurrentConsole(); }

// The command named by arguments 0 and 1, found as a statement would find it.
ConsoleCommand* namedCommand(ConsoleFunction& call) {
  return consoleDictionary().findCommand(call.argText(0), call.argText(1));
}

ConsoleObject s_consoleObject("Console", c_fullAccess, true);

ConsoleFunction s_workingPath(
    ioList(), "workingPath", CKProperty, "std::string",
    [](ConsoleFunction& call) { call.setResultText(console().getWorkingPath()); },
    [](ConsoleFunction& call) { console().setWorkingPath(call.argText(0)); });

ConsoleFunction s_run(ioList(), "run", CKMethod, "std::string",
                      {"std::string", "std::string", "std::string", "std::string", "std::string"},
                      1, 5, [](ConsoleFunction& call) {
                        std::vector<std::string> arguments(8);
                        for (int i = 1; i < call.argumentCount(); ++i) {
                          arguments[static_cast<size_t>(i - 1)] = call.argText(i);
                        }
                        // The script's result and the file messages stay in the sink.
                        bool ok = console().run(call.argText(0), arguments, getConsoleSink());
                        call.setResultText(ok ? "1" : "0");
                      });

ConsoleFunction s_echo(
    ioList(), "echo", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(console().getEcho()); },
    [](ConsoleFunction& call) { console().setEcho(call.argBool(0)); });

ConsoleFunction s_echoErrors(
    ioList(), "echoErrors", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(console().getEchoErrors()); },
    [](ConsoleFunction& call) { console().setEchoErrors(call.argBool(0)); });

ConsoleFunction s_listVariables(ioList(), "listVariables", CKMethod, "std::string",
                                {"std::string"}, 0, 1, [](ConsoleFunction& call) {
                                  std::string prefix = call.argumentCount() ? call.argText(0) : "v_";
                                  call.setResultText(console().listVariables(prefix));
                                });

ConsoleFunction s_listConstants(ioList(), "listConstants", CKMethod, "std::string",
                                {"std::string"}, 0, 1, [](ConsoleFunction& call) {
                                  std::string prefix = call.argumentCount() ? call.argText(0) : "c_";
                                  call.setResultText(console().listConstants(prefix));
                                });

ConsoleFunction s_bindKeyToConsoleScript(ioList(), "bindKeyToConsoleScript", CKMethod, "bool",
                                         {"int", "std::string"}, 2, 2, [](ConsoleFunction& call) {
                                           call.setResultBool(console().bindKeyToScript(
                                               call.argInt(0), call.argText(1)));
                                         });

ConsoleFunction s_getArgumentTypes(
    ioList(), "getArgumentTypes", CKMethod, "std::string", {"std::string", "std::string"}, 2, 2,
    [](ConsoleFunction& call) {
      ConsoleCommand* command = namedCommand(call);
      if (!command) {
        call.setResultText(c_invalidCommand);
        return;
      }
      std::string types;
      for (int i = 0; i < command->getMaxArguments(); ++i) {
        if (i) types += ' ';
        types += command->getArgumentType(i);
      }
      call.setResultText(types);
    });

ConsoleFunction s_getReturnType(ioList(), "getReturnType", CKMethod, "std::string",
                                {"std::string", "std::string"}, 2, 2, [](ConsoleFunction& call) {
                                  ConsoleCommand* command = namedCommand(call);
                                  call.setResultText(command ? command->getReturnType()
                                                             : c_invalidCommand);
                                });

ConsoleFunction s_isDynamic(ioList(), "isDynamic", CKMethod, "std::string",
                            {"std::string", "std::string"}, 2, 2, [](ConsoleFunction& call) {
                              ConsoleCommand* command = namedCommand(call);
                              if (!command) {
                                call.setResultText(c_invalidCommand);
                              } else {
                                call.setResultText(command->isDynamic() ? "1" : "0");
                              }
                            });

ConsoleFunction s_getActiveMethods(ioList(), "getActiveMethods", CKMethod, "std::string",
                                   {"std::string"}, 1, 1, [](ConsoleFunction& call) {
                                     std::string names;
                                     for (ConsoleCommand* command :
                                          consoleDictionary().getCommandList()) {
                                       if (command->isActive() &&
                                           equalsNoCase(command->getObjectName(), call.argText(0))) {
                                         names += command->getName();
                                         names += '\n';
                                       }
                                     }
                                     call.setResultText(names);
                                   });

ConsoleFunction s_maxLineSize(
    ioList(), "maxLineSize", CKProperty, "int",
    [](ConsoleFunction& call) { call.setResultInt(console().getMaxLineSize()); },
    [](ConsoleFunction& call) { console().setMaxLineSize(call.argInt(0)); });

ConsoleFunction s_maxHistorySize(
    ioList(), "maxHistorySize", CKProperty, "int",
    [](ConsoleFunction& call) { call.setResultInt(console().getMaxHistorySize()); },
    [](ConsoleFunction& call) { console().setMaxHistorySize(call.argInt(0)); });

ConsoleFunction s_maxCommandHistorySize(
    ioList(), "maxCommandHistorySize", CKProperty, "int",
    [](ConsoleFunction& call) { call.setResultInt(console().getMaxCommandHistorySize()); },
    [](ConsoleFunction& call) { console().setMaxCommandHistorySize(call.argInt(0)); });

ConsoleFunction s_useRelativePaths(
    ioList(), "useRelativePaths", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(console().getUseRelativePaths()); },
    [](ConsoleFunction& call) { console().setUseRelativePaths(call.argBool(0)); });

}  // namespace
}  // namespace orka::tes2::io
