// ZIP archives from the fuzzer's bytes: opened from memory, every entry read,
// both as listed and as the central directory names it.
#include <cstdint>
#include <string>

#include "engine/iofile/ZipArchive.h"
#include "fuzz/common/ArchiveDriver.h"

using namespace orka::tes2::io;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  orka::fuzz::MemoryFiles files;
  files.files["Archives/fuzz.zip"] = {std::string(reinterpret_cast<const char*>(data), size), false};
  auto* handler = new ZipArchiveHandler();
  if (auto* archive = static_cast<ZipArchive*>(handler->openArchive("Archives/fuzz.zip", &files, 0, ""))) {
    orka::fuzz::readWholeArchive(archive, "");
    char small[64];
    int count = 0;
    for (const ZipEntry& entry : archive->entries()) {
      if (++count > 64) break;
      if (IStream* stream = archive->open(entry.name, FCOpenExisting, FARead, 0)) stream->release();
      uint32_t got = 0;
      archive->readFile(entry.name, small, sizeof small, got);
    }
    archive->release();
  }
  handler->release();
  return 0;
}
