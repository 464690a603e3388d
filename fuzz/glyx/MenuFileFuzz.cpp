// Menu files through the recording GUI System: the input is the file "Main"
// (and "Sub", so a named reference loads a second file); it is loaded, run for
// a frame, saved and loaded again, and replayed through a cache file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSupport.h"
#include "tests/glyx/support/RecordingSystem.h"

using orka::glyx::testing::RecordingSystem;

namespace {

void loadAndRun(RecordingSystem& system, const char* cache) {
  system.init();
  system.setPointerPosition(10, 20);
  system.buttonPress(1, 1, 1);
  system.buttonRelease(1, 1);
  system.load("Main", cache);
  system.update(0.1f);
  system.paint();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  std::vector<uint8_t> file(data, data + size);
  auto files = std::map<std::string, std::vector<uint8_t>>{{"Main", file}, {"Sub", file}};

  std::map<std::string, std::vector<uint8_t>> saved;
  bool savedAll = false;
  {
    RecordingSystem system;
    system.files = files;
    loadAndRun(system, nullptr);
    system.files.clear();
    savedAll = system.saveNamedObjects();
    saved = system.files;
  }
  if (savedAll && saved.count("Main")) {
    // What the library wrote, it reads back.
    RecordingSystem again;
    again.files = saved;
    again.init();
    again.load("Main");
    // Its update may fail (nodes linked in a circle meet the walk limit), its reading may not.
    for (const char* fault : {"Wrong file version", "Reading from istream", "reading from istream", "Unknown class",
                              "Unable to open"})
      if (again.logText().find(fault) != std::string::npos) __builtin_trap();
  }
  std::vector<uint8_t> cache;
  {
    RecordingSystem recording;
    recording.files = files;
    loadAndRun(recording, "main.cache");
    cache = recording.files["main.cache"];
  }
  RecordingSystem replay;
  replay.files["main.cache"] = cache;
  loadAndRun(replay, "main.cache");
  return 0;
}
