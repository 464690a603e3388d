#pragma once
// Names and opens the cache files ("Cache/<name>.cache") in which streamable
// resources keep their data; their content is the resources' own.
#include <string>

#include "engine/io/IFileSystem.h"

namespace orka::tes2::io {

constexpr InterfaceId IID_ICacheManager = 0x485d1efe;

class ICacheManager : public IBase {
 public:
  // Created (always) for writing; null for an empty name or on failure.
  virtual IStream* createCacheFile(const std::string& name) = 0;
  // Opened for overlapped reading, seen through its asynchronous face.
  virtual IAsyncStream* openCacheFile(const std::string& name) = 0;
  virtual bool cacheFileExists(const std::string& name) = 0;
  virtual bool deleteCacheFile(const std::string& name) = 0;
  // Deletes every cache file.
  virtual void clearCache() = 0;
  // The file system used for cache files (the file manager unless set).
  virtual void setFileSystem(IFileSystem* fileSystem) = 0;
};

}  // namespace orka::tes2::io
