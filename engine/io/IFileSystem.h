#pragma once
// A file system: the disk, a mounted archive, a remote file server, or the file
// manager standing in for one. Operations report failure by their result (null,
// false or 0) and do not log. Paths take "/" or "\" as separators.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IStream.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IFileSystem = 0x501611fe;

class IFileSystem : public IBase {
 public:
  // creation is a FileCreation, access a FileAccess; any other value fails.
  virtual IStream* open(const std::string& path, int32_t creation, int32_t access, uint32_t flags) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual bool deleteFile(const std::string& path) = 0;
  virtual bool moveFile(const std::string& from, const std::string& to) = 0;
  virtual bool copyFile(const std::string& from, const std::string& to, bool failIfExists) = 0;
  virtual bool readFile(const std::string& path, void* buffer, uint32_t maxBytes, uint32_t& bytesRead) = 0;
  virtual bool writeFile(const std::string& path, const void* buffer, uint32_t count, bool overwrite) = 0;
  // Returns the number of items the list holds afterwards.
  virtual uint32_t listDirectory(const std::string& path, bool recursive, std::vector<FileInfo>& items) = 0;
  virtual bool getFileInfo(const std::string& path, FileInfo& info) = 0;
  virtual bool getFullPath(std::string& path) = 0;
  virtual void update() = 0;
};

}  // namespace orka::tes2::io
