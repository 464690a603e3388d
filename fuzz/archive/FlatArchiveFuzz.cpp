// Flat archives from the fuzzer's bytes, opened from memory as
// "Archives/objects.tsa" with every entry read. Inputs whose first byte is odd
// are patches over a valid compressed archive (a cut length, then
// offset/value pairs), so the fuzzer reaches block tables and LZO blocks
// quickly; other inputs are the archive bytes themselves. The second bit of
// the first byte serves the archive as a mappable file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "fuzz/common/ArchiveDriver.h"

using namespace orka::tes2::io;

namespace {

std::string validArchive() {
  char pattern[] = "/tmp/orka-fuzz-XXXXXX";
  if (!::mkdtemp(pattern)) std::abort();
  std::string path = std::string(pattern) + "/Archives/objects.tsa";
  std::string big(70000, 'x');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  writeFlatArchive(path, {{"objects/a.con", "run x\n"}, {"objects/big.bin", big}, {"objects/s/e.txt", ""}},
                   true);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(pattern);
  if (bytes.empty()) std::abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  static const std::string s_valid = validArchive();
  std::string bytes;
  if (size > 0 && (data[0] & 1)) {
    bytes = s_valid;
    if (size >= 5) {
      uint32_t cut = uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 24;
      if (cut < bytes.size()) bytes.resize(cut);
    }
    for (size_t i = 5; i + 3 <= size && !bytes.empty(); i += 3)
      bytes[(size_t(data[i]) | size_t(data[i + 1]) << 8) % bytes.size()] = static_cast<char>(data[i + 2]);
  } else {
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  orka::fuzz::MemoryFiles files;
  files.files["Archives/objects.tsa"] = {bytes, false};
  files.mappable = size > 0 && (data[0] & 2);  // decoded in place, as from a disk file
  auto* handler = new FlatArchiveHandler();
  if (IFileSystem* archive = handler->openArchive("Archives/objects.tsa", &files, 0, "")) {
    orka::fuzz::readWholeArchive(archive, "objects/");
    archive->release();
  }
  handler->release();
  return 0;
}
