// The game program: builds the application object, runs it with the command
// line inside the crash guard and ends with the run's status.
#include <string>

#include "app/CrashGuard.h"
#include "app/ExitStatus.h"
#include "app/Setup.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    std::string arg = argv[i];
    commandLine += arg.find_first_of(" \t") == std::string::npos ? arg : '"' + arg + '"';
  }
  orka::ks::Setup setup;
  return orka::ks::runGuarded([&] {
    setup.run(commandLine);
    return orka::ks::c_exitOrderly;
  });
}
