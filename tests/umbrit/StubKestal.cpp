// Stands in for the game program beside the restarter: appends
// "<pid> <session> <argv[1]>" to "stub.log" in its folder, then acts as
// STUB_MODE says: "wait" sleeps, "signal" marks its window open after 1 s and
// sleeps, "exit" ends at once.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/sys/KeyStore.h"

int main(int argc, char** argv) {
  {
    std::ofstream log("stub.log", std::ios::app);
    log << ::getpid() << ' ' << ::getsid(0) << ' ' << (argc > 1 ? argv[1] : "") << '\n';
  }
  const char* mode = std::getenv("STUB_MODE");
  const std::string how = mode ? mode : "wait";
  if (how == "exit") return 0;
  if (how == "signal") {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string key = orka::platform::KeyStore().keyFile(orka::platform::c_initiatedKey);
    std::filesystem::create_directories(std::filesystem::path(key).parent_path());
    std::ofstream{key};
  }
  std::this_thread::sleep_for(std::chrono::seconds(30));
  return 0;
}
