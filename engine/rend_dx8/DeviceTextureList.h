#pragma once
// The factory and registry of every texture on the device, and what the
// device knows of texture formats: the supported candidates and the map from
// engine formats to the device formats they are stored in.
#include <map>
#include <memory>
#include <vector>

#include "engine/rend/ITextures.h"
#include "engine/rend/RendererParts.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2 {

class DeviceCubeTexture;
class DeviceDepthTexture;
class DeviceTexture2D;
class DeviceVolumeTexture;
class IPCRenderer;

class DeviceTextureList final : public ITextureList {
 public:
  explicit DeviceTextureList(IPCRenderer& renderer);
  ~DeviceTextureList() override;

  ITexture* createDepthTexture(uint32_t width, uint32_t height, TextureFormat format, MultiSampleMode multiSample,
                               uint32_t usage, ITexture* reuse) override;
  ITexture* createTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format, uint32_t usage,
                          const std::string& name, ITexture* reuse) override;
  ITexture* createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, TextureFormat format,
                                uint32_t usage, const std::string& name) override;
  ITexture* createCubeTexture(uint32_t edge, uint32_t levels, TextureFormat format, uint32_t usage,
                              const std::string& name) override;
  ITexture* loadTexture(io::IStream* stream, const std::string& name) override;
  ITexture* loadVolumeTexture(io::IStream* stream, const std::string& name);
  bool isTextureFormatSupported(TextureFormat format) override;
  bool checkFormat(TextureFormat format, uint32_t usage) override;
  TextureFormat toTextureFormat(uint32_t deviceFormat) override;
  MultiSampleMode fromDeviceMultiSample(uint32_t deviceType) override;
  void releaseDeviceOnlyTextures() override;
  int getTextureCount() override { return m_count; }
  int getTextureBytes() override { return static_cast<int>(m_bytes); }

  // The device format the engine format is stored in (unknown when unmapped).
  uint32_t getMappedFormat(TextureFormat format) const;
  const std::vector<uint32_t>& supportedFormats() const { return m_supported; }
  static uint32_t toDeviceMultiSample(uint32_t mode);
  static uint32_t volumeLevelCount(uint32_t width, uint32_t height, uint32_t depth);

  bool createDeviceTexture(DeviceTexture2D* texture);
  bool createSystemMemoryTexture(DeviceTexture2D* texture);
  bool createDeviceVolumeTexture(DeviceVolumeTexture* texture);
  bool createDeviceCubeTexture(DeviceCubeTexture* cube);
  bool createDepthSurface(DeviceDepthTexture* texture);
  bool updateTexture(d3d8::IDirect3DBaseTexture8* source, d3d8::IDirect3DBaseTexture8* destination);
  void preload(ITexture* texture);

  void remove2DTexture(DeviceTexture2D* texture);
  void removeDepthTexture(DeviceDepthTexture* texture);
  void removeVolumeTexture(DeviceVolumeTexture* texture);
  void removeCubeTexture(DeviceCubeTexture* texture);

  ITextureConverter* converter() const { return m_converter; }
  IPCRenderer& renderer() const { return m_renderer; }
  d3d8::IDirect3DDevice8* device() const { return m_device; }

 private:
  void buildFormats();
  void buildFormatMap();
  bool supported(uint32_t deviceFormat) const;

  IPCRenderer& m_renderer;
  d3d8::IDirect3DDevice8* m_device = nullptr;
  ITextureConverter* m_converter = nullptr;
  std::vector<DeviceTexture2D*> m_textures;
  std::vector<DeviceDepthTexture*> m_depthTextures;
  std::vector<DeviceVolumeTexture*> m_volumeTextures;
  std::vector<DeviceCubeTexture*> m_cubeTextures;
  std::vector<uint32_t> m_supported;
  std::map<int32_t, uint32_t> m_formatMap;
  int m_count = 0;
  int64_t m_bytes = 0;
};

std::unique_ptr<ITextureList> makeDeviceTextureList(IPCRenderer& renderer);

}  // namespace orka::tes2
