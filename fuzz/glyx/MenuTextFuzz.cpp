// Menu texts through the text reader: parsed, built, saved as menu files and
// dumped back into text, all in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSupport.h"
#include "glyx/MenuText.h"
#include "tests/glyx/support/RecordingSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  orka::glyx::testing::RecordingSystem system;
  system.init();
  orka::glyx::MenuText text(system);
  std::string input(reinterpret_cast<const char*>(data), size);
  if (!text.read(input, "fuzz.menu") || !text.finish()) return 0;
  text.saveNamedObjects();
  std::vector<orka::glyx::Object*> objects;
  system.forEachObject([&objects](orka::glyx::Object* object) { objects.push_back(object); });
  for (orka::glyx::Object* object : objects) {
    std::string out, error;
    orka::glyx::dumpMenuText(system, object, out, error);
  }
  return 0;
}
