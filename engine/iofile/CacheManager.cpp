#include "engine/iofile/CacheManager.h"

#include <vector>

#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"

namespace orka::tes2::io {

CacheManager::~CacheManager() {
  if (m_fileSystem) m_fileSystem->release();
}

IBase* CacheManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ICacheManager) return this;
  return nullptr;
}

IFileSystem* CacheManager::fileSystem() {
  if (!m_fileSystem && g_fileManager) {
    m_fileSystem = g_fileManager;
    m_fileSystem->addRef();
  }
  return m_fileSystem;
}

void CacheManager::setFileSystem(IFileSystem* fileSystem) {
  if (fileSystem) fileSystem->addRef();
  if (m_fileSystem) m_fileSystem->release();
  m_fileSystem = fileSystem;
}

IStream* CacheManager::createCacheFile(const std::string& name) {
  if (name.empty() || !fileSystem()) return nullptr;
  return m_fileSystem->open(cachePath(name), FCCreateAlways, FAWrite, 0);
}

IAsyncStream* CacheManager::openCacheFile(const std::string& name) {
  if (name.empty() || !fileSystem()) return nullptr;
  IStream* stream = m_fileSystem->open(cachePath(name), FCOpenExisting, FARead, c_openAsync);
  if (!stream) return nullptr;
  // The reference obtained by opening passes to the asynchronous face.
  auto* async = queryAs<IAsyncStream>(stream, IID_IAsyncStream);
  if (!async) stream->release();
  return async;
}

bool CacheManager::cacheFileExists(const std::string& name) {
  return fileSystem() && m_fileSystem->exists(cachePath(name));
}

bool CacheManager::deleteCacheFile(const std::string& name) {
  return fileSystem() && m_fileSystem->deleteFile(cachePath(name));
}

void CacheManager::clearCache() {
  if (!fileSystem()) return;
  std::vector<FileInfo> items;
  m_fileSystem->listDirectory("Cache/", true, items);
  for (const FileInfo& item : items)
    if (!item.isDirectory) m_fileSystem->deleteFile("Cache/" + item.name);
}

IBase* NullCacheManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ICacheManager) return this;
  return nullptr;
}

}  // namespace orka::tes2::io
