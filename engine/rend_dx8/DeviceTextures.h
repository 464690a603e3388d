#pragma once
// The textures that live on the device: a mip-mapped 2D texture (also a cube
// face), a depth texture over one surface, a volume texture and a cube
// texture. Only the device texture list makes them.
#include <array>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IResourceManager.h"
#include "engine/rend/ITextures.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2 {

namespace io {
class IStreamQueue;
}
class DeviceTextureList;
class DeviceCubeTexture;

struct LevelLock {
  void* device = nullptr;
  int32_t devicePitch = 0;
  std::vector<uint8_t> buffer;
  int32_t bufferPitch = 0;
  TextureRect rect;
  int nesting = 0;
  bool written = false;
};

class DeviceTexture2D final
    : public RefCounted<ITexture2D, IDeviceTexture, io::IResource, ITextureLoadSettings> {
 public:
  DeviceTexture2D(DeviceTextureList* list, uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                  uint32_t usage, const std::string& name, DeviceCubeTexture* cube = nullptr, uint32_t face = 0);

  IBase* queryInterface(InterfaceId iid) override;
  uint32_t getType() override { return IID_ITexture2D; }
  TextureFormat getFormat() override { return m_format; }
  uint32_t getUsage() override { return m_usage; }
  int32_t getPriority() override { return m_priority; }
  void setPriority(int32_t priority) override { m_priority = priority; }
  uint32_t getLevelCount() override { return m_levels; }
  int32_t updateLevelOfDetail() override;
  bool lock(const TextureRect* rect, TextureFormat wanted, uint32_t level, TextureLock& out, uint32_t flags) override;
  bool unlock(uint32_t level) override;
  uint32_t getWidth() override { return m_width; }
  uint32_t getHeight() override { return m_height; }
  uint32_t getBitsPerPixel() override { return m_bits; }

  // The raw device lock; flags 1 locks read-only.
  bool lockDevice(uint32_t level, const TextureRect* rect, TextureLock& out, uint32_t flags);
  bool unlockDevice(uint32_t level);

  d3d8::IDirect3DBaseTexture8** getNativeTextureSlot() override;
  d3d8::IDirect3DSurface8* getSurfaceLevel(uint32_t level) override;
  void setLevelCount(uint32_t levels);
  uint32_t getDeviceMemorySize() const { return m_deviceMemory; }
  uint32_t getMemorySizeInFormat() const { return m_memory; }
  uint32_t getDeviceFormat() const { return m_deviceFormat; }
  void setSourceTexture(d3d8::IDirect3DTexture8* texture);
  void setNativeTexture(d3d8::IDirect3DTexture8* texture);
  d3d8::IDirect3DTexture8* getNativeTexture() const { return m_native; }
  // Writes or reads the cache header and every level; false on a short or mismatched stream.
  bool transferLevels(io::IBasicStream* stream, bool read);
  // Re-initialises a reused texture with new values (its device data dropped).
  void reinitialise(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format, uint32_t usage);
  // The list went away: drop device data and stop reporting to it.
  void detachList();
  void releaseDeviceOnly();

  // Resource and cache view.
  io::IAsyncRequest* beginLoad() override;
  void endLoad(io::IAsyncRequest* request) override;
  bool unload() override;
  std::string getName() override { return m_cube ? std::string() : m_name; }
  uint32_t getMemorySize() override { return m_memory; }
  bool canLoad() override;
  bool isUnloaded() override;
  bool save();

  TextureLoadSettings& loadSettings() override { return m_settings; }
  uint32_t levelBytes(uint32_t level, bool deviceFormat) const;

 private:
  ~DeviceTexture2D() override;
  uint32_t cacheLevelBytes(uint32_t level, int32_t pitch) const;
  // Takes the queue out of the streamer and unlocks the streamed levels.
  void finishStreaming(io::IStreamQueue* queue);
  // Lock records, source and native texture go.
  void dropDeviceData();
  void computeSizes();
  void validateCacheFile();

  DeviceTextureList* m_list;
  DeviceCubeTexture* m_cube;
  uint32_t m_face;
  d3d8::IDirect3DTexture8* m_native = nullptr;
  d3d8::IDirect3DTexture8* m_source = nullptr;
  TextureFormat m_format;
  uint32_t m_deviceFormat = 0;
  uint32_t m_usage;
  uint32_t m_levels;
  uint32_t m_width, m_height;
  TextureFormat m_lastWanted = TF_NOT_SUPPORTED;
  uint32_t m_bits = 0, m_deviceBits = 0;
  uint32_t m_memory = 0, m_deviceMemory = 0;
  std::vector<LevelLock> m_locks;
  std::string m_name;
  bool m_cacheable = false;
  int16_t m_firstLevel = 0, m_smallestWanted = 100;
  int32_t m_decisionFrame = 0;
  int32_t m_priority = 0;
  TextureLoadSettings m_settings;
  io::IStreamQueue* m_loadQueue = nullptr;
  uint32_t m_streamedLevels = 0;
};

class DeviceDepthTexture final : public RefCounted<ITexture2D, IDeviceTexture, IDeviceDepthTexture> {
 public:
  DeviceDepthTexture(DeviceTextureList* list, uint32_t width, uint32_t height, TextureFormat format,
                     uint32_t multiSample, uint32_t usage);
  IBase* queryInterface(InterfaceId iid) override;
  uint32_t getType() override { return IID_ITexture2D; }
  TextureFormat getFormat() override { return m_format; }
  uint32_t getUsage() override { return m_usage; }
  int32_t getPriority() override { return 0; }
  void setPriority(int32_t) override {}
  uint32_t getLevelCount() override { return 1; }
  int32_t updateLevelOfDetail() override { return -1; }
  bool lock(const TextureRect* rect, TextureFormat wanted, uint32_t level, TextureLock& out, uint32_t flags) override;
  bool unlock(uint32_t level) override;
  uint32_t getWidth() override { return m_width; }
  uint32_t getHeight() override { return m_height; }
  uint32_t getBitsPerPixel() override;
  d3d8::IDirect3DBaseTexture8** getNativeTextureSlot() override { return nullptr; }
  d3d8::IDirect3DSurface8* getSurfaceLevel(uint32_t level) override;
  d3d8::IDirect3DSurface8* getDepthSurface() override { return m_surface; }
  void setDepthSurface(d3d8::IDirect3DSurface8* surface) override;
  void reinitialise(uint32_t width, uint32_t height, TextureFormat format, uint32_t multiSample, uint32_t usage);
  uint32_t getMultiSample() const { return m_multiSample; }
  uint32_t getDeviceMemorySize() const;
  void detachList() { m_list = nullptr; }

 private:
  ~DeviceDepthTexture() override;
  DeviceTextureList* m_list;
  uint32_t m_width, m_height;
  TextureFormat m_format;
  uint32_t m_multiSample, m_usage;
  d3d8::IDirect3DSurface8* m_surface = nullptr;
  bool m_locked = false;
};

class DeviceVolumeTexture final : public RefCounted<IVolumeTexture, IDeviceTexture, ITextureLoadSettings> {
 public:
  DeviceVolumeTexture(DeviceTextureList* list, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                      TextureFormat format, uint32_t usage, const std::string& name);
  IBase* queryInterface(InterfaceId iid) override;
  uint32_t getType() override { return IID_IVolumeTexture; }
  TextureFormat getFormat() override { return m_format; }
  uint32_t getUsage() override { return m_usage; }
  int32_t getPriority() override { return m_priority; }
  void setPriority(int32_t priority) override { m_priority = priority; }
  uint32_t getLevelCount() override { return m_levels; }
  int32_t updateLevelOfDetail() override { return -1; }
  // In the device format only.
  bool lock(const TextureBox* box, TextureFormat wanted, uint32_t level, VolumeLock& out) override;
  bool unlock(uint32_t level) override;
  uint32_t getWidth() override { return m_width; }
  uint32_t getHeight() override { return m_height; }
  uint32_t getDepth() override { return m_depth; }
  uint32_t getBitsPerPixel() override;
  d3d8::IDirect3DBaseTexture8** getNativeTextureSlot() override;
  d3d8::IDirect3DSurface8* getSurfaceLevel(uint32_t) override { return nullptr; }
  void setNativeTexture(d3d8::IDirect3DVolumeTexture8* texture);
  void setLevelCount(uint32_t levels) { m_levels = levels; }
  uint32_t getDeviceFormat() const { return m_deviceFormat; }
  uint32_t getDeviceMemorySize() const;
  const std::string& name() const { return m_name; }
  TextureLoadSettings& loadSettings() override { return m_settings; }
  void detachList();
  // Writes or reads the cache header and every level; false on a short or
  // mismatched stream, or for a block-compressed format (no cache file).
  bool transferLevels(io::IBasicStream* stream, bool read);
  // Writes the cache file of a named texture.
  bool save();

 private:
  ~DeviceVolumeTexture() override;
  void validateCacheFile();
  // Walks the level's rows in the device's locked memory.
  bool transferLevel(io::IBasicStream* stream, uint32_t level, bool read);

  DeviceTextureList* m_list;
  uint32_t m_width, m_height, m_depth, m_levels;
  TextureFormat m_format;
  uint32_t m_usage;
  uint32_t m_deviceFormat = 0;
  std::string m_name;
  d3d8::IDirect3DVolumeTexture8* m_native = nullptr;
  std::vector<int> m_locked;
  std::vector<bool> m_written;
  bool m_cacheable = false;
  int32_t m_priority = 0;
  TextureLoadSettings m_settings;
};

class DeviceCubeTexture final
    : public RefCounted<ICubeTexture, IDeviceTexture, io::IResource, ITextureLoadSettings> {
 public:
  DeviceCubeTexture(DeviceTextureList* list, uint32_t edge, uint32_t levels, TextureFormat format, uint32_t usage);
  IBase* queryInterface(InterfaceId iid) override;
  uint32_t getType() override { return IID_ICubeTexture; }
  TextureFormat getFormat() override { return m_format; }
  uint32_t getUsage() override { return m_usage; }
  int32_t getPriority() override { return m_priority; }
  void setPriority(int32_t priority) override { m_priority = priority; }
  uint32_t getLevelCount() override { return m_levels; }
  int32_t updateLevelOfDetail() override { return -1; }
  ITexture2D* getFace(uint32_t index) override;
  uint32_t getEdgeLength() override { return m_edge; }
  void setFace(uint32_t index, ITexture2D* texture) override;
  d3d8::IDirect3DBaseTexture8** getNativeTextureSlot() override;
  d3d8::IDirect3DSurface8* getSurfaceLevel(uint32_t) override { return nullptr; }
  bool makeFaces();
  // Has the list create the cube when it has none; false when that fails.
  bool ensureNative();
  d3d8::IDirect3DCubeTexture8* native() const { return m_native; }
  void setNativeTexture(d3d8::IDirect3DCubeTexture8* texture);
  void setLevelCount(uint32_t levels);
  uint32_t getDeviceFormat() const { return m_deviceFormat; }
  uint32_t getDeviceMemorySize() const;
  TextureLoadSettings& loadSettings() override { return m_settings; }
  void detachList();

  // The resource view of a cube: no name, no cache file, nothing to load.
  io::IAsyncRequest* beginLoad() override { return nullptr; }
  void endLoad(io::IAsyncRequest*) override {}
  bool unload() override;
  std::string getName() override { return std::string(); }
  uint32_t getMemorySize() override { return getDeviceMemorySize(); }
  bool canLoad() override { return false; }
  bool isUnloaded() override { return m_native == nullptr; }

 private:
  ~DeviceCubeTexture() override;
  DeviceTextureList* m_list;
  uint32_t m_edge, m_levels;
  TextureFormat m_format;
  uint32_t m_usage;
  uint32_t m_deviceFormat = 0;
  d3d8::IDirect3DCubeTexture8* m_native = nullptr;
  std::array<DeviceTexture2D*, 6> m_faces{};
  int32_t m_priority = 0;
  TextureLoadSettings m_settings;
};

}  // namespace orka::tes2
