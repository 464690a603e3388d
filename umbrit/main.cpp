// Umbrit <process id> <arguments for the game program>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ExitStatus.h"
#include "platform/sys/Process.h"
#include "umbrit/Restarter.h"

int main(int argc, char** argv) {
  using namespace orka;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  umbrit::Arguments arguments;
  std::string error;
  if (!umbrit::parseArguments(args, arguments, error)) {
    std::fprintf(stderr, "Umbrit: %s\nusage: Umbrit <process id> <arguments for Kestal>\n", error.c_str());
    return ks::c_exitRestarterUsage;
  }
  std::string folder = platform::programFolder();
  if (folder.empty()) folder = "./";
  umbrit::Restarter restarter(std::move(arguments), folder);
  return restarter.run();
}
