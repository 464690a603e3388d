// The game program: builds the application object, runs it with the command
// line inside the crash guard and ends with the run's status.
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/CrashGuard.h"
#include "app/ExitStatus.h"
#include "app/Setup.h"

int main(int argc, char** argv) {
  // A restart passes its whole option text as one argument.
  const std::string commandLine = orka::ks::CommandLine::joinArguments(std::vector<std::string>(argv + 1, argv + argc));
  orka::ks::Setup setup;
  return orka::ks::runGuarded([&] {
    setup.run(commandLine);
    return setup.exitStatus;
  });
}
