#include "engine/rend_dx8/DeviceTextureList.h"

#include <algorithm>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/io/ICacheManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamUtil.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/TextureConverter.h"
#include "engine/rend/TextureFormat.h"
#include "engine/rend_dx8/DeviceTextures.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

constexpr uint32_t fourCC(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
         uint32_t(uint8_t(s[3])) << 24;
}

constexpr uint32_t c_candidates[31] = {
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 40, 41, 50, 51, 52, 60, 61, 62, 63, 64, 65,
    fourCC("UYVY"), fourCC("YUY2"), fourCC("DXT1"), fourCC("DXT2"), fourCC("DXT3"), fourCC("DXT4"), fourCC("DXT5"),
    75, 80};

bool isPowerOfTwoUpTo(uint32_t v, uint32_t limit) { return v >= 1 && v <= limit && (v & (v - 1)) == 0; }

template <class T>
bool eraseFrom(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

DeviceTextureList::DeviceTextureList(IPCRenderer& renderer) : m_renderer(renderer) {
  m_device = renderer.getDevice();
  if (m_device) m_device->AddRef();
  if (g_classManager) {
    m_converter = static_cast<ITextureConverter*>(
        g_classManager->createInstance(CLSID_TextureConverter, IID_ITextureConverter, nullptr));
  }
  if (!m_converter) m_converter = new TextureConverter();
  buildFormats();
  buildFormatMap();
}

DeviceTextureList::~DeviceTextureList() {
  // Textures outlive the list when their owners still hold them: they lose
  // their device data and stop reporting here.
  for (auto* t : std::vector<DeviceCubeTexture*>(m_cubeTextures)) t->detachList();
  for (auto* t : std::vector<DeviceTexture2D*>(m_textures)) t->detachList();
  for (auto* t : std::vector<DeviceVolumeTexture*>(m_volumeTextures)) t->detachList();
  for (auto* t : std::vector<DeviceDepthTexture*>(m_depthTextures)) t->detachList();
  if (m_converter) m_converter->release();
  if (m_device) m_device->Release();
}

void DeviceTextureList::buildFormats() {
  m_supported.clear();
  if (!m_device) return;
  IDirect3D8* d3d = nullptr;
  if (m_device->GetDirect3D(&d3d) != D3D_OK || !d3d) return;
  auto adapterFormat = static_cast<D3DFORMAT>(m_renderer.getBackBufferFormat());
  for (uint32_t candidate : c_candidates) {
    if (d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, 0, D3DRTYPE_TEXTURE,
                               static_cast<D3DFORMAT>(candidate)) == D3D_OK) {
      m_supported.push_back(candidate);
    }
  }
  d3d->Release();
}

bool DeviceTextureList::supported(uint32_t deviceFormat) const {
  return std::find(m_supported.begin(), m_supported.end(), deviceFormat) != m_supported.end();
}

void DeviceTextureList::buildFormatMap() {
  m_formatMap.clear();
  const bool force16 = m_renderer.getForce16BitTextures();
  const bool compressed = m_renderer.getCompressedTexturesEnabled();
  constexpr uint32_t R8G8B8 = 20, A8R8G8B8 = 21, X8R8G8B8 = 22, R5G6B5 = 23, X1R5G5B5 = 24, A1R5G5B5 = 25,
                     A4R4G4B4 = 26, A8 = 28, P8 = 41, L8 = 50;
  // Each rule is a list of steps; 0 stands for "16-bit without alpha", 1 for
  // "16-bit with alpha", and 2 for "skip" (a step switched off by a setting).
  constexpr uint32_t NoAlpha16 = 0, Alpha16 = 1, Off = 2;
  auto unless16 = [&](uint32_t f) { return force16 ? Off : f; };
  auto resolve = [&](uint32_t step) -> uint32_t {
    if (step == Off) return 0;
    if (step == NoAlpha16) return supported(R5G6B5) ? R5G6B5 : supported(X1R5G5B5) ? X1R5G5B5 : 0;
    if (step == Alpha16) return supported(A4R4G4B4) ? A4R4G4B4 : supported(A1R5G5B5) ? A1R5G5B5 : 0;
    return supported(step) ? step : 0;
  };
  auto enter = [&](int32_t tf, std::initializer_list<uint32_t> steps) {
    for (uint32_t step : steps) {
      if (uint32_t f = resolve(step)) {
        m_formatMap.emplace(tf, f);
        return;
      }
    }
  };
  auto self = [&](int32_t tf) { return compressed ? toDeviceTextureFormat(tf) : Off; };
  if (force16) {
    enter(TF_RGB_888, {NoAlpha16});
  } else {
    enter(TF_RGB_888, {R8G8B8, A8R8G8B8, NoAlpha16});
  }
  enter(TF_ARGB_8888, {unless16(A8R8G8B8), Alpha16, unless16(R8G8B8), NoAlpha16});
  if (force16) {
    enter(TF_XRGB_8888, {Alpha16, NoAlpha16});
  } else {
    enter(TF_XRGB_8888, {X8R8G8B8, Alpha16, R8G8B8, NoAlpha16});
  }
  enter(TF_ARGB_4444, {Alpha16, NoAlpha16});
  enter(TF_ARGB_1555, {A1R5G5B5, Alpha16, NoAlpha16});
  enter(TF_RGB_565, {NoAlpha16});
  enter(TF_RGB_555, {X1R5G5B5, NoAlpha16});
  if (force16) {
    enter(TF_A_8, {A8, Alpha16});
    enter(TF_L_8, {L8, NoAlpha16});
  } else {
    enter(TF_A_8, {A8, A8R8G8B8, Alpha16});
    enter(TF_L_8, {L8, A8R8G8B8, NoAlpha16});
  }
  enter(TF_P_8, {P8, unless16(R8G8B8), unless16(A8R8G8B8), NoAlpha16});
  for (int32_t tf : {TF_S3TC1, TF_S3TC2, TF_S3TC4}) {
    enter(tf, {self(tf), unless16(R8G8B8), unless16(A8R8G8B8), NoAlpha16});
  }
  for (int32_t tf : {TF_S3TC3, TF_S3TC5}) {
    enter(tf, {self(tf), unless16(A8R8G8B8), Alpha16, unless16(R8G8B8), NoAlpha16});
  }
  (void)X8R8G8B8;
}

uint32_t DeviceTextureList::getMappedFormat(TextureFormat format) const {
  auto it = m_formatMap.find(format);
  if (it != m_formatMap.end()) return it->second;
  // Depth formats are never mapped; they stand for themselves.
  return format >= TF_DEPTH_24_8 ? toDeviceTextureFormat(format) : 0;
}

bool DeviceTextureList::isTextureFormatSupported(TextureFormat format) {
  uint32_t f = toDeviceTextureFormat(format);
  return f && supported(f);
}

bool DeviceTextureList::checkFormat(TextureFormat format, uint32_t usage) {
  if (!m_device) return false;
  IDirect3D8* d3d = nullptr;
  if (m_device->GetDirect3D(&d3d) != D3D_OK || !d3d) return false;
  HRESULT hr = d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, static_cast<D3DFORMAT>(m_renderer.getBackBufferFormat()),
                                      (usage & TURenderTarget) ? D3DUSAGE_RENDERTARGET : 0, D3DRTYPE_TEXTURE,
                                      static_cast<D3DFORMAT>(toDeviceTextureFormat(format)));
  d3d->Release();
  return hr == D3D_OK;
}

TextureFormat DeviceTextureList::toTextureFormat(uint32_t deviceFormat) { return fromDeviceTextureFormat(deviceFormat); }

MultiSampleMode DeviceTextureList::fromDeviceMultiSample(uint32_t type) {
  return static_cast<MultiSampleMode>((type & 2) | ((type & 4) ? 32 : 0) | ((type & 1) || (type & 8) ? 512 : 0));
}

uint32_t DeviceTextureList::toDeviceMultiSample(uint32_t mode) {
  static const struct {
    uint32_t bit;
    const char* name;
  } c_refused[] = {{4, "MSM2SamplesMultiSampleLinearQuinCunx"},   {8, "MSM2SamplesSuperSampleHorizontalLinear"},
                   {16, "MSM2SamplesSuperSampleVerticalLinear"},  {64, "MSM4SamplesMultiSampleGaussian"},
                   {128, "MSM4SamplesSuperSampleLinear"},          {256, "MSM4SamplesSuperSampleGaussian"}};
  uint32_t type = 0;
  if (mode & 2) type = 2;
  if (mode & 32) type |= 4;
  if (mode & 512) type |= 9;
  for (const auto& r : c_refused) {
    if (mode & r.bit) ORKA_LOG(DTError) << r.name << " Not supported";
  }
  return type;
}

uint32_t DeviceTextureList::volumeLevelCount(uint32_t width, uint32_t height, uint32_t depth) {
  if (width == 0) return 0;
  uint32_t count = 0;
  while (height != 0 && depth != 0) {
    ++count;
    if (width == 1) break;
    width >>= 1, height >>= 1, depth >>= 1;
  }
  return count;
}

ITexture* DeviceTextureList::createTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                                           uint32_t usage, const std::string& name, ITexture* reuse) {
  // One-level textures without mipmaps (the manager's size policy 5) may have any size too.
  if (!(usage & (TURenderTarget | TUSystemMemory | TUNoMipmaps)) &&
      !(isPowerOfTwoUpTo(width, 4096) && isPowerOfTwoUpTo(height, 4096)))
    return nullptr;
  if (width == 0 || height == 0 || width > 4096 || height > 4096) return nullptr;
  DeviceTexture2D* texture = nullptr;
  if (reuse) {
    texture = dynamic_cast<DeviceTexture2D*>(static_cast<ITexture2D*>(reuse->queryInterface(IID_ITexture2D)));
    if (!texture) return nullptr;
    m_bytes -= texture->getDeviceMemorySize();
    texture->reinitialise(width, height, levels, format, usage);
    m_bytes += texture->getDeviceMemorySize();
  } else {
    texture = new DeviceTexture2D(this, width, height, levels, format, usage, name);
    m_textures.push_back(texture);
    if (!name.empty() && io::g_resourceManager) io::g_resourceManager->addResource(texture, 0);
    m_bytes += texture->getDeviceMemorySize();
    ++m_count;
  }
  if (usage & (TURenderTarget | TUDepthStencil | TUCreateNow)) {
    if (!createDeviceTexture(texture)) {
      if (!reuse) texture->release();
      return nullptr;
    }
  }
  return texture;
}

ITexture* DeviceTextureList::createDepthTexture(uint32_t width, uint32_t height, TextureFormat format,
                                                MultiSampleMode multiSample, uint32_t usage, ITexture* reuse) {
  DeviceDepthTexture* texture = nullptr;
  auto* reused = reuse ? dynamic_cast<DeviceDepthTexture*>(static_cast<ITexture2D*>(reuse->queryInterface(IID_ITexture2D)))
                       : nullptr;
  if (reused) {
    texture = reused;
    m_bytes -= texture->getDeviceMemorySize();
    texture->reinitialise(width, height, format, toDeviceMultiSample(multiSample), usage);
    m_bytes += texture->getDeviceMemorySize();
  } else {
    texture = new DeviceDepthTexture(this, width, height, format, toDeviceMultiSample(multiSample), usage);
    m_depthTextures.push_back(texture);
    m_bytes += texture->getDeviceMemorySize();
    ++m_count;
  }
  if (usage & TURenderTarget) createDepthSurface(texture);
  return texture;
}

ITexture* DeviceTextureList::createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                                 TextureFormat format, uint32_t usage, const std::string& name) {
  if (!isPowerOfTwoUpTo(width, 512) || !isPowerOfTwoUpTo(height, 512) || !isPowerOfTwoUpTo(depth, 512)) return nullptr;
  auto* texture = new DeviceVolumeTexture(this, width, height, depth, levels, format, usage, name);
  m_volumeTextures.push_back(texture);
  m_bytes += texture->getDeviceMemorySize();
  ++m_count;
  return texture;
}

ITexture* DeviceTextureList::createCubeTexture(uint32_t edge, uint32_t levels, TextureFormat format, uint32_t usage,
                                               const std::string&) {
  if (!isPowerOfTwoUpTo(edge, 4096)) return nullptr;
  auto* cube = new DeviceCubeTexture(this, edge, levels, format, usage);
  m_cubeTextures.push_back(cube);
  ++m_count;
  m_bytes += cube->getDeviceMemorySize();
  if (!cube->makeFaces()) {
    cube->release();
    return nullptr;
  }
  if (usage & (TURenderTarget | TUDepthStencil)) createDeviceCubeTexture(cube);
  return cube;
}

ITexture* DeviceTextureList::loadTexture(io::IStream* stream, const std::string& name) {
  if (!stream) return nullptr;
  uint32_t type = 0, width = 0, height = 0, levels = 0, format = 0, usage = 0;
  if (!io::SafeStreamUtil::readUInt32(*stream, type)) return nullptr;
  if (type == IID_IVolumeTexture) return loadVolumeTexture(stream, name);
  if (type != IID_ITexture2D) return nullptr;
  for (uint32_t* v : {&width, &height, &levels, &format, &usage}) {
    if (!io::SafeStreamUtil::readUInt32(*stream, *v)) return nullptr;
  }
  if (format > TF_DEPTH_32) return nullptr;
  ITexture* texture = createTexture(width, height, levels, static_cast<TextureFormat>(format), usage, name, nullptr);
  if (!texture) return nullptr;
  auto* resource = static_cast<io::IResource*>(texture->queryInterface(IID_ITextureCacheEntry));
  if (!resource || !resource->canLoad()) {
    texture->release();
    return nullptr;
  }
  return texture;
}

// A volume texture's cache file is read at once: the levels follow the header.
ITexture* DeviceTextureList::loadVolumeTexture(io::IStream* stream, const std::string& name) {
  uint32_t width = 0, height = 0, depth = 0, levels = 0, format = 0, usage = 0;
  for (uint32_t* v : {&width, &height, &depth, &levels, &format, &usage}) {
    if (!io::SafeStreamUtil::readUInt32(*stream, *v)) return nullptr;
  }
  if (format > TF_DEPTH_32 || levels == 0) return nullptr;
  ITexture* made = createVolumeTexture(width, height, depth, levels, static_cast<TextureFormat>(format), usage, name);
  if (!made) return nullptr;
  auto* texture = dynamic_cast<DeviceVolumeTexture*>(static_cast<IVolumeTexture*>(made->queryInterface(IID_IVolumeTexture)));
  if (!texture) {
    made->release();
    return nullptr;
  }
  stream->seek(0, 0);
  if (!texture->transferLevels(stream, true)) {
    texture->release();
    return nullptr;
  }
  return texture;
}

void DeviceTextureList::releaseDeviceOnlyTextures() {
  for (DeviceTexture2D* t : m_textures) {
    if (t->getUsage() & TUDeviceOnly) t->releaseDeviceOnly();
  }
}

bool DeviceTextureList::createDeviceTexture(DeviceTexture2D* t) {
  if (!m_device) return false;
  uint32_t u = t->getUsage();
  uint32_t usage = (u & TUDeviceOnly) ? 0 : (u & TUDepthStencil) ? D3DUSAGE_DEPTHSTENCIL : (u & TURenderTarget) ? D3DUSAGE_RENDERTARGET : 0;
  D3DPOOL pool = (u & (TURenderTarget | TUDepthStencil | TUDeviceOnly)) ? D3DPOOL_DEFAULT
                 : (u & TUSystemMemory)                               ? D3DPOOL_SYSTEMMEM
                                                                      : D3DPOOL_MANAGED;
  IDirect3DTexture8* native = nullptr;
  if (m_device->CreateTexture(t->getWidth(), t->getHeight(), t->getLevelCount(), usage,
                              static_cast<D3DFORMAT>(t->getDeviceFormat()), pool, &native) != D3D_OK ||
      !native)
    return false;
  t->setNativeTexture(native);
  native->Release();
  if (t->getLevelCount() == 0) {
    m_bytes -= t->getDeviceMemorySize();
    t->setLevelCount(native->GetLevelCount());
    m_bytes += t->getDeviceMemorySize();
  }
  return true;
}

bool DeviceTextureList::createSystemMemoryTexture(DeviceTexture2D* t) {
  if (!m_device) return false;
  IDirect3DTexture8* source = nullptr;
  if (m_device->CreateTexture(t->getWidth(), t->getHeight(), t->getLevelCount(), 0,
                              static_cast<D3DFORMAT>(t->getDeviceFormat()), D3DPOOL_SYSTEMMEM, &source) != D3D_OK ||
      !source)
    return false;
  t->setSourceTexture(source);
  source->Release();
  return true;
}

bool DeviceTextureList::createDeviceVolumeTexture(DeviceVolumeTexture* t) {
  if (!m_device) return false;
  IDirect3DVolumeTexture8* native = nullptr;
  if (m_device->CreateVolumeTexture(t->getWidth(), t->getHeight(), t->getDepth(), t->getLevelCount(), 0,
                                    static_cast<D3DFORMAT>(t->getDeviceFormat()), D3DPOOL_MANAGED, &native) != D3D_OK ||
      !native)
    return false;
  t->setNativeTexture(native);
  native->Release();
  if (t->getLevelCount() == 0) t->setLevelCount(native->GetLevelCount());
  return true;
}

bool DeviceTextureList::createDeviceCubeTexture(DeviceCubeTexture* cube) {
  if (!m_device || !m_renderer.hasCubeMaps()) return false;
  uint32_t u = cube->getUsage();
  uint32_t usage = (u & TUDepthStencil) ? D3DUSAGE_DEPTHSTENCIL : (u & TURenderTarget) ? D3DUSAGE_RENDERTARGET : 0;
  D3DPOOL pool = (u & (TURenderTarget | TUDepthStencil)) ? D3DPOOL_DEFAULT
                 : (u & TUSystemMemory)                 ? D3DPOOL_SYSTEMMEM
                                                        : D3DPOOL_MANAGED;
  IDirect3DCubeTexture8* native = nullptr;
  if (m_device->CreateCubeTexture(cube->getEdgeLength(), cube->getLevelCount(), usage,
                                  static_cast<D3DFORMAT>(cube->getDeviceFormat()), pool, &native) != D3D_OK ||
      !native)
    return false;
  cube->setNativeTexture(native);
  native->Release();
  if (cube->getLevelCount() == 0) cube->setLevelCount(native->GetLevelCount());
  return true;
}

bool DeviceTextureList::createDepthSurface(DeviceDepthTexture* t) {
  if (!m_device) return false;
  IDirect3DSurface8* surface = nullptr;
  if (m_device->CreateDepthStencilSurface(t->getWidth(), t->getHeight(),
                                          static_cast<D3DFORMAT>(toDeviceTextureFormat(t->getFormat())),
                                          static_cast<D3DMULTISAMPLE_TYPE>(t->getMultiSample()), &surface) != D3D_OK ||
      !surface)
    return false;
  t->setDepthSurface(surface);
  surface->Release();
  return true;
}

bool DeviceTextureList::updateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) {
  return m_device && m_device->UpdateTexture(source, destination) == D3D_OK;
}

void DeviceTextureList::preload(ITexture* texture) {
  auto* device = queryAs<IDeviceTexture>(texture, IID_IDeviceTexture);
  if (device && device->getNativeTextureSlot() && *device->getNativeTextureSlot())
    (*device->getNativeTextureSlot())->PreLoad();
}

void DeviceTextureList::remove2DTexture(DeviceTexture2D* texture) {
  if (io::g_resourceManager) io::g_resourceManager->removeResource(texture);
  if (!eraseFrom(m_textures, texture)) return;
  m_bytes -= texture->getDeviceMemorySize();
  --m_count;
}

void DeviceTextureList::removeDepthTexture(DeviceDepthTexture* texture) {
  if (!eraseFrom(m_depthTextures, texture)) {
    ORKA_LOG(DTError) << "Texture not found in list";
    return;
  }
  m_bytes -= texture->getDeviceMemorySize();
  --m_count;
}

void DeviceTextureList::removeVolumeTexture(DeviceVolumeTexture* texture) {
  if (!eraseFrom(m_volumeTextures, texture)) {
    ORKA_LOG(DTError) << "Texture not found in list";
    return;
  }
  m_bytes -= texture->getDeviceMemorySize();
  --m_count;
}

void DeviceTextureList::removeCubeTexture(DeviceCubeTexture* texture) {
  if (!eraseFrom(m_cubeTextures, texture)) {
    ORKA_LOG(DTError) << "Texture not found in list";
    return;
  }
  m_bytes -= texture->getDeviceMemorySize();
  --m_count;
}

std::unique_ptr<ITextureList> makeDeviceTextureList(IPCRenderer& renderer) {
  return std::make_unique<DeviceTextureList>(renderer);
}

}  // namespace orka::tes2
