#pragma once
// Names and opens the cache files "Cache/<name>.cache" through a file system
// (the file manager unless another is set). The null class opens nothing.
#include <cstdint>
#include <string>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/io/ICacheManager.h"

namespace orka::tes2::io {

constexpr ClassId CLSID_CacheManager = 0x453855fe;
constexpr ClassId CLSID_NullCacheManager = 0x4a07c0fe;
constexpr const char* c_cacheManagerClassName = "orka.tes2.io.CacheManager.Standard";
constexpr const char* c_nullCacheManagerClassName = "orka.tes2.io.CacheManager.Null";

class CacheManager final : public RefCounted<ICacheManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  IStream* createCacheFile(const std::string& name) override;
  IAsyncStream* openCacheFile(const std::string& name) override;
  bool cacheFileExists(const std::string& name) override;
  bool deleteCacheFile(const std::string& name) override;
  // Deletes every file below "Cache"; the folder itself stays.
  void clearCache() override;
  void setFileSystem(IFileSystem* fileSystem) override;

  static std::string cachePath(const std::string& name) { return "Cache/" + name + ".cache"; }

 private:
  ~CacheManager() override;
  IFileSystem* fileSystem();

  IFileSystem* m_fileSystem = nullptr;
};

class NullCacheManager final : public RefCounted<ICacheManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override;

  IStream* createCacheFile(const std::string&) override { return nullptr; }
  IAsyncStream* openCacheFile(const std::string&) override { return nullptr; }
  bool cacheFileExists(const std::string&) override { return false; }
  bool deleteCacheFile(const std::string&) override { return false; }
  void clearCache() override {}
  void setFileSystem(IFileSystem*) override {}

 private:
  ~NullCacheManager() override = default;
};

}  // namespace orka::tes2::io
