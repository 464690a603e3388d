// Sound patch scripts over an in-memory file tree: the input is split at
// "\n====\n" into files (the first is the script, the third lies one folder
// down) and run through the preprocessor and the patch line parser. The
// first byte picks the template level. Every loaded sample is then walked.
#include <cstdint>
#include <string>

#include "engine/sound/ControllerSet.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2::sound;

namespace {

std::string pathOf(size_t index) {
  return index == 2 ? "s/a/f2.ssc" : "s/f" + std::to_string(index) + ".ssc";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  orka::fuzz::ByteReader reader(data, size);
  static const char* const levels[] = {"", "LOW", "HIGH"};
  uint8_t choice = reader.byte();
  orka::fuzz::MemoryFiles files;
  std::vector<std::string> parts = orka::fuzz::splitAt(reader.rest(), "\n====\n");
  for (size_t i = 0; i < parts.size() && i < 8; ++i) files.add(pathOf(i), parts[i]);

  ScriptPreprocessor preprocessor;
  preprocessor.setTemplateLevel(levels[choice % 3]);
  preprocessor.setVariable("Language", "English");
  preprocessor.setVariable("Self", choice & 0x80 ? "x@Self" : "dir");
  SoundPatchList list;
  preprocessor.process(pathOf(0), &list);

  size_t total = 0;
  list.rewind();
  while (SoundPatch* patch = list.next()) {
    for (int32_t i = 0; PatchSample* sample = patch->getSample(i); ++i) {
      total += sample->fileName.size();
      if (!sample->controllers) continue;
      for (int32_t d = 0; d < c_destinationCount; ++d) total += sample->controllers->list(d).size();
    }
  }
  return total == static_cast<size_t>(-1);
}
