#pragma once
// The file manager: the one place through which every file of the program is
// opened, tested, listed and read, with merge directories and mounted archives.
// Its first operations are those of IFileSystem, so it can stand wherever a
// file system is expected.
#include <string>
#include <vector>

#include "engine/io/IArchiveHandler.h"
#include "engine/io/IFileSystem.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IFileManager = 0xcc0146fb;

class IFileManager : public IFileSystem {
 public:
  // Releases the old file system and keeps a reference to the new one.
  virtual void setFileSystem(IFileSystem* fileSystem) = 0;
  // No reference added.
  virtual IFileSystem* getFileSystem() = 0;
  virtual void addArchiveHandler(IArchiveHandler* handler) = 0;
  virtual void removeArchiveHandler(IArchiveHandler* handler) = 0;
  virtual bool addPathOverload(const std::string& source, const std::string& target) = 0;
  virtual bool removePathOverload(const std::string& source, const std::string& target) = 0;
  virtual bool mountArchiveDirectory(const std::string& baseDirectory, const std::string& subPath) = 0;
  virtual bool removeArchiveDirectory(const std::string& name) = 0;
  virtual IFileSystem* openArchive(const std::string& path, uint32_t mode) = 0;
  virtual bool mountArchive(const std::string& baseDirectory, const std::string& archiveName) = 0;
  virtual void unmountAll() = 0;
  virtual void addMergeDirectory(const std::string& directory) = 0;
  virtual void setMergeDirectories(const std::vector<std::string>& directories) = 0;
  // Where a loose file is on disk for readers that open files themselves: the
  // path itself, else its copy under the first merge directory that has one;
  // the path itself when none has.
  virtual std::string findOnDisk(const std::string& path) { return path; }
};

}  // namespace orka::tes2::io
