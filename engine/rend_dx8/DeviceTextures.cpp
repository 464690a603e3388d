#include "engine/rend_dx8/DeviceTextures.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/io/IAsyncMultiStreamer.h"
#include "engine/io/ICacheManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamUtil.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/TextureFormat.h"
#include "engine/rend_dx8/DeviceTextureList.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

template <class T>
void releaseDevice(T*& object, const char* what) {
  if (!object) return;
  uint32_t left = object->Release();
  object = nullptr;
  if (left != 0) ORKA_LOG(DTError) << what << left;
}

RECT toRect(const TextureRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A load that completed while it was started.
class DoneRequest final : public RefCounted<io::IAsyncRequest> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == io::IID_IAsyncRequest ? this : nullptr;
  }
  bool isDone() override { return true; }
  bool wait(uint32_t) override { return true; }
};

}  // namespace

// ---- 2D texture ----

DeviceTexture2D::DeviceTexture2D(DeviceTextureList* list, uint32_t width, uint32_t height, uint32_t levels,
                                 TextureFormat format, uint32_t usage, const std::string& name,
                                 DeviceCubeTexture* cube, uint32_t face)
    : m_list(list), m_cube(cube), m_face(face), m_format(format), m_usage(usage), m_levels(levels), m_width(width),
      m_height(height), m_name(cube ? std::string() : name) {
  computeSizes();
  m_cacheable = !m_name.empty() && io::g_resourceManager && io::g_cacheManager;
  validateCacheFile();
}

DeviceTexture2D::~DeviceTexture2D() {
  if (m_loadQueue) endLoad(m_loadQueue);
  dropDeviceData();
  if (m_list && !m_cube) m_list->remove2DTexture(this);
}

void DeviceTexture2D::computeSizes() {
  m_deviceFormat = m_list ? m_list->getMappedFormat(m_format) : toDeviceTextureFormat(m_format);
  m_bits = textureFormatBits(m_format);
  TextureFormat deviceTf = fromDeviceTextureFormat(m_deviceFormat);
  m_deviceBits = deviceTf ? textureFormatBits(deviceTf) : 0;
  m_memory = m_deviceMemory = 0;
  if (!m_cube && m_levels) {
    for (uint32_t i = 0; i < m_levels; ++i) {
      m_memory += levelBytes(i, false);
      m_deviceMemory += levelBytes(i, true);
    }
  }
}

uint32_t DeviceTexture2D::levelBytes(uint32_t level, bool deviceFormat) const {
  uint32_t bits = deviceFormat ? m_deviceBits : m_bits;
  return uint32_t(uint64_t(levelSize(m_width, level)) * levelSize(m_height, level) * bits / 8);
}

void DeviceTexture2D::validateCacheFile() {
  if (!m_cacheable || !io::g_cacheManager->cacheFileExists(m_name)) return;
  io::IAsyncStream* stream = io::g_cacheManager->openCacheFile(m_name);
  bool matches = false;
  if (stream) {
    uint32_t header[6] = {};
    bool whole = true;
    for (uint32_t& v : header) whole = whole && io::StreamUtil::readInt32(stream, v) == 4;
    matches = whole && header[1] == m_width && header[2] == m_height && header[3] == m_levels &&
              header[4] == uint32_t(fromDeviceTextureFormat(m_deviceFormat)) && header[5] == m_usage;
    stream->release();
  }
  if (!matches) io::g_cacheManager->deleteCacheFile(m_name);
}

IBase* DeviceTexture2D::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_ITexture:
    case IID_ITexture2D: return static_cast<ITexture2D*>(this);
    case IID_IDeviceTexture:
    case IID_IDevice2DTexture: return static_cast<IDeviceTexture*>(this);
    case IID_ITextureResource:
    case IID_ITextureCacheEntry: return static_cast<io::IResource*>(this);
    case IID_ITextureLoadSettings: return static_cast<ITextureLoadSettings*>(this);
    default: return nullptr;
  }
}

void DeviceTexture2D::reinitialise(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                                   uint32_t usage) {
  dropDeviceData();
  m_width = width, m_height = height, m_levels = levels, m_format = format, m_usage = usage;
  computeSizes();
}

void DeviceTexture2D::dropDeviceData() {
  m_locks.clear();
  releaseDevice(m_source, "releaseSourceTexture() release error:");
  releaseDevice(m_native, "releaseNativeTexture() release error:");
}

void DeviceTexture2D::detachList() {
  dropDeviceData();
  m_list = nullptr;
}

void DeviceTexture2D::releaseDeviceOnly() { releaseDevice(m_native, "releaseNativeTexture() release error:"); }

void DeviceTexture2D::setLevelCount(uint32_t levels) {
  m_levels = levels;
  computeSizes();
}

void DeviceTexture2D::setSourceTexture(IDirect3DTexture8* texture) {
  if (texture) texture->AddRef();
  releaseDevice(m_source, "releaseSourceTexture() release error:");
  m_source = texture;
}

void DeviceTexture2D::setNativeTexture(IDirect3DTexture8* texture) {
  if (texture) texture->AddRef();
  releaseDevice(m_native, "releaseNativeTexture() release error:");
  m_native = texture;
}

IDirect3DBaseTexture8** DeviceTexture2D::getNativeTextureSlot() {
  return reinterpret_cast<IDirect3DBaseTexture8**>(&m_native);
}

IDirect3DSurface8* DeviceTexture2D::getSurfaceLevel(uint32_t level) {
  IDirect3DSurface8* surface = nullptr;
  if (m_cube) {
    if (m_cube->ensureNative())
      m_cube->native()->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(m_face), level, &surface);
    return surface;
  }
  if (!m_native && m_list) m_list->createDeviceTexture(this);
  if (m_native) m_native->GetSurfaceLevel(level, &surface);
  return surface;
}

int32_t DeviceTexture2D::updateLevelOfDetail() {
  if (!gRenderer) return -1;
  float factor = gRenderer->getCurrentLodFactor();
  if (factor < 0.0f) {
    if (m_firstLevel > 0) {
      m_firstLevel = 0;
      return 0;
    }
    return -1;
  }
  int levels = int(m_levels);
  int wanted = factor > 1.0f ? levels - 1 : int(float(levels - 1) * factor);
  if (wanted < m_smallestWanted) m_smallestWanted = int16_t(wanted);
  int frame = gRenderer->getFrameCount();
  if (frame < m_decisionFrame) return -1;
  m_decisionFrame = frame + 30;
  if (m_smallestWanted == m_firstLevel) {
    m_smallestWanted = 100;
    return -1;
  }
  if (levels - m_smallestWanted < 5) return -1;
  m_firstLevel = m_smallestWanted;
  m_smallestWanted = 100;
  return m_firstLevel;
}

bool DeviceTexture2D::lockDevice(uint32_t level, const TextureRect* rect, TextureLock& out, uint32_t flags) {
  if (!m_list) return false;
  if (!m_cube) {
    if (!m_native && !m_list->createDeviceTexture(this)) return false;
    if ((m_usage & TUDeviceOnly) && !m_source && !m_list->createSystemMemoryTexture(this)) return false;
  }
  if (level >= m_levels && !m_cube) return false;
  D3DLOCKED_RECT locked{};
  RECT r{};
  const RECT* pr = rect ? (r = toRect(*rect), &r) : nullptr;
  uint32_t lockFlags = (flags & 1) ? D3DLOCK_READONLY : 0;
  HRESULT hr;
  if (m_source) {
    hr = m_source->LockRect(level, &locked, pr, lockFlags);
  } else if (m_cube) {
    if (!m_cube->ensureNative()) return false;
    hr = m_cube->native()->LockRect(static_cast<D3DCUBEMAP_FACES>(m_face), level, &locked, pr, lockFlags);
  } else {
    hr = m_native->LockRect(level, &locked, pr, lockFlags);
  }
  if (hr != D3D_OK) return false;
  out.data = locked.pBits;
  out.pitch = locked.Pitch;
  return true;
}

bool DeviceTexture2D::unlockDevice(uint32_t level) {
  if (level < m_locks.size()) m_locks[level].device = nullptr;
  if (m_source) {
    if (m_source->UnlockRect(level) != D3D_OK) return false;
    return m_list && m_native && m_list->updateTexture(m_source, m_native);
  }
  if (m_cube) return m_cube->native() && m_cube->native()->UnlockRect(static_cast<D3DCUBEMAP_FACES>(m_face), level) == D3D_OK;
  return m_native && m_native->UnlockRect(level) == D3D_OK;
}

bool DeviceTexture2D::lock(const TextureRect* rect, TextureFormat wanted, uint32_t level, TextureLock& out,
                           uint32_t flags) {
  // A full chain asked with 0 levels learns its count from the device.
  if (m_levels == 0 && !m_cube && !m_native && m_list) m_list->createDeviceTexture(this);
  if (level >= m_levels || !m_list) return false;
  if (m_locks.size() < m_levels) m_locks.resize(m_levels);
  LevelLock& rec = m_locks[level];
  if (!rec.buffer.empty() || rec.device) {
    out.data = rec.buffer.empty() ? rec.device : rec.buffer.data();
    out.pitch = rec.buffer.empty() ? rec.devicePitch : rec.bufferPitch;
    ++rec.nesting;
    return true;
  }
  m_lastWanted = wanted;
  m_deviceFormat = m_list->getMappedFormat(m_format);
  TextureFormat deviceTf = fromDeviceTextureFormat(m_deviceFormat);
  bool direct = deviceTf == wanted;
  TextureLock device;
  if (!lockDevice(level, direct ? rect : nullptr, device, flags)) return false;
  rec.device = device.data;
  rec.devicePitch = device.pitch;
  rec.nesting = 0;
  if (direct) {
    out = device;
    return true;
  }
  ITextureConverter* converter = m_list->converter();
  if (!converter || !converter->canConvert(wanted, deviceTf) || textureFormatBits(wanted) == 0) {
    unlockDevice(level);
    return false;
  }
  uint32_t w = levelSize(m_width, level), h = levelSize(m_height, level);
  if (isBlockFormat(wanted)) {
    w = w < 4 ? 4 : w;
    h = h < 4 ? 4 : h;
  }
  rec.bufferPitch = int32_t(w * textureFormatBits(wanted) / 8);
  rec.buffer.assign(size_t(rec.bufferPitch) * h, 0);
  rec.rect = rect ? *rect : TextureRect{0, 0, int32_t(levelSize(m_width, level)), int32_t(levelSize(m_height, level))};
  if ((flags & 1) && converter->canConvert(deviceTf, wanted)) {
    TextureConversion c;
    c.width = levelSize(m_width, level), c.height = levelSize(m_height, level);
    c.sourceFormat = deviceTf;
    c.sourcePitch = isBlockFormat(deviceTf) ? rec.devicePitch / 4 : rec.devicePitch;
    c.source = rec.device;
    c.destinationFormat = wanted;
    c.destinationPitch = rec.bufferPitch;
    c.destination = rec.buffer.data();
    converter->convert(c);
  }
  out.data = rec.buffer.data();
  out.pitch = rec.bufferPitch;
  return true;
}

bool DeviceTexture2D::unlock(uint32_t level) {
  if (level >= m_locks.size()) return false;
  LevelLock& rec = m_locks[level];
  if (!rec.buffer.empty() && rec.nesting == 0) {
    bool haveNative = m_cube ? m_cube->native() != nullptr : m_native != nullptr;
    if (!haveNative || !rec.device) {
      rec.buffer.clear();
      rec.buffer.shrink_to_fit();
      return false;
    }
    TextureConversion c;
    c.width = levelSize(m_width, level), c.height = levelSize(m_height, level);
    c.sourceFormat = m_lastWanted;
    c.sourcePitch = rec.bufferPitch;
    c.source = rec.buffer.data();
    c.destinationFormat = fromDeviceTextureFormat(m_deviceFormat);
    c.destinationPitch = rec.devicePitch;
    c.destination = rec.device;
    if (m_list && m_list->converter()) m_list->converter()->convert(c);
    rec.buffer.clear();
    rec.buffer.shrink_to_fit();
  }
  if (!rec.device || rec.nesting > 0) {
    if (rec.nesting > 0) --rec.nesting;
    return true;
  }
  if (!unlockDevice(level)) return false;
  rec.written = true;
  bool all = true;
  for (uint32_t i = 0; i < m_levels && i < m_locks.size(); ++i) all = all && m_locks[i].written;
  if (all && m_locks.size() >= m_levels && io::g_cacheManager && m_cacheable) save();
  return true;
}

bool DeviceTexture2D::transferLevels(io::IBasicStream* stream, bool read) {
  if (!stream) return false;
  uint32_t deviceTf = uint32_t(fromDeviceTextureFormat(m_deviceFormat));
  uint32_t header[6] = {IID_ITexture2D, m_width, m_height, m_levels, deviceTf, m_usage};
  if (read) {
    uint32_t got[6] = {};
    for (uint32_t& v : got) {
      if (io::StreamUtil::readInt32(stream, v) != 4) return false;
    }
    // A cache file for another shape is never read into this one.
    if (got[1] != m_width || got[2] != m_height || got[3] != m_levels || got[4] != deviceTf) return false;
  } else {
    for (uint32_t v : header) {
      if (io::StreamUtil::writeInt32(stream, int32_t(v)) != 4) return false;
    }
  }
  for (uint32_t level = 0; level < m_levels; ++level) {
    TextureLock locked;
    if (!lockDevice(level, nullptr, locked, read ? 0 : 1)) return false;
    uint32_t bytes = cacheLevelBytes(level, locked.pitch);
    uint32_t done = read ? stream->read(locked.data, bytes) : stream->write(locked.data, bytes);
    unlockDevice(level);
    if (done != bytes) return false;
  }
  return true;
}

bool DeviceTexture2D::save() {
  if (!m_cacheable || !io::g_cacheManager || m_cube) return false;
  io::IStream* stream = io::g_cacheManager->createCacheFile(m_name);
  if (!stream) return false;
  bool ok = transferLevels(stream, false);
  stream->release();
  if (!ok) io::g_cacheManager->deleteCacheFile(m_name);
  return ok;
}

io::IAsyncRequest* DeviceTexture2D::beginLoad() {
  if (m_cube || !m_cacheable || !io::g_cacheManager || m_loadQueue || !m_list) return nullptr;
  io::IAsyncStream* stream = io::g_cacheManager->openCacheFile(m_name);
  if (!stream) return nullptr;
  if (!io::g_asyncMultiStreamer) {
    // Without the streamer the levels are read at once.
    bool ok = transferLevels(stream, true);
    stream->release();
    return ok ? new DoneRequest() : nullptr;
  }
  uint32_t header[6] = {};
  bool ok = true;
  for (uint32_t& v : header) ok = ok && io::StreamUtil::readInt32(stream, v) == 4;
  ok = ok && header[1] == m_width && header[2] == m_height && header[3] == m_levels &&
       header[4] == uint32_t(fromDeviceTextureFormat(m_deviceFormat));
  if (!ok || (!m_native && !m_list->createDeviceTexture(this))) {
    stream->release();
    return nullptr;
  }
  io::IStreamQueue* queue = io::g_asyncMultiStreamer->createQueue(stream);
  stream->release();
  if (!queue) return nullptr;
  // One read per level straight into the locked level; the levels stay
  // locked until the load ends.
  uint32_t offset = 24;
  m_streamedLevels = 0;
  for (uint32_t level = 0; level < m_levels && ok; ++level) {
    TextureLock locked;
    ok = lockDevice(level, nullptr, locked, 0);
    if (!ok) break;
    ++m_streamedLevels;
    uint32_t bytes = cacheLevelBytes(level, locked.pitch);
    ok = queue->addRead(locked.data, offset, bytes) >= 0;
    offset += bytes;
  }
  if (!ok || !queue->start()) {
    finishStreaming(queue);
    queue->release();
    return nullptr;
  }
  m_loadQueue = queue;
  return queue;
}

void DeviceTexture2D::finishStreaming(io::IStreamQueue* queue) {
  if (io::g_asyncMultiStreamer) io::g_asyncMultiStreamer->removeQueue(queue);
  for (uint32_t level = 0; level < m_streamedLevels; ++level) unlockDevice(level);
  m_streamedLevels = 0;
}

// The caller releases the request afterwards.
void DeviceTexture2D::endLoad(io::IAsyncRequest* request) {
  if (!request || request != m_loadQueue) return;
  finishStreaming(m_loadQueue);
  m_loadQueue = nullptr;
}

uint32_t DeviceTexture2D::cacheLevelBytes(uint32_t level, int32_t pitch) const {
  uint32_t h = levelSize(m_height, level);
  if (isBlockFormat(fromDeviceTextureFormat(m_deviceFormat))) return h > 3 ? uint32_t(pitch) * h / 4 : uint32_t(pitch);
  return uint32_t(pitch) * h;
}

bool DeviceTexture2D::unload() {
  if (!m_cacheable || !m_native) return false;
  IDirect3DTexture8* native = m_native;
  m_native = nullptr;
  return native->Release() == 0;
}

bool DeviceTexture2D::canLoad() { return !m_cube && m_cacheable && io::g_cacheManager->cacheFileExists(m_name); }

bool DeviceTexture2D::isUnloaded() { return m_cube ? m_cube->native() == nullptr : m_native == nullptr; }

// ---- depth texture ----

DeviceDepthTexture::DeviceDepthTexture(DeviceTextureList* list, uint32_t width, uint32_t height, TextureFormat format,
                                       uint32_t multiSample, uint32_t usage)
    : m_list(list), m_width(width), m_height(height), m_format(format), m_multiSample(multiSample), m_usage(usage) {}

DeviceDepthTexture::~DeviceDepthTexture() {
  if (m_surface) m_surface->Release();
  if (m_list) m_list->removeDepthTexture(this);
}

IBase* DeviceDepthTexture::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_ITexture:
    case IID_ITexture2D: return static_cast<ITexture2D*>(this);
    case IID_IDeviceTexture: return static_cast<IDeviceTexture*>(this);
    case IID_IDeviceDepthTexture: return static_cast<IDeviceDepthTexture*>(this);
    default: return nullptr;
  }
}

uint32_t DeviceDepthTexture::getBitsPerPixel() { return textureFormatBits(m_format); }

uint32_t DeviceDepthTexture::getDeviceMemorySize() const {
  return uint32_t(uint64_t(m_width) * m_height * (m_format ? textureFormatBits(m_format) : 0) / 8);
}

void DeviceDepthTexture::setDepthSurface(IDirect3DSurface8* surface) {
  if (surface) surface->AddRef();
  if (m_surface) m_surface->Release();
  m_surface = surface;
}

IDirect3DSurface8* DeviceDepthTexture::getSurfaceLevel(uint32_t level) {
  if (level != 0 || !m_surface) return nullptr;
  m_surface->AddRef();
  return m_surface;
}

void DeviceDepthTexture::reinitialise(uint32_t width, uint32_t height, TextureFormat format, uint32_t multiSample,
                                      uint32_t usage) {
  setDepthSurface(nullptr);
  m_width = width, m_height = height, m_format = format, m_multiSample = multiSample, m_usage = usage;
}

bool DeviceDepthTexture::lock(const TextureRect* rect, TextureFormat wanted, uint32_t level, TextureLock& out,
                              uint32_t flags) {
  if (level != 0 || !m_surface || wanted != m_format || m_locked) return false;
  D3DLOCKED_RECT locked{};
  RECT r{};
  if (rect) r = toRect(*rect);
  if (m_surface->LockRect(&locked, rect ? &r : nullptr, (flags & 1) ? D3DLOCK_READONLY : 0) != D3D_OK) return false;
  out.data = locked.pBits;
  out.pitch = locked.Pitch;
  m_locked = true;
  return true;
}

bool DeviceDepthTexture::unlock(uint32_t level) {
  if (level != 0 || !m_locked) return false;
  m_locked = false;
  return m_surface->UnlockRect() == D3D_OK;
}

// ---- volume texture ----

DeviceVolumeTexture::DeviceVolumeTexture(DeviceTextureList* list, uint32_t width, uint32_t height, uint32_t depth,
                                         uint32_t levels, TextureFormat format, uint32_t usage,
                                         const std::string& name)
    : m_list(list), m_width(width), m_height(height), m_depth(depth),
      m_levels(levels ? levels : DeviceTextureList::volumeLevelCount(width, height, depth)), m_format(format),
      m_usage(usage), m_name(name) {
  m_deviceFormat = list->getMappedFormat(format);
  m_cacheable = !m_name.empty() && io::g_resourceManager && io::g_cacheManager;
  validateCacheFile();
}

void DeviceVolumeTexture::validateCacheFile() {
  if (!m_cacheable || !io::g_cacheManager->cacheFileExists(m_name)) return;
  io::IAsyncStream* stream = io::g_cacheManager->openCacheFile(m_name);
  bool matches = false;
  if (stream) {
    uint32_t header[7] = {};
    bool whole = true;
    for (uint32_t& v : header) whole = whole && io::StreamUtil::readInt32(stream, v) == 4;
    matches = whole && header[0] == IID_IVolumeTexture && header[1] == m_width && header[2] == m_height &&
              header[3] == m_depth && header[4] == m_levels &&
              header[5] == uint32_t(fromDeviceTextureFormat(m_deviceFormat)) && header[6] == m_usage;
    stream->release();
  }
  if (!matches) io::g_cacheManager->deleteCacheFile(m_name);
}

bool DeviceVolumeTexture::transferLevel(io::IBasicStream* stream, uint32_t level, bool read) {
  const TextureFormat deviceTf = fromDeviceTextureFormat(m_deviceFormat);
  D3DLOCKED_BOX locked{};
  if (m_native->LockBox(level, &locked, nullptr, read ? 0 : D3DLOCK_READONLY) != D3D_OK) return false;
  const uint32_t rowBytes = levelSize(m_width, level) * textureFormatBits(deviceTf) / 8;
  const uint32_t rows = levelSize(m_height, level), slices = levelSize(m_depth, level);
  bool ok = true;
  for (uint32_t slice = 0; slice < slices && ok; ++slice) {
    for (uint32_t row = 0; row < rows && ok; ++row) {
      auto* at = static_cast<uint8_t*>(locked.pBits) + size_t(slice) * size_t(locked.SlicePitch) +
                 size_t(row) * size_t(locked.RowPitch);
      ok = (read ? stream->read(at, rowBytes) : stream->write(at, rowBytes)) == rowBytes;
    }
  }
  m_native->UnlockBox(level);
  return ok;
}

bool DeviceVolumeTexture::transferLevels(io::IBasicStream* stream, bool read) {
  const TextureFormat deviceTf = fromDeviceTextureFormat(m_deviceFormat);
  if (!stream || !m_list || !deviceTf || isBlockFormat(deviceTf)) return false;
  if (!m_native && !m_list->createDeviceVolumeTexture(this)) return false;
  const uint32_t header[7] = {IID_IVolumeTexture, m_width, m_height, m_depth, m_levels, uint32_t(deviceTf), m_usage};
  if (read) {
    uint32_t got[7] = {};
    for (uint32_t& v : got) {
      if (io::StreamUtil::readInt32(stream, v) != 4) return false;
    }
    // A cache file for another shape is never read into this one.
    for (int i = 0; i < 6; ++i)
      if (got[i] != header[i]) return false;
  } else {
    for (uint32_t v : header) {
      if (io::StreamUtil::writeInt32(stream, int32_t(v)) != 4) return false;
    }
  }
  for (uint32_t level = 0; level < m_levels; ++level) {
    if (!transferLevel(stream, level, read)) return false;
  }
  return true;
}

bool DeviceVolumeTexture::save() {
  if (!m_cacheable || !io::g_cacheManager) return false;
  io::IStream* stream = io::g_cacheManager->createCacheFile(m_name);
  if (!stream) return false;
  const bool ok = transferLevels(stream, false);
  stream->release();
  if (!ok) io::g_cacheManager->deleteCacheFile(m_name);
  return ok;
}

DeviceVolumeTexture::~DeviceVolumeTexture() {
  releaseDevice(m_native, "releaseNativeTexture() release error:");
  if (m_list) m_list->removeVolumeTexture(this);
}

void DeviceVolumeTexture::detachList() {
  releaseDevice(m_native, "releaseNativeTexture() release error:");
  m_list = nullptr;
}

IBase* DeviceVolumeTexture::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_ITexture:
    case IID_IVolumeTexture: return static_cast<IVolumeTexture*>(this);
    case IID_IDeviceTexture:
    case IID_IDeviceVolumeTexture: return static_cast<IDeviceTexture*>(this);
    case IID_ITextureLoadSettings: return static_cast<ITextureLoadSettings*>(this);
    default: return nullptr;
  }
}

uint32_t DeviceVolumeTexture::getBitsPerPixel() { return textureFormatBits(m_format); }

uint32_t DeviceVolumeTexture::getDeviceMemorySize() const {
  TextureFormat tf = fromDeviceTextureFormat(m_deviceFormat);
  uint64_t total = 0;
  for (uint32_t i = 0; i < m_levels && tf; ++i) total += textureLevelBytes(tf, m_width, m_height, i, m_depth);
  return uint32_t(total);
}

IDirect3DBaseTexture8** DeviceVolumeTexture::getNativeTextureSlot() {
  return reinterpret_cast<IDirect3DBaseTexture8**>(&m_native);
}

void DeviceVolumeTexture::setNativeTexture(IDirect3DVolumeTexture8* texture) {
  if (texture) texture->AddRef();
  releaseDevice(m_native, "releaseNativeTexture() release error:");
  m_native = texture;
}

bool DeviceVolumeTexture::lock(const TextureBox* box, TextureFormat wanted, uint32_t level, VolumeLock& out) {
  if (!m_list || level >= m_levels || wanted != fromDeviceTextureFormat(m_deviceFormat)) return false;
  if (!m_native && !m_list->createDeviceVolumeTexture(this)) return false;
  D3DLOCKED_BOX locked{};
  D3DBOX b{};
  if (box) b = D3DBOX{uint32_t(box->left), uint32_t(box->top), uint32_t(box->right), uint32_t(box->bottom),
                      uint32_t(box->front), uint32_t(box->back)};
  if (m_native->LockBox(level, &locked, box ? &b : nullptr, 0) != D3D_OK) return false;
  out.data = locked.pBits;
  out.rowPitch = locked.RowPitch;
  out.slicePitch = locked.SlicePitch;
  return true;
}

bool DeviceVolumeTexture::unlock(uint32_t level) {
  if (!m_native || m_native->UnlockBox(level) != D3D_OK) return false;
  // Once every level has been written the texture keeps a cache file, as the 2D ones do.
  if (m_written.size() < m_levels) m_written.resize(m_levels, false);
  if (level < m_written.size()) m_written[level] = true;
  const bool all = std::find(m_written.begin(), m_written.end(), false) == m_written.end();
  if (all && m_cacheable && io::g_cacheManager) save();
  return true;
}

// ---- cube texture ----

DeviceCubeTexture::DeviceCubeTexture(DeviceTextureList* list, uint32_t edge, uint32_t levels, TextureFormat format,
                                     uint32_t usage)
    : m_list(list), m_edge(edge), m_levels(levels), m_format(format), m_usage(usage) {
  m_deviceFormat = list->getMappedFormat(format);
}

DeviceCubeTexture::~DeviceCubeTexture() {
  for (auto*& face : m_faces) {
    if (face) face->release();
    face = nullptr;
  }
  releaseDevice(m_native, "releaseNativeTexture() release error:");
  if (m_list) m_list->removeCubeTexture(this);
}

void DeviceCubeTexture::detachList() {
  for (auto* face : m_faces) {
    if (face) face->detachList();
  }
  releaseDevice(m_native, "releaseNativeTexture() release error:");
  m_list = nullptr;
}

bool DeviceCubeTexture::makeFaces() {
  for (uint32_t i = 0; i < 6; ++i) m_faces[i] = new DeviceTexture2D(m_list, m_edge, m_edge, m_levels, m_format, m_usage, "", this, i);
  return true;
}

IBase* DeviceCubeTexture::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_ITexture:
    case IID_ICubeTexture: return static_cast<ICubeTexture*>(this);
    case IID_IDeviceTexture:
    case IID_IDeviceCubeTexture: return static_cast<IDeviceTexture*>(this);
    case IID_ITextureResource:
    case IID_ITextureCacheEntry: return static_cast<io::IResource*>(this);
    case IID_ITextureLoadSettings: return static_cast<ITextureLoadSettings*>(this);
    default: return nullptr;
  }
}

bool DeviceCubeTexture::unload() {
  releaseDevice(m_native, "releaseNativeTexture() release error:");
  return true;
}

bool DeviceCubeTexture::ensureNative() { return m_native || (m_list && m_list->createDeviceCubeTexture(this)); }

ITexture2D* DeviceCubeTexture::getFace(uint32_t index) {
  if (index >= 6) return nullptr;
  ensureNative();
  return m_faces[index];
}

void DeviceCubeTexture::setFace(uint32_t index, ITexture2D* texture) {
  auto* face = dynamic_cast<DeviceTexture2D*>(texture);
  if (index >= 6 || !face) return;
  face->addRef();
  if (m_faces[index]) m_faces[index]->release();
  m_faces[index] = face;
}

IDirect3DBaseTexture8** DeviceCubeTexture::getNativeTextureSlot() {
  return reinterpret_cast<IDirect3DBaseTexture8**>(&m_native);
}

void DeviceCubeTexture::setNativeTexture(IDirect3DCubeTexture8* texture) {
  if (texture) texture->AddRef();
  releaseDevice(m_native, "releaseNativeTexture() release error:");
  m_native = texture;
}

void DeviceCubeTexture::setLevelCount(uint32_t levels) {
  m_levels = levels;
  for (auto* face : m_faces) {
    if (face) face->setLevelCount(levels);
  }
}

uint32_t DeviceCubeTexture::getDeviceMemorySize() const {
  TextureFormat tf = fromDeviceTextureFormat(m_deviceFormat);
  return uint32_t(uint64_t(m_edge) * m_edge * (tf ? textureFormatBits(tf) : 0) / 8 * 6);
}

}  // namespace orka::tes2
