#pragma once
// The texture file handlers: Targa, DDS, BMP, cube-map descriptions and the
// engine's raw TTX dumps. Each reads through a stream; bad files fail, they
// never crash.
#include <array>
#include <string>

#include "engine/core/RefCounted.h"
#include "engine/rend/ITextures.h"

namespace orka::tes2 {

constexpr ClassId CLSID_TargaHandler = 510004;
constexpr ClassId CLSID_DdsHandler = 510005;
constexpr ClassId CLSID_BmpHandler = 510006;
constexpr ClassId CLSID_CubeMapHandler = 510007;
constexpr ClassId CLSID_TtxHandler = 0x636a6afe;

class TextureHandlerBase : public RefCounted<ITextureHandler> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  const std::string& getExtension() override { return m_extension; }
  bool canLoad() override { return true; }
  bool canSave() override { return false; }
  bool save(io::IStream*, ITexture*) override { return false; }

 protected:
  explicit TextureHandlerBase(const char* extension) : m_extension(extension) {}

 private:
  std::string m_extension;
};

// Our own id: handlers that can expand 8-bit palettized images through a
// colour table given from outside (devices without palettized textures).
constexpr InterfaceId IID_IPalettedImageExpansion = 0x7e0c5a02;

class IPalettedImageExpansion : public IBase {
 public:
  // 256 entries of blue, green, red; null goes back to each file's own palette.
  virtual void setColourTable(const uint8_t* blueGreenRed) = 0;
  // Expands palettized images into the texture's format; answers the previous mode.
  virtual bool setExpandPaletted(bool on) = 0;
};

class TargaHandler final : public TextureHandlerBase, public IPalettedImageExpansion {
 public:
  TargaHandler() : TextureHandlerBase("TGA") {}
  uint32_t addRef() override { return TextureHandlerBase::addRef(); }
  uint32_t release() override { return TextureHandlerBase::release(); }
  IBase* queryInterface(InterfaceId iid) override;
  void setColourTable(const uint8_t* blueGreenRed) override;
  bool setExpandPaletted(bool on) override;
  bool canSave() override { return true; }
  bool loadInto(io::IStream* stream, ITexture* texture) override;
  bool save(io::IStream* stream, ITexture* texture) override;
  ITextureDescription* load(io::IStream* stream) override;

 private:
  std::array<uint8_t, 768> m_colourTable{};
  bool m_hasColourTable = false;
  bool m_expandPaletted = false;
};

class DdsHandler final : public TextureHandlerBase {
 public:
  DdsHandler() : TextureHandlerBase("DDS") {}
  bool loadInto(io::IStream* stream, ITexture* texture) override;
  ITextureDescription* load(io::IStream* stream) override;
};

class BmpHandler final : public TextureHandlerBase {
 public:
  BmpHandler() : TextureHandlerBase("BMP") {}
  bool loadInto(io::IStream* stream, ITexture* texture) override;
  ITextureDescription* load(io::IStream* stream) override;
};

class CubeMapHandler final : public TextureHandlerBase {
 public:
  CubeMapHandler() : TextureHandlerBase("TCM") {}
  bool loadInto(io::IStream* stream, ITexture* texture) override;
  ITextureDescription* load(io::IStream* stream) override;
};

class TtxHandler final : public TextureHandlerBase {
 public:
  TtxHandler() : TextureHandlerBase("TTX") {}
  bool canSave() override { return true; }
  bool loadInto(io::IStream* stream, ITexture* texture) override;
  bool save(io::IStream* stream, ITexture* texture) override;
  ITextureDescription* load(io::IStream* stream) override;
};

namespace io {
class IBasicStream;
}

namespace texture_io {
// Reads exactly n bytes; false on a short read.
bool readExact(io::IBasicStream* stream, void* buffer, uint64_t n);
// Hands a filled level 0 to the manager's mipmap filter.
void buildMipmaps(ITexture2D* texture);
}  // namespace texture_io

}  // namespace orka::tes2
