#pragma once
// Commands and set-up shared by the console tests: the io library's commands
// and a few test objects registered once in the process's dictionary.
#include <functional>
#include <string>

#include "engine/io/OldConsole.h"

namespace orka::tes2::io::test {

// Registers the io and test command lists once.
void registerConsoleTestCommands();

// Test.counter, the number of Secret.unlock calls and the last Test.echoArg text.
extern int g_unlockCount;
extern float g_testGravity;

// Runs fn while console runs a script (level 1), through the command Test.callback.
void inScriptLevel(OldConsole& console, const std::function<void()>& fn);

// The output lines of a console joined by line feeds.
std::string transcript(const OldConsole& console);

}  // namespace orka::tes2::io::test
