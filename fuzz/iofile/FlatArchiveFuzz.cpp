// Opens arbitrary bytes as a flat archive and reads every entry. Inputs whose
// first byte is odd are taken as patches over a valid compressed archive (a
// cut length, then offset/value pairs), so the fuzzer reaches block tables and
// LZO blocks quickly; other inputs are the archive bytes themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/MemoryStream.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::io;

// A file system of one file held in memory.
class MemoryFileSystem final : public IFileSystem {
 public:
  std::string data;
  uint32_t addRef() override { return 2; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return this; }
  IStream* open(const std::string&, int32_t creation, int32_t, uint32_t) override {
    if (creation != FCOpenExisting) return nullptr;
    IMemoryStream* stream = new MemoryStream();
    if (!data.empty()) stream->write(data.data(), static_cast<uint32_t>(data.size()));
    stream->seek(SOBegin, 0);
    return stream;
  }
  bool exists(const std::string&) override { return true; }
  bool deleteFile(const std::string&) override { return false; }
  bool moveFile(const std::string&, const std::string&) override { return false; }
  bool copyFile(const std::string&, const std::string&, bool) override { return false; }
  bool readFile(const std::string&, void*, uint32_t, uint32_t& n) override { return (n = 0); }
  bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
  uint32_t listDirectory(const std::string&, bool, std::vector<FileInfo>&) override { return 0; }
  bool getFileInfo(const std::string&, FileInfo&) override { return false; }
  bool getFullPath(std::string&) override { return false; }
  void update() override {}
};

std::string validArchive() {
  char pattern[] = "/tmp/orka-fuzz-XXXXXX";
  if (!::mkdtemp(pattern)) std::abort();
  std::string path = std::string(pattern) + "/Archives/objects.tsa";
  std::string big(70000, 'x');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  writeFlatArchive(path, {{"objects/a.con", "run x\n"}, {"objects/big.bin", big}, {"objects/s/e.txt", ""}}, true);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(pattern);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string s_valid = validArchive();
  static MemoryFileSystem s_fileSystem;
  if (size > 0 && (data[0] & 1)) {
    std::string bytes = s_valid;
    if (size >= 5) {
      uint32_t cut = uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 24;
      if (cut < bytes.size()) bytes.resize(cut);
    }
    for (size_t i = 5; i + 3 <= size && !bytes.empty(); i += 3)
      bytes[(size_t(data[i]) | size_t(data[i + 1]) << 8) % bytes.size()] = static_cast<char>(data[i + 2]);
    s_fileSystem.data = bytes;
  } else {
    s_fileSystem.data.assign(reinterpret_cast<const char*>(data), size);
  }
  auto* handler = new FlatArchiveHandler();
  IFileSystem* opened = handler->openArchive("Archives/objects.tsa", &s_fileSystem, 0);
  if (opened) {
    std::vector<FileInfo> items;
    opened->listDirectory("objects/", true, items);
    std::vector<char> buffer(80000);
    for (const FileInfo& item : items) {
      IStream* stream = opened->open("objects/" + item.name, FCOpenExisting, FARead, 0);
      if (!stream) continue;
      stream->read(buffer.data(), static_cast<uint32_t>(buffer.size()));
      stream->seek(SOBegin, 32760);
      stream->read(buffer.data(), 10);
      stream->release();
      uint32_t got = 0;
      opened->readFile("objects/" + item.name, buffer.data(), static_cast<uint32_t>(buffer.size()), got);
    }
    opened->release();
  }
  handler->release();
  return 0;
}
