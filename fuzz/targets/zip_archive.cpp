// ZIP archives as outside input: any bytes open as an archive or are refused;
// every entry then opens or is refused without reading or writing out of
// bounds and without allocating more than the file can justify.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/MemoryStream.h"
#include "engine/iofile/ZipArchive.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::io;

// A file system of one file: the fuzz input.
class OneFileSystem final : public IFileSystem {
 public:
  OneFileSystem(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint32_t addRef() override { return ++m_refs; }
  uint32_t release() override { return --m_refs; }
  IBase* queryInterface(InterfaceId iid) override { return iid == IID_IFileSystem ? this : nullptr; }
  IStream* open(const std::string&, int32_t, int32_t, uint32_t) override {
    auto* stream = new MemoryStream();
    stream->write(m_data, static_cast<uint32_t>(m_size));
    stream->seek(SOBegin, 0);
    return static_cast<IMemoryStream*>(stream);
  }
  bool exists(const std::string&) override { return true; }
  bool deleteFile(const std::string&) override { return false; }
  bool moveFile(const std::string&, const std::string&) override { return false; }
  bool copyFile(const std::string&, const std::string&, bool) override { return false; }
  bool readFile(const std::string&, void*, uint32_t, uint32_t& n) override { return (n = 0), false; }
  bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
  uint32_t listDirectory(const std::string&, bool, std::vector<FileInfo>& items) override {
    return static_cast<uint32_t>(items.size());
  }
  bool getFileInfo(const std::string&, FileInfo&) override { return false; }
  bool getFullPath(std::string&) override { return false; }
  void update() override {}

 private:
  const uint8_t* m_data;
  size_t m_size;
  uint32_t m_refs = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  OneFileSystem files(data, size);
  auto* handler = new ZipArchiveHandler();
  IFileSystem* opened = handler->openArchive("fuzz.zip", &files, 0);
  if (opened) {
    auto* archive = static_cast<ZipArchive*>(opened);
    std::vector<FileInfo> items;
    archive->listDirectory("", true, items);
    archive->listDirectory("a", false, items);
    char small[64];
    for (const ZipEntry& entry : archive->entries()) {
      if (IStream* stream = archive->open(entry.name, FCOpenExisting, FARead, 0)) stream->release();
      uint32_t got = 0;
      archive->readFile(entry.name, small, sizeof small, got);
    }
    opened->release();
  }
  handler->release();
  return 0;
}
