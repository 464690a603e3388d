#pragma once
// Turns texture names into textures: a cache by key, file handlers chosen by
// extension, alternative folders, a default texture, mipmap and size
// settings, reloads on change and the pre-cache file "texturePreCache.dat".
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IFileChangeManager.h"
#include "engine/rend/ITextureManager.h"

namespace orka::tes2 {

class TextureManager final : public RefCounted<ITextureManager, io::IFileChangeListener> {
 public:
  TextureManager();

  IBase* queryInterface(InterfaceId iid) override;
  void fileChanged(const std::string& path, uint32_t) override { reload(path); }

  bool loadInto(const std::string& name, ITexture* texture) override;
  ITexture* getTexture(const std::string& name) override;
  bool saveTexture(const std::string& fileName, ITexture* texture) override;
  ITextureDescription* loadTextureFile(const std::string& fileName) override;
  bool reload(const std::string& name) override;
  bool reloadTexture(ITexture* texture) override;
  void reloadAll() override;
  void unload(const std::string& name) override;
  void unloadAll() override;
  bool fileExists(const std::string& name) override;
  bool getTextureName(ITexture* texture, std::string& out) override;
  void addHandler(ITextureHandler* handler) override;
  void removeHandler(ITextureHandler* handler) override;
  ITextureHandler* getHandler(const std::string& extension) override;
  void setSkipMipmaps(int32_t skip) override { m_skipMipmaps = skip; }
  int32_t getSkipMipmaps() override;
  void setSkipMipmapsOverride(int32_t skip) override { m_skipOverride = skip; }
  int32_t getSkipMipmapsOverride() override { return m_skipEnabled ? m_skipOverride : 0; }
  void setMipmaps(bool on) override { m_mipmaps = on; }
  bool getMipmaps() override { return m_mipmaps; }
  void setMipmapFilter(IScaleFilter* filter) override;
  IScaleFilter* getMipmapFilter() override { return m_filter; }
  void setSizePolicy(int32_t policy) override { m_sizePolicy = policy; }
  int32_t getSizePolicy() override { return m_sizePolicy; }
  void writePreCache() override;
  void readPreCache() override;
  void setAlternativePath(const std::string& path) override { addAlternativePath(path); }
  void addAlternativePath(const std::string& path) override;
  const std::vector<std::string>& getAlternativePaths() const { return m_alternativePaths; }
  void setAlternativePathsLocked(bool locked) override { m_alternativePathsLocked = locked; }
  void preloadAll() override;
  void setPreCacheFolder(const std::string& path) override { m_preCacheFolder = path; }
  bool isLoadingDisabled() override { return m_loadingDisabled; }
  void setLoadingDisabled(bool on) override { m_loadingDisabled = on; }
  void setFormatOverride(TextureFormat from, TextureFormat to) override { m_formatOverrides[from] = to; }
  bool getFormatOverride(TextureFormat from, TextureFormat& to) override;
  void clearFormatOverrides() override { m_formatOverrides.clear(); }
  bool setSkipMipmapsEnabled(bool on) override;
  bool setPreCacheRecording(bool on) override;
  void cacheTexture(const std::string& name) override;

  // The cache key of a name: extension removed, separators '/'.
  static std::string keyOf(const std::string& name);
  bool isCached(const std::string& key) const { return m_cache.count(key) != 0; }

 private:
  ~TextureManager() override;
  ITexture* loadWithExtensions(const std::string& key, const std::string& extension, ITexture* existing);
  ITexture* loadFromFile(const std::string& key, const std::string& extension, ITexture* existing);
  ITexture* createFromDescription(const std::string& key, ITextureDescription* description, ITexture* existing);
  ITexture* loadFromDeviceCache(const std::string& key);
  ITexture* loadDefault(bool& wasCached);
  uint32_t preCacheFlags() const;
  ITextureHandler* findHandlerFor(const std::string& extension);
  void enter(const std::string& key, ITexture* texture, int32_t skip);

  std::map<std::string, ITexture*> m_cache;
  std::vector<ITextureHandler*> m_handlers;
  std::set<std::string> m_extensions;
  int32_t m_skipOverride = -1, m_skipMipmaps = 0;
  bool m_skipEnabled = true, m_mipmaps = true, m_loadingDisabled = false;
  IScaleFilter* m_filter = nullptr;
  int32_t m_sizePolicy = 0;
  std::vector<std::string> m_alternativePaths;
  bool m_alternativePathsLocked = true;
  std::string m_preCacheFolder;
  bool m_preCacheRecording = true;
  std::map<ITexture*, uint32_t> m_preCache;
  std::map<int32_t, TextureFormat> m_formatOverrides;
};

}  // namespace orka::tes2
