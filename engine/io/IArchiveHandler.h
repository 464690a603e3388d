#pragma once
// Archive handlers open archive files as file systems that the file manager
// mounts. Every opened archive answers IArchive besides IFileSystem.
#include <cstdint>
#include <string>

#include "engine/io/IFileSystem.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_IArchiveHandler = 0xa483d7fc;
constexpr InterfaceId IID_IArchive = 0x63653afe;

class IArchiveHandler : public IBase {
 public:
  // Opens the archive file through baseSystem; null when it cannot be opened.
  // What the mode means is the handler's business (0 is reading). The mount
  // directory is the one the file manager mounts the archive on (empty when
  // it is opened on its own).
  virtual IFileSystem* openArchive(const std::string& path, IFileSystem* baseSystem, uint32_t mode,
                                   const std::string& mountDirectory) = 0;
  // Blank-separated extensions, such as "TSA".
  virtual std::string getExtensions() = 0;
  virtual bool reserved() = 0;
};

class IArchive : public IFileSystem {
 public:
  // The handler that opened the archive; no reference added.
  virtual IArchiveHandler* getArchiveHandler() = 0;
};

}  // namespace orka::tes2::io
