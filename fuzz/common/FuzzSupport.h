#pragma once
// What the fuzz targets share: quiet logs with asserts as findings, a reader
// that takes values off the front of the fuzzer's bytes, and a file manager
// that serves files from memory only, so no input ever reaches the disk.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/MemoryStream.h"

namespace orka::fuzz {

// Logs go nowhere (they would only slow the run down); an assert is a fault
// that bad input must never reach, so it ends the run as a finding.
inline void quietLogs() {
  static bool done = [] {
    tes2::setDebugHandler(tes2::DTAssert,
                          [](int, const std::string& directory, const std::string& fileName, int line,
                             const std::string& expression, const std::string& message,
                             const std::string&) {
                            std::fprintf(stderr, "assert %s/%s:%d %s %s\n", directory.c_str(),
                                         fileName.c_str(), line, expression.c_str(), message.c_str());
                            std::abort();
                          });
    return true;
  }();
  (void)done;
}

// Takes values off the front of the input; past its end everything reads as zero.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool atEnd() const { return m_at >= m_size; }
  size_t left() const { return m_size - m_at; }
  uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
    return v;
  }
  // Everything not yet read.
  std::string_view rest() {
    std::string_view r(reinterpret_cast<const char*>(m_data) + m_at, m_size - m_at);
    m_at = m_size;
    return r;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

// Splits text at every occurrence of separator.
inline std::vector<std::string> splitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    size_t next = text.find(separator, at);
    if (next == std::string_view::npos) {
      parts.emplace_back(text.substr(at));
      return parts;
    }
    parts.emplace_back(text.substr(at, next - at));
    at = next + separator.size();
  }
}

// A file manager over a map of in-memory files; it installs itself as the
// process's file manager while it lives.
class MemoryFiles final : public tes2::io::IFileManager {
 public:
  struct File {
    std::string data;
    bool inArchive = false;
  };
  std::map<std::string, File> files;
  // Opens beyond this many fail, so inputs that fan out into many runs stay short.
  int openLimit = 1 << 30;

  MemoryFiles() : m_previous(tes2::io::g_fileManager) { tes2::io::g_fileManager = this; }
  ~MemoryFiles() { tes2::io::g_fileManager = m_previous; }
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    using namespace tes2::io;
    return iid == IID_IFileManager || iid == IID_IFileSystem || iid == tes2::IID_IBase ? this : nullptr;
  }

  tes2::io::IStream* open(const std::string& path, int32_t, int32_t, uint32_t) override {
    using namespace tes2::io;
    openedFromArchive = false;
    if (openLimit <= 0) return nullptr;
    --openLimit;
    auto it = files.find(path);
    if (it == files.end()) return nullptr;
    openedFromArchive = it->second.inArchive;
    auto* stream = new MemoryStream();
    stream->write(it->second.data.data(), static_cast<uint32_t>(it->second.data.size()));
    stream->seek(0, 0);
    return static_cast<IStream*>(stream->queryInterface(IID_IStream));
  }
  bool exists(const std::string& path) override { return files.count(path) != 0; }
  bool deleteFile(const std::string&) override { return false; }
  bool moveFile(const std::string&, const std::string&) override { return false; }
  bool copyFile(const std::string&, const std::string&, bool) override { return false; }
  bool readFile(const std::string&, void*, uint32_t, uint32_t&) override { return false; }
  bool writeFile(const std::string&, const void*, uint32_t, bool) override { return false; }
  uint32_t listDirectory(const std::string&, bool, std::vector<tes2::io::FileInfo>& items) override {
    return static_cast<uint32_t>(items.size());
  }
  bool getFileInfo(const std::string&, tes2::io::FileInfo&) override { return false; }
  bool getFullPath(std::string&) override { return false; }
  void update() override {}
  void setFileSystem(tes2::io::IFileSystem*) override {}
  tes2::io::IFileSystem* getFileSystem() override { return nullptr; }
  void addArchiveHandler(tes2::io::IArchiveHandler*) override {}
  void removeArchiveHandler(tes2::io::IArchiveHandler*) override {}
  bool addPathOverload(const std::string&, const std::string&) override { return false; }
  bool removePathOverload(const std::string&, const std::string&) override { return false; }
  bool mountArchiveDirectory(const std::string&, const std::string&) override { return false; }
  bool removeArchiveDirectory(const std::string&) override { return false; }
  tes2::io::IFileSystem* openArchive(const std::string&, uint32_t) override { return nullptr; }
  bool mountArchive(const std::string&, const std::string&) override { return false; }
  void unmountAll() override {}
  void addMergeDirectory(const std::string&) override {}
  void setMergeDirectories(const std::vector<std::string>&) override {}

 private:
  tes2::io::IFileManager* m_previous;
};

}  // namespace orka::fuzz
