#pragma once
// Turns texture names into textures through the registered file handlers.
#include <string>

#include "engine/rend/ITextures.h"

namespace orka::tes2 {

constexpr InterfaceId IID_ITextureManager = 500018;
constexpr ClassId CLSID_TextureManager = 510003;

class ITextureManager : public IBase {
 public:
  virtual bool loadInto(const std::string& name, ITexture* texture) = 0;
  // One reference for the caller, or null.
  virtual ITexture* getTexture(const std::string& name) = 0;
  virtual bool saveTexture(const std::string& fileName, ITexture* texture) = 0;
  virtual ITextureDescription* loadTextureFile(const std::string& fileName) = 0;
  virtual bool reload(const std::string& name) = 0;
  virtual bool reloadTexture(ITexture* texture) = 0;
  virtual void reloadAll() = 0;
  virtual void unload(const std::string& name) = 0;
  virtual void unloadAll() = 0;
  virtual bool fileExists(const std::string& name) = 0;
  virtual bool getTextureName(ITexture* texture, std::string& out) = 0;
  virtual void addHandler(ITextureHandler* handler) = 0;
  virtual void removeHandler(ITextureHandler* handler) = 0;
  virtual ITextureHandler* getHandler(const std::string& extension) = 0;
  virtual void setSkipMipmaps(int32_t skip) = 0;
  virtual int32_t getSkipMipmaps() = 0;
  virtual void setSkipMipmapsOverride(int32_t skip) = 0;
  virtual int32_t getSkipMipmapsOverride() = 0;
  virtual void setMipmaps(bool on) = 0;
  virtual bool getMipmaps() = 0;
  virtual void setMipmapFilter(IScaleFilter* filter) = 0;
  virtual IScaleFilter* getMipmapFilter() = 0;
  virtual void setSizePolicy(int32_t policy) = 0;
  virtual int32_t getSizePolicy() = 0;
  virtual void writePreCache() = 0;
  virtual void readPreCache() = 0;
  virtual void setAlternativePath(const std::string& path) = 0;
  virtual void addAlternativePath(const std::string& path) = 0;
  virtual void setAlternativePathsLocked(bool locked) = 0;
  virtual void preloadAll() = 0;
  virtual void setPreCacheFolder(const std::string& path) = 0;
  virtual bool isLoadingDisabled() = 0;
  virtual void setLoadingDisabled(bool on) = 0;
  virtual void setFormatOverride(TextureFormat from, TextureFormat to) = 0;
  virtual bool getFormatOverride(TextureFormat from, TextureFormat& to) = 0;
  virtual void clearFormatOverrides() = 0;
  virtual bool setSkipMipmapsEnabled(bool on) = 0;
  virtual bool setPreCacheRecording(bool on) = 0;
  virtual void cacheTexture(const std::string& name) = 0;
};

extern ITextureManager* gTextureManager;

}  // namespace orka::tes2
