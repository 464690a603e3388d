#pragma once
// A file system double for a read-only install: the disk, except that nothing
// under the game's own tree may be written, copied into or deleted there.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IFileSystem.h"

namespace orka::test {

// The disk, except that nothing under "mods/" may be written, copied into or deleted.
// Takes over the caller's reference to the disk.
class ReadOnlyGameTree final : public tes2::RefCounted<tes2::io::IFileSystem> {
 public:
  explicit ReadOnlyGameTree(tes2::io::IFileSystem* disk) : m_disk(disk) {}
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::io::IID_IFileSystem || iid == tes2::IID_IBase ? this : nullptr;
  }
  tes2::io::IStream* open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) override {
    if (access != tes2::io::FARead && inGame(path)) return nullptr;
    return m_disk->open(path, creation, access, flags);
  }
  bool exists(const std::string& path) override { return m_disk->exists(path); }
  bool deleteFile(const std::string& path) override { return !inGame(path) && m_disk->deleteFile(path); }
  bool moveFile(const std::string& from, const std::string& to) override {
    return !inGame(from) && !inGame(to) && m_disk->moveFile(from, to);
  }
  bool copyFile(const std::string& from, const std::string& to, bool failIfExists) override {
    return !inGame(to) && m_disk->copyFile(from, to, failIfExists);
  }
  bool readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) override {
    return m_disk->readFile(path, buffer, maxBytes, bytesRead);
  }
  bool writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) override {
    return !inGame(path) && m_disk->writeFile(path, buffer, count, overwrite);
  }
  uint32_t listDirectory(const std::string& path, bool recursive, std::vector<tes2::io::FileInfo>& items) override {
    return m_disk->listDirectory(path, recursive, items);
  }
  bool getFileInfo(const std::string& path, tes2::io::FileInfo& info) override {
    return m_disk->getFileInfo(path, info);
  }
  bool getFullPath(std::string& path) override { return m_disk->getFullPath(path); }
  void update() override {}

 private:
  ~ReadOnlyGameTree() override { m_disk->release(); }
  static bool inGame(const std::string& path) { return path.rfind("mods/", 0) == 0; }
  tes2::io::IFileSystem* m_disk;
};

}  // namespace orka::test
