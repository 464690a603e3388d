#pragma once
// The texture interfaces beyond the 2D face: volume and cube textures, memory
// textures, texture descriptions, the converter, the mipmap filter, file
// handlers and the load settings a texture keeps for its reloads.
#include <cstdint>
#include <string>

#include "engine/rend/ITexture.h"

namespace orka::tes2 {

namespace io {
class IStream;
}

constexpr InterfaceId IID_ITextureHandler = 500009;
constexpr InterfaceId IID_ITextureFileLoader = 500010;
constexpr InterfaceId IID_ITextureFileReader = 500011;
constexpr InterfaceId IID_ITextureStreamReader = 500012;
constexpr InterfaceId IID_ITextureDescription = 500014;
constexpr InterfaceId IID_ITextureDescription2D = 500015;
constexpr InterfaceId IID_IVolumeTextureDescription = 500016;
constexpr InterfaceId IID_ICubeTextureDescription = 500017;
constexpr InterfaceId IID_ITextureConverter = 500019;
constexpr InterfaceId IID_IMemoryTexture2D = 500020;
constexpr InterfaceId IID_IMemoryVolumeTexture = 500021;
constexpr InterfaceId IID_IScaleFilter = 500026;
constexpr InterfaceId IID_IDevice2DTexture = 1100040;
constexpr InterfaceId IID_IDeviceVolumeTexture = 1100140;
constexpr InterfaceId IID_IDeviceCubeTexture = 1100060;
constexpr InterfaceId IID_ITextureResource = 0x499309fe;
constexpr InterfaceId IID_ITextureCacheEntry = 0x189a92ff;
// Our own: the settings a texture was loaded with.
constexpr InterfaceId IID_ITextureLoadSettings = 0x7e0c5a01;

constexpr ClassId CLSID_TextureConverter = 510012;
constexpr ClassId CLSID_AverageMipmapScaleFilter = 0xcd3279fb;

// Usage bits of textures.
constexpr uint32_t TUDeviceOnly = 2, TUSystemMemory = 4, TURenderTarget = 8, TUDepthStencil = 0x10,
                   TUNoMipmaps = 0x20, TUCreateNow = 0x40;

struct TextureLoadSettings {
  int32_t skipOverride = -1;
  bool mipmaps = true;
  int32_t sizePolicy = 0;
};

class ITextureLoadSettings : public IBase {
 public:
  virtual TextureLoadSettings& loadSettings() = 0;
};

struct TextureBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0, front = 0, back = 0;
};

struct VolumeLock {
  void* data = nullptr;
  int32_t rowPitch = 0;
  int32_t slicePitch = 0;
};

class IVolumeTexture : public ITexture {
 public:
  virtual TextureFormat getFormat() = 0;
  virtual uint32_t getUsage() = 0;
  virtual int32_t getPriority() = 0;
  virtual void setPriority(int32_t priority) = 0;
  virtual uint32_t getLevelCount() = 0;
  virtual int32_t updateLevelOfDetail() = 0;
  virtual bool lock(const TextureBox* box, TextureFormat wanted, uint32_t level, VolumeLock& out) = 0;
  virtual bool unlock(uint32_t level) = 0;
  virtual uint32_t getWidth() = 0;
  virtual uint32_t getHeight() = 0;
  virtual uint32_t getDepth() = 0;
  virtual uint32_t getBitsPerPixel() = 0;
};

class ICubeTexture : public ITexture {
 public:
  virtual TextureFormat getFormat() = 0;
  virtual uint32_t getUsage() = 0;
  virtual int32_t getPriority() = 0;
  virtual void setPriority(int32_t priority) = 0;
  virtual uint32_t getLevelCount() = 0;
  virtual int32_t updateLevelOfDetail() = 0;
  // Not counted; the cube keeps its faces.
  virtual ITexture2D* getFace(uint32_t index) = 0;
  virtual uint32_t getEdgeLength() = 0;
  virtual void setFace(uint32_t index, ITexture2D* texture) = 0;
};

class IMemoryTexture2D : public ITexture2D {
 public:
  virtual bool create(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format) = 0;
  virtual uint8_t* getData() = 0;
};

class IMemoryVolumeTexture : public IVolumeTexture {
 public:
  virtual bool create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, TextureFormat format) = 0;
  virtual uint8_t* getData() = 0;
};

// What a file describes: 2D (width, height), volume (and depth) or cube (edge).
class ITextureDescription : public IBase {
 public:
  virtual uint32_t getType() = 0;
  virtual TextureFormat getFormat() = 0;
  virtual uint32_t getLevelCount() = 0;
  virtual uint32_t getWidth() = 0;
  virtual uint32_t getHeight() = 0;
  virtual uint32_t getDepth() = 0;
  virtual uint32_t getEdgeLength() = 0;
};

struct TextureConversion {
  uint32_t width = 0, height = 0;
  TextureFormat sourceFormat = TF_NOT_SUPPORTED;
  int32_t sourcePitch = 0;
  const void* source = nullptr;
  TextureFormat destinationFormat = TF_NOT_SUPPORTED;
  int32_t destinationPitch = 0;
  void* destination = nullptr;
  bool rowByRow = false;
};

class ITextureConverter : public IBase {
 public:
  virtual bool convert(const TextureConversion& conversion) = 0;
  virtual bool canConvert(TextureFormat from, TextureFormat to) = 0;
};

class IScaleFilter : public IBase {
 public:
  virtual bool scaleLevel(ITexture2D* source, int sourceLevel, ITexture2D* destination, int destinationLevel) = 0;
  virtual bool buildMipmaps(ITexture2D* texture) = 0;
};

class ITextureHandler : public IBase {
 public:
  // The upper-case extension text.
  virtual const std::string& getExtension() = 0;
  virtual bool canLoad() = 0;
  virtual bool canSave() = 0;
  virtual bool loadInto(io::IStream* stream, ITexture* texture) = 0;
  virtual bool save(io::IStream* stream, ITexture* texture) = 0;
  // A new description with one reference, or null.
  virtual ITextureDescription* load(io::IStream* stream) = 0;
};

// Handlers that open their files themselves (video textures).
class ITextureFileLoader : public IBase {
 public:
  // A new texture with one reference, or null.
  virtual ITexture* loadFile(const std::string& fileName) = 0;
  // A new description with one reference, or null.
  virtual ITextureDescription* describeFile(const std::string& fileName) = 0;
};

class ITextureFileReader : public IBase {
 public:
  virtual bool loadInto(const std::string& fileName, ITexture* texture) = 0;
  virtual bool save(const std::string& fileName, ITexture* texture) = 0;
  virtual ITextureDescription* load(const std::string& fileName) = 0;
};

}  // namespace orka::tes2
