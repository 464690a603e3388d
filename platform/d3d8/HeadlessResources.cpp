// Memory-backed resources of the headless backend.
#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "platform/d3d8/DeviceRules.h"
#include "platform/d3d8/HeadlessInternal.h"

namespace orka::d3d8 {

uint32_t formatBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_Q8W8V8U8: case D3DFMT_V16U16:
    case D3DFMT_D32: case D3DFMT_D24S8: case D3DFMT_D24X8: case D3DFMT_D24X4S4: case D3DFMT_INDEX32:
      return 32;
    case D3DFMT_R8G8B8: return 24;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2: case D3DFMT_X4R4G4B4: case D3DFMT_A8P8: case D3DFMT_A8L8: case D3DFMT_V8U8:
    case D3DFMT_D16: case D3DFMT_D16_LOCKABLE: case D3DFMT_D15S1: case D3DFMT_INDEX16:
      return 16;
    case D3DFMT_R3G3B2: case D3DFMT_A8: case D3DFMT_P8: case D3DFMT_L8: case D3DFMT_A4L4:
    case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5:
      return 8;
    case D3DFMT_DXT1: return 4;
    default: return 0;
  }
}

bool isDepthFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16_LOCKABLE: case D3DFMT_D32: case D3DFMT_D15S1: case D3DFMT_D24S8: case D3DFMT_D24X8:
    case D3DFMT_D24X4S4: case D3DFMT_D16:
      return true;
    default: return false;
  }
}

uint32_t fvfStride(uint32_t fvf) {
  if (fvf & 1) return 0;  // a shader handle
  uint32_t stride = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: stride = 12; break;
    case D3DFVF_XYZRHW: stride = 16; break;
    case D3DFVF_XYZB1: stride = 16; break;
    case D3DFVF_XYZB2: stride = 20; break;
    case D3DFVF_XYZB3: stride = 24; break;
    case D3DFVF_XYZB4: stride = 28; break;
    case D3DFVF_XYZB5: stride = 32; break;
    default: break;
  }
  if (fvf & D3DFVF_NORMAL) stride += 12;
  if (fvf & D3DFVF_PSIZE) stride += 4;
  if (fvf & D3DFVF_DIFFUSE) stride += 4;
  if (fvf & D3DFVF_SPECULAR) stride += 4;
  uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  for (uint32_t i = 0; i < sets && i < 8; ++i) {
    switch ((fvf >> (16 + 2 * i)) & 3) {
      case D3DFVF_TEXTUREFORMAT1: stride += 4; break;
      case D3DFVF_TEXTUREFORMAT2: stride += 8; break;
      case D3DFVF_TEXTUREFORMAT3: stride += 12; break;
      default: stride += 16; break;
    }
  }
  return stride;
}

bool isBlockFormat(D3DFORMAT f) {
  return f == D3DFMT_DXT1 || f == D3DFMT_DXT2 || f == D3DFMT_DXT3 || f == D3DFMT_DXT4 || f == D3DFMT_DXT5;
}

int32_t formatPitch(uint32_t width, D3DFORMAT format) {
  if (isBlockFormat(format)) return static_cast<int32_t>(std::max(1u, (width + 3) / 4) * (formatBits(format) * 2));
  uint32_t bits = formatBits(format);
  return static_cast<int32_t>((width * (bits ? bits : 32) + 7) / 8);
}

uint32_t formatRows(uint32_t height, D3DFORMAT format) {
  return isBlockFormat(format) ? std::max(1u, (height + 3) / 4) : height;
}

namespace headless {

namespace {
uint32_t g_nextId = 1;
std::unordered_map<const void*, uint32_t>& ids() {
  static std::unordered_map<const void*, uint32_t> map;
  return map;
}

}  // namespace

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

uint32_t resourceId(const void* resource) {
  auto found = ids().find(resource);
  return found == ids().end() ? 0 : found->second;
}

std::string resourceName(const void* resource) {
  if (!resource) return "null";
  char text[16];
  std::snprintf(text, sizeof text, "#%u", resourceId(resource));
  return text;
}

ResourceCore::ResourceCore(std::shared_ptr<HeadlessControl> c, D3DPOOL p, bool count, const void* s)
    : control(std::move(c)), pool(p), counted(count), id(g_nextId++), self(s) {
  ++control->liveResources;
  if (counted) ++control->liveDefaultPoolResources;
  ids()[self] = id;
}

ResourceCore::~ResourceCore() {
  --control->liveResources;
  if (counted) --control->liveDefaultPoolResources;
  ids().erase(self);
}

Surface::Surface(std::shared_ptr<HeadlessControl> control, IDirect3DUnknown8* owner, uint32_t width, uint32_t height,
                 D3DFORMAT format, uint32_t usage, D3DPOOL pool, bool counted)
    : core(std::move(control), pool, counted && !owner, static_cast<IDirect3DSurface8*>(this)), m_owner(owner), m_width(0), m_height(0),
      m_format(format), m_usage(usage) {
  resize(width, height, format);
}

void Surface::resize(uint32_t width, uint32_t height, D3DFORMAT format) {
  m_width = width;
  m_height = height;
  m_format = format;
  m_pitch = formatPitch(width, format);
  m_data.assign(static_cast<size_t>(m_pitch) * formatRows(height, format), 0);
}

uint32_t Surface::rows() const { return formatRows(m_height, m_format); }

uint32_t Surface::AddRef() { return m_owner ? m_owner->AddRef() : ++core.refs; }

uint32_t Surface::Release() {
  if (m_owner) return m_owner->Release();
  uint32_t n = --core.refs;
  if (n == 0) {
    delete this;
  }
  return n;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{m_format, D3DRTYPE_SURFACE, m_usage, core.pool, static_cast<uint32_t>(m_data.size()),
                          D3DMULTISAMPLE_NONE, m_width, m_height};
  return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
  HRESULT injected;
  if (core.control->takeFault("LockRect", injected)) return injected;
  if (!locked || m_locked) return D3DERR_INVALIDCALL;
  size_t offset = 0;
  if (!rectLockOffset(rect, m_width, m_height, m_format, m_pitch, offset)) return D3DERR_INVALIDCALL;
  locked->Pitch = m_pitch;
  locked->pBits = m_data.data() + offset;
  m_locked = true;
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  if (!m_locked) return D3DERR_INVALIDCALL;
  m_locked = false;
  return D3D_OK;
}

Texture::Texture(std::shared_ptr<HeadlessControl> control, uint32_t width, uint32_t height, uint32_t levels,
                 uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : TextureBase(control, pool) {
  m_levels.levelCount = levels == 0 ? fullChainLevels(width, height) : levels;
  for (uint32_t i = 0; i < m_levels.levelCount; ++i) {
    m_levels.surfaces.push_back(std::make_unique<Surface>(control, this, std::max(1u, width >> i),
                                                          std::max(1u, height >> i), format, usage, pool, false));
  }
}

HRESULT Texture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) { return m_levels.desc(0, level, desc); }

HRESULT Texture::GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) {
  return m_levels.get(0, level, surface, *this);
}

HRESULT Texture::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
  return m_levels.lock(0, level, locked, rect, flags);
}

HRESULT Texture::UnlockRect(uint32_t level) { return m_levels.unlock(0, level); }

CubeTexture::CubeTexture(std::shared_ptr<HeadlessControl> control, uint32_t edge, uint32_t levels, uint32_t usage,
                         D3DFORMAT format, D3DPOOL pool)
    : TextureBase(control, pool) {
  m_levels.levelCount = levels == 0 ? fullChainLevels(edge, edge) : levels;
  for (uint32_t face = 0; face < 6; ++face) {
    for (uint32_t i = 0; i < m_levels.levelCount; ++i) {
      uint32_t size = std::max(1u, edge >> i);
      m_levels.surfaces.push_back(std::make_unique<Surface>(control, this, size, size, format, usage, pool, false));
    }
  }
}

HRESULT CubeTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) { return m_levels.desc(0, level, desc); }

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level, IDirect3DSurface8** out) {
  return m_levels.get(face, level, out, *this);
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                              uint32_t flags) {
  return m_levels.lock(face, level, locked, rect, flags);
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES face, uint32_t level) { return m_levels.unlock(face, level); }

VolumeTexture::VolumeTexture(std::shared_ptr<HeadlessControl> control, uint32_t width, uint32_t height,
                             uint32_t depth, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : TextureBase(std::move(control), pool),
      m_levels(volumeChain(width, height, depth, levels, format)),
      m_format(format),
      m_usage(usage) {}

HRESULT VolumeTexture::GetLevelDesc(uint32_t level, D3DVOLUME_DESC* desc) {
  return volumeLevelDesc(m_levels, level, m_format, m_usage, core.pool, desc);
}

HRESULT VolumeTexture::LockBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags) {
  HRESULT injected;
  if (core.control->takeFault("LockBox", injected)) return injected;
  return lockVolumeLevel(m_levels, level, m_format, box, flags, locked);
}

HRESULT VolumeTexture::UnlockBox(uint32_t level) { return unlockVolumeLevel(m_levels, level); }


template <class I, class D>
HRESULT Buffer<I, D>::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) {
  HRESULT injected;
  if (core.control->recording) {
    core.control->record("Lock(" + std::to_string(offset) + ", " + std::to_string(size) + ", " + hex(flags) + ")");
  }
  if (core.control->takeFault("Lock", injected)) return injected;
  if (!data) return D3DERR_INVALIDCALL;
  uint64_t end = static_cast<uint64_t>(offset) + (size == 0 ? 0 : size);
  if (offset > m_data.size() || end > m_data.size()) {
    *data = nullptr;
    return D3DERR_INVALIDCALL;
  }
  *data = m_data.data() + offset;
  ++m_lockCount;
  return D3D_OK;
}

template <class I, class D>
HRESULT Buffer<I, D>::Unlock() {
  if (m_lockCount == 0) return D3DERR_INVALIDCALL;
  --m_lockCount;
  return D3D_OK;
}

template <class I, class D>
HRESULT Buffer<I, D>::GetDesc(D* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  describeBuffer(*desc, m_usage, core.pool, size(), m_fvfOrFormat);
  return D3D_OK;
}

template class Buffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;
template class Buffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;

}  // namespace headless
}  // namespace orka::d3d8
