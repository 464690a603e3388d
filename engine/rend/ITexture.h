#pragma once
// The texture faces the renderer core reads. The texture classes fill them in.
#include <cstdint>

#include "engine/core/IBase.h"
#include "engine/rend/RendTypes.h"

namespace orka::d3d8 {
class IDirect3DBaseTexture8;
class IDirect3DSurface8;
}  // namespace orka::d3d8

namespace orka::tes2 {

constexpr InterfaceId IID_ITexture = 500004;
constexpr InterfaceId IID_ITexture2D = 500005;
constexpr InterfaceId IID_IVolumeTexture = 500006;
constexpr InterfaceId IID_ICubeTexture = 500007;
constexpr InterfaceId IID_ITextureProxy = 500008;
constexpr InterfaceId IID_IDeviceTexture = 1100030;
constexpr InterfaceId IID_IDeviceDepthTexture = 1100160;

class ITexture : public IBase {
 public:
  // 500005, 500006 or 500007: which type interface the object also answers.
  virtual uint32_t getType() = 0;
};

struct TextureLock {
  void* data = nullptr;
  int32_t pitch = 0;
};

struct TextureRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class ITexture2D : public ITexture {
 public:
  virtual TextureFormat getFormat() = 0;
  virtual uint32_t getUsage() = 0;
  virtual int32_t getPriority() = 0;
  virtual void setPriority(int32_t priority) = 0;
  virtual uint32_t getLevelCount() = 0;
  virtual int32_t updateLevelOfDetail() = 0;
  // flags 1: the caller will read the pixels.
  virtual bool lock(const TextureRect* rect, TextureFormat wanted, uint32_t level, TextureLock& out,
                    uint32_t flags) = 0;
  virtual bool unlock(uint32_t level) = 0;
  virtual uint32_t getWidth() = 0;
  virtual uint32_t getHeight() = 0;
  virtual uint32_t getBitsPerPixel() = 0;
};

// The device side of a texture.
class IDeviceTexture : public IBase {
 public:
  // The field that holds the device texture; the state cache reads the texture through it.
  virtual d3d8::IDirect3DBaseTexture8** getNativeTextureSlot() = 0;
  virtual d3d8::IDirect3DSurface8* getSurfaceLevel(uint32_t level) = 0;  // counted
};

// The device side of a depth texture: the depth-stencil surface behind it.
class IDeviceDepthTexture : public IBase {
 public:
  virtual d3d8::IDirect3DSurface8* getDepthSurface() = 0;  // not counted
  // Takes a reference to the surface and releases the one it replaces.
  virtual void setDepthSurface(d3d8::IDirect3DSurface8* surface) = 0;
};

// A texture that stands for another one (video textures).
class ITextureProxy : public IBase {
 public:
  virtual ITexture* getProxiedTexture() = 0;  // not counted
};

}  // namespace orka::tes2
