// Resources of the OpenGL backend: shadowed surfaces, textures and buffers.
#include <algorithm>
#include <cstring>

#include "platform/d3d8/DeviceRules.h"
#include "platform/d3d8/GLDevice.h"

namespace orka::d3d8::gl {

ResourceCore::ResourceCore(std::shared_ptr<Context> c, D3DPOOL p, bool count)
    : context(std::move(c)), pool(p), counted(count) {
  ++context->control->liveResources;
  if (counted) ++context->control->liveDefaultPoolResources;
}

ResourceCore::~ResourceCore() {
  --context->control->liveResources;
  if (counted) --context->control->liveDefaultPoolResources;
}

// ---- Surface ----

Surface::Surface(std::shared_ptr<Context> context, BaseTexture* owner, Kind kind, uint32_t width, uint32_t height,
                 D3DFORMAT format, uint32_t usage, D3DPOOL pool, bool counted)
    : core(std::move(context), pool, counted && !owner),
      m_owner(owner),
      m_kind(kind),
      m_format(format),
      m_usage(usage) {
  resize(width, height, format);
}

Surface::~Surface() {
  if (core.context->device) core.context->device->forget(this);
  if (m_ownsTexture || m_renderbuffer) core.context->makeCurrent();
  if (m_ownsTexture) glDeleteTextures(1, &m_texture);
  if (m_renderbuffer) glDeleteRenderbuffers(1, &m_renderbuffer);
}

bool Surface::hasStencil() const {
  return m_format == D3DFMT_D24S8 || m_format == D3DFMT_D24X4S4 || m_format == D3DFMT_D15S1;
}

bool Surface::hasAlpha() const {
  switch (m_format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_X4R4G4B4: return false;
    default: return true;
  }
}

void Surface::resize(uint32_t width, uint32_t height, D3DFORMAT format) {
  m_width = width;
  m_height = height;
  m_format = format;
  m_pitch = formatPitch(width, format);
  m_data.assign(static_cast<size_t>(m_pitch) * formatRows(height, format), 0);
  m_drawn = false;
  createStorage();
}

void Surface::createStorage() {
  if (m_kind == Colour) {
    core.context->makeCurrent();
    if (!m_texture) {
      glGenTextures(1, &m_texture);
      m_ownsTexture = true;
    }
    m_target = GL_TEXTURE_2D;
    GLFormat f = glFormatOf(m_format);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), static_cast<GLsizei>(m_width),
                 static_cast<GLsizei>(m_height), 0, f.format, f.type, m_data.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    applySwizzle(GL_TEXTURE_2D, f.swizzle);
  } else if (m_kind == Depth) {
    core.context->makeCurrent();
    if (!m_renderbuffer) glGenRenderbuffers(1, &m_renderbuffer);
    GLenum internal = GL_DEPTH24_STENCIL8;
    if (m_format == D3DFMT_D16 || m_format == D3DFMT_D16_LOCKABLE) internal = GL_DEPTH_COMPONENT16;
    if (m_format == D3DFMT_D32) internal = GL_DEPTH_COMPONENT32;
    if (m_format == D3DFMT_D24X8) internal = GL_DEPTH_COMPONENT24;
    glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internal, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height));
  }
}

uint32_t Surface::AddRef() { return m_owner ? m_owner->asBase()->AddRef() : ++core.refs; }

uint32_t Surface::Release() {
  if (m_owner) return m_owner->asBase()->Release();
  uint32_t n = --core.refs;
  if (n == 0) delete this;
  return n;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{
      m_format, D3DRTYPE_SURFACE, m_usage, core.pool, static_cast<uint32_t>(m_data.size()), D3DMULTISAMPLE_NONE,
      m_width,  m_height};
  return D3D_OK;
}

void Surface::readBack() {
  if (!m_drawn) return;
  m_drawn = false;
  GLFormat f = glFormatOf(m_format);
  if (!m_texture || f.convert != GLFormat::None) return;
  core.context->makeCurrent();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const GLenum binding = m_target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
  glBindTexture(binding, m_texture);
  glGetTexImage(m_target, m_level, f.format, f.type, m_data.data());
}

void Surface::upload() {
  if (!m_texture || m_kind == Depth) return;
  core.context->makeCurrent();
  GLFormat f = glFormatOf(m_format);
  const GLenum binding = m_target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
  glBindTexture(binding, m_texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  const auto w = static_cast<GLsizei>(m_width), h = static_cast<GLsizei>(m_height);
  switch (f.convert) {
    case GLFormat::Compressed:
      glCompressedTexImage2D(m_target, m_level, f.internal, w, h, 0, static_cast<GLsizei>(m_data.size()),
                             m_data.data());
      break;
    case GLFormat::ToBGRA8:
    case GLFormat::ToRG8: {
      std::vector<uint8_t> converted;
      convertForUpload(m_format, m_data.data(), m_pitch, m_width, m_height, core.context->currentPaletteColours(),
                       converted);
      glTexSubImage2D(m_target, m_level, 0, 0, w, h, f.format, f.type, converted.data());
      break;
    }
    default: glTexSubImage2D(m_target, m_level, 0, 0, w, h, f.format, f.type, m_data.data()); break;
  }
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
  if (!locked || m_locked || m_kind == Depth) return D3DERR_INVALIDCALL;
  size_t offset = 0;
  if (!rectLockOffset(rect, m_width, m_height, m_format, m_pitch, offset)) return D3DERR_INVALIDCALL;
  readBack();
  locked->Pitch = m_pitch;
  locked->pBits = m_data.data() + offset;
  m_locked = true;
  m_lockReadOnly = (flags & D3DLOCK_READONLY) != 0;
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  if (!m_locked) return D3DERR_INVALIDCALL;
  m_locked = false;
  if (!m_lockReadOnly) upload();
  return D3D_OK;
}

// ---- Textures ----

BaseTexture::BaseTexture(std::shared_ptr<Context> context, D3DPOOL pool, D3DFORMAT format, GLenum target)
    : core(std::move(context), pool, pool == D3DPOOL_DEFAULT), m_target(target), m_format(format) {
  if (pool == D3DPOOL_SYSTEMMEM || pool == D3DPOOL_SCRATCH) return;  // memory only
  core.context->makeCurrent();
  glGenTextures(1, &m_texture);
  glBindTexture(target, m_texture);
  applySwizzle(target, glFormatOf(format).swizzle);
}

BaseTexture::~BaseTexture() {
  if (!m_texture) return;
  core.context->makeCurrent();
  glDeleteTextures(1, &m_texture);
}

void BaseTexture::prepare() {
  if (m_format != D3DFMT_P8 && m_format != D3DFMT_A8P8) return;
  if (m_paletteSerial == core.context->paletteSerial) return;
  m_paletteSerial = core.context->paletteSerial;
  uploadAll();
}

template <class I, D3DRESOURCETYPE T>
TextureOf<I, T>::~TextureOf() {
  if (core.context->device) core.context->device->forget(static_cast<IDirect3DBaseTexture8*>(this));
}

template <class I, D3DRESOURCETYPE T>
uint32_t TextureOf<I, T>::SetLOD(uint32_t lod) {
  const uint32_t old = m_lod;
  m_lod = std::min(lod, levelCount() - 1);
  if (m_texture && core.pool == D3DPOOL_MANAGED) {
    core.context->makeCurrent();
    glBindTexture(m_target, m_texture);
    glTexParameteri(m_target, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(m_lod));
  }
  return old;
}

namespace {
// Allocates a level of the GL texture with the format's layout.
void allocateLevel(GLenum target, GLint level, D3DFORMAT format, uint32_t w, uint32_t h) {
  GLFormat f = glFormatOf(format);
  if (f.convert == GLFormat::Compressed) {
    std::vector<uint8_t> zero(static_cast<size_t>(formatPitch(w, format)) * formatRows(h, format));
    glCompressedTexImage2D(target, level, f.internal, static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0,
                           static_cast<GLsizei>(zero.size()), zero.data());
  } else {
    glTexImage2D(target, level, static_cast<GLint>(f.internal), static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0,
                 f.format, f.type, nullptr);
  }
}
}  // namespace

Texture::Texture(std::shared_ptr<Context> context, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                 D3DFORMAT format, D3DPOOL pool)
    : TextureOf(context, pool, format, GL_TEXTURE_2D) {
  if (levels == 0) levels = fullChainLevels(width, height);
  m_levels.levelCount = levels;
  if (m_texture) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  for (uint32_t i = 0; i < levels; ++i) {
    const uint32_t w = std::max(1u, width >> i), h = std::max(1u, height >> i);
    auto s = std::make_unique<Surface>(context, this, Surface::Level, w, h, format, usage, pool, false);
    if (m_texture) {
      allocateLevel(GL_TEXTURE_2D, static_cast<GLint>(i), format, w, h);
      s->bindLevel(m_texture, GL_TEXTURE_2D, static_cast<GLint>(i));
    }
    m_levels.surfaces.push_back(std::move(s));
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

void Texture::uploadAll() {
  for (auto& l : m_levels.surfaces) l->upload();
}

CubeTexture::CubeTexture(std::shared_ptr<Context> context, uint32_t edge, uint32_t levels, uint32_t usage,
                         D3DFORMAT format, D3DPOOL pool)
    : TextureOf(context, pool, format, GL_TEXTURE_CUBE_MAP) {
  m_levels.levelCount = levels == 0 ? fullChainLevels(edge, edge) : levels;
  if (m_texture) {
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_levels.levelCount - 1));
  }
  // The device's faces are in GL's order (+X, -X, +Y, -Y, +Z, -Z) and both
  // store rows from the top of the face as seen from the centre.
  for (uint32_t face = 0; face < 6; ++face) {
    const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
    for (uint32_t i = 0; i < m_levels.levelCount; ++i) {
      const uint32_t size = std::max(1u, edge >> i);
      auto s = std::make_unique<Surface>(context, this, Surface::Level, size, size, format, usage, pool, false);
      if (m_texture) {
        allocateLevel(target, static_cast<GLint>(i), format, size, size);
        s->bindLevel(m_texture, target, static_cast<GLint>(i));
      }
      m_levels.surfaces.push_back(std::move(s));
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

void CubeTexture::uploadAll() {
  for (auto& s : m_levels.surfaces) s->upload();
}

VolumeTexture::VolumeTexture(std::shared_ptr<Context> context, uint32_t width, uint32_t height, uint32_t depth,
                             uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : TextureOf(std::move(context), pool, format, GL_TEXTURE_3D),
      m_levels(volumeChain(width, height, depth, levels, format)),
      m_usage(usage) {
  if (!m_texture) return;
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_levels.size() - 1));
  uploadAll();
}

void VolumeTexture::uploadLevel(uint32_t index) {
  if (!m_texture) return;
  core.context->makeCurrent();
  const VolumeLevel& l = m_levels[index];
  GLFormat f = glFormatOf(m_format);
  glBindTexture(GL_TEXTURE_3D, m_texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const auto w = static_cast<GLsizei>(l.width), h = static_cast<GLsizei>(l.height), d = static_cast<GLsizei>(l.depth);
  const auto level = static_cast<GLint>(index);
  if (f.convert == GLFormat::Compressed) {
    glCompressedTexImage3D(GL_TEXTURE_3D, level, f.internal, w, h, d, 0, static_cast<GLsizei>(l.data.size()),
                           l.data.data());
  } else if (f.convert != GLFormat::None) {
    std::vector<uint8_t> converted;
    convertForUpload(m_format, l.data.data(), l.rowPitch, l.width, l.height * l.depth,
                     core.context->currentPaletteColours(), converted);
    glTexImage3D(GL_TEXTURE_3D, level, static_cast<GLint>(f.internal), w, h, d, 0, f.format, f.type, converted.data());
  } else {
    glTexImage3D(GL_TEXTURE_3D, level, static_cast<GLint>(f.internal), w, h, d, 0, f.format, f.type, l.data.data());
  }
}

void VolumeTexture::uploadAll() {
  for (uint32_t i = 0; i < m_levels.size(); ++i) uploadLevel(i);
}

void VolumeTexture::copyFrom(VolumeTexture& source) {
  const size_t n = std::min(m_levels.size(), source.m_levels.size());
  for (size_t i = 0; i < n; ++i) {
    if (m_levels[i].data.size() != source.m_levels[i].data.size()) continue;
    m_levels[i].data = source.m_levels[i].data;
    uploadLevel(static_cast<uint32_t>(i));
  }
}

HRESULT VolumeTexture::GetLevelDesc(uint32_t level, D3DVOLUME_DESC* desc) {
  return volumeLevelDesc(m_levels, level, m_format, m_usage, core.pool, desc);
}

HRESULT VolumeTexture::LockBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags) {
  return lockVolumeLevel(m_levels, level, m_format, box, flags, locked);
}

HRESULT VolumeTexture::UnlockBox(uint32_t level) {
  const HRESULT result = unlockVolumeLevel(m_levels, level);
  if (result == D3D_OK && !m_levels[level].readOnly) uploadLevel(level);
  return result;
}

BaseTexture* baseOf(IDirect3DBaseTexture8* texture) { return dynamic_cast<BaseTexture*>(texture); }

// ---- Buffers ----

template <class I, class D>
Buffer<I, D>::Buffer(std::shared_ptr<Context> context, uint32_t length, uint32_t usage, uint32_t fvfOrFormat,
                     D3DPOOL pool)
    : core(std::move(context), pool, pool == D3DPOOL_DEFAULT),
      m_data(length),
      m_usage(usage),
      m_fvfOrFormat(fvfOrFormat) {
  if (pool == D3DPOOL_SYSTEMMEM || pool == D3DPOOL_SCRATCH) return;
  core.context->makeCurrent();
  glGenBuffers(1, &m_buffer);
  glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
  glBufferData(GL_COPY_WRITE_BUFFER, length, nullptr, (usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

template <class I, class D>
Buffer<I, D>::~Buffer() {
  if (core.context->device) core.context->device->forget(this);
  if (!m_buffer) return;
  core.context->makeCurrent();
  glDeleteBuffers(1, &m_buffer);
}


template <class I, class D>
HRESULT Buffer<I, D>::Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) {
  if (!data) return D3DERR_INVALIDCALL;
  const uint64_t end =
      static_cast<uint64_t>(offset) + (size == 0 ? m_data.size() - std::min<size_t>(offset, m_data.size()) : size);
  if (offset > m_data.size() || end > m_data.size()) {
    *data = nullptr;
    return D3DERR_INVALIDCALL;
  }
  if (m_lockCount == 0) {
    m_dirtyBegin = offset;
    m_dirtyEnd = static_cast<uint32_t>(end);
    m_lockFlags = flags;
  } else {
    m_dirtyBegin = std::min(m_dirtyBegin, offset);
    m_dirtyEnd = std::max(m_dirtyEnd, static_cast<uint32_t>(end));
    // Only when every open lock promised not to touch drawn data may the upload skip synchronisation.
    m_lockFlags = (m_lockFlags & flags) | ((m_lockFlags | flags) & D3DLOCK_DISCARD);
    if (!(flags & D3DLOCK_READONLY)) m_lockFlags &= ~D3DLOCK_READONLY;
  }
  *data = m_data.data() + offset;
  ++m_lockCount;
  return D3D_OK;
}

template <class I, class D>
HRESULT Buffer<I, D>::Unlock() {
  if (m_lockCount == 0) return D3DERR_INVALIDCALL;
  if (--m_lockCount > 0 || !m_buffer || (m_lockFlags & D3DLOCK_READONLY) || m_dirtyEnd <= m_dirtyBegin) {
    return D3D_OK;
  }
  core.context->makeCurrent();
  glBindBuffer(GL_COPY_WRITE_BUFFER, m_buffer);
  if (m_lockFlags & D3DLOCK_DISCARD) {
    // Orphan the old storage so draws still reading it are not waited for.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_data.size()), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, static_cast<GLsizeiptr>(m_data.size()), m_data.data());
  } else if (m_lockFlags & D3DLOCK_NOOVERWRITE) {
    const GLsizeiptr length = m_dirtyEnd - m_dirtyBegin;
    void* p = glMapBufferRange(GL_COPY_WRITE_BUFFER, m_dirtyBegin, length,
                               GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (p) {
      std::memcpy(p, m_data.data() + m_dirtyBegin, static_cast<size_t>(length));
      glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    } else {
      glBufferSubData(GL_COPY_WRITE_BUFFER, m_dirtyBegin, length, m_data.data() + m_dirtyBegin);
    }
  } else {
    glBufferSubData(GL_COPY_WRITE_BUFFER, m_dirtyBegin, m_dirtyEnd - m_dirtyBegin, m_data.data() + m_dirtyBegin);
  }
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
template class TextureOf<IDirect3DTexture8, D3DRTYPE_TEXTURE>;
template class TextureOf<IDirect3DCubeTexture8, D3DRTYPE_CUBETEXTURE>;
template class TextureOf<IDirect3DVolumeTexture8, D3DRTYPE_VOLUMETEXTURE>;

}  // namespace orka::d3d8::gl
