#pragma once
// What the menu tests share: a texture manager double that hands out device
// textures of chosen sizes, a fixture with the renderer on the headless
// device inside a scene, and small helpers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "tests/engine/rend_dx8/RendererFixture.h"
#include "tests/engine/rend_dx8/TextureTestSupport.h"

namespace orka::tes2::test {

// Textures by exact name: the texture size and the image size inside it.
class FakeTextureManager final : public RefCounted<ITextureManager> {
 public:
  struct Entry {
    uint32_t textureWidth, textureHeight, imageWidth, imageHeight;
    ITexture* texture = nullptr;
  };
  FakeTextureManager();
  ~FakeTextureManager() override;
  void add(const std::string& name, uint32_t textureWidth, uint32_t textureHeight, uint32_t imageWidth,
           uint32_t imageHeight) {
    entries[name] = {textureWidth, textureHeight, imageWidth, imageHeight};
  }

  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_ITextureManager ? this : nullptr;
  }
  ITexture* getTexture(const std::string& name) override;
  ITextureDescription* loadTextureFile(const std::string& fileName) override;
  void unload(const std::string& name) override { unloaded.push_back(name); }
  void setMipmaps(bool on) override { mipmaps = on; }
  bool getMipmaps() override { return mipmaps; }
  void setSizePolicy(int32_t policy) override { sizePolicy = policy; }
  int32_t getSizePolicy() override { return sizePolicy; }
  void setFormatOverride(TextureFormat from, TextureFormat to) override { overrides[from] = to; }
  bool getFormatOverride(TextureFormat from, TextureFormat& to) override;
  void clearFormatOverrides() override { overrides.clear(); }

  bool loadInto(const std::string&, ITexture*) override { return false; }
  bool saveTexture(const std::string&, ITexture*) override { return false; }
  bool reload(const std::string&) override { return false; }
  bool reloadTexture(ITexture*) override { return false; }
  void reloadAll() override {}
  void unloadAll() override {}
  bool fileExists(const std::string& name) override { return entries.count(name) != 0; }
  bool getTextureName(ITexture*, std::string&) override { return false; }
  void addHandler(ITextureHandler*) override {}
  void removeHandler(ITextureHandler*) override {}
  ITextureHandler* getHandler(const std::string&) override { return nullptr; }
  void setSkipMipmaps(int32_t) override {}
  int32_t getSkipMipmaps() override { return 0; }
  void setSkipMipmapsOverride(int32_t) override {}
  int32_t getSkipMipmapsOverride() override { return -1; }
  void setMipmapFilter(IScaleFilter*) override {}
  IScaleFilter* getMipmapFilter() override { return nullptr; }
  void writePreCache() override {}
  void readPreCache() override {}
  void setAlternativePath(const std::string&) override {}
  void addAlternativePath(const std::string&) override {}
  void setAlternativePathsLocked(bool) override {}
  void preloadAll() override {}
  void setPreCacheFolder(const std::string&) override {}
  bool isLoadingDisabled() override { return false; }
  void setLoadingDisabled(bool) override {}
  bool setSkipMipmapsEnabled(bool) override { return false; }
  bool setPreCacheRecording(bool) override { return false; }
  void cacheTexture(const std::string&) override {}

  std::map<std::string, Entry> entries;
  std::vector<std::string> requested;  // getTexture names, in order
  std::vector<std::string> unloaded;
  std::map<TextureFormat, TextureFormat> overrides;
  // The overrides in force at each getTexture call.
  std::vector<std::map<TextureFormat, TextureFormat>> overridesAtRequest;
  bool mipmaps = true;
  int32_t sizePolicy = 0;

 private:
  ITextureManager* m_previous;
};

// The renderer on the headless device, a texture manager double, files on disk
// in a temporary folder; a scene is open between SetUp and TearDown.
class MenuTest : public RendererTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::vector<std::string> calls(size_t from, const std::string& prefix) const {
    return control->callsFrom(from, prefix);
  }

  std::unique_ptr<DiskFiles> files;
  FakeTextureManager* textures = nullptr;
};

}  // namespace orka::tes2::test
