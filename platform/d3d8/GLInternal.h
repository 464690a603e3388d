#pragma once
// Classes of the OpenGL backend, shared by its source files only.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/d3d8/GLD3D8.h"
#include "platform/d3d8/BufferDesc.h"
#include "platform/d3d8/LevelSurfaces.h"
#include "platform/d3d8/VolumeLevels.h"

struct SDL_Window;

namespace orka::d3d8::gl {

class Device;

// The window and GL context of a device. Resources hold it too, so the
// context outlives every object that names GL storage.
class Context {
 public:
  Context(std::shared_ptr<GLControl> control, SDL_Window* window, void* context, bool ownWindow);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  void makeCurrent();

  std::shared_ptr<GLControl> control;
  SDL_Window* window;
  void* glContext;
  bool ownWindow;
  Device* device = nullptr;  // cleared when the device goes

  // Texture palettes: P8 levels are expanded through the current one.
  std::map<uint32_t, std::array<uint8_t, 1024>> palettes;  // RGBA per entry
  uint32_t currentPalette = 0;
  uint64_t paletteSerial = 1;  // changes whenever the current palette's colours may have changed
  const uint8_t* currentPaletteColours() const;
};

// How a format is stored in GL: a direct upload, a conversion on our side, or unsupported.
struct GLFormat {
  GLenum internal = 0, format = 0, type = 0;
  enum Swizzle { Plain, NoAlpha, Alpha, Luminance, LuminanceAlpha } swizzle = Plain;
  enum Convert { None, Compressed, ToBGRA8, ToRG8 } convert = None;
  bool renderable = false;
  bool supported() const { return internal != 0; }
};
GLFormat glFormatOf(D3DFORMAT format);
// Converts one level into what glFormatOf asks to upload (for ToBGRA8 and ToRG8).
void convertForUpload(D3DFORMAT format, const uint8_t* source, int32_t pitch, uint32_t width, uint32_t rows,
                      const uint8_t* palette, std::vector<uint8_t>& out);
void applySwizzle(GLenum target, GLFormat::Swizzle swizzle);

// Reference count and live counters of a resource.
class ResourceCore {
 public:
  ResourceCore(std::shared_ptr<Context> context, D3DPOOL pool, bool counted);
  ~ResourceCore();
  ResourceCore(const ResourceCore&) = delete;
  ResourceCore& operator=(const ResourceCore&) = delete;
  std::shared_ptr<Context> context;
  D3DPOOL pool;
  bool counted;
  uint32_t refs = 1;
};

class BaseTexture;

// A 2D image: a texture level or cube face, a render target, a depth surface,
// the back buffer or a memory image. Its bytes live in a shadow in the
// device's layout; GL storage, when there is one, is updated on unlock and
// read back when it was drawn into since.
class Surface final : public IDirect3DSurface8 {
 public:
  enum Kind { Image, Level, Colour, Depth };
  Surface(std::shared_ptr<Context> context, BaseTexture* owner, Kind kind, uint32_t width, uint32_t height,
          D3DFORMAT format, uint32_t usage, D3DPOOL pool, bool counted);
  ~Surface() override;
  uint32_t AddRef() override;
  uint32_t Release() override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect() override;

  // Texture levels name their owner's GL texture.
  void bindLevel(GLuint texture, GLenum target, GLint level) {
    m_texture = texture;
    m_target = target;
    m_level = level;
  }
  void resize(uint32_t width, uint32_t height, D3DFORMAT format);
  // Brings the shadow up to date with GL storage that was drawn into.
  void readBack();
  // Sends the shadow (or the rows y0..y1) to GL storage.
  void upload();
  void markDrawn() { m_drawn = true; }
  // For render targets: the GL texture or renderbuffer to attach.
  GLuint texture() const { return m_texture; }
  GLenum target() const { return m_target; }
  GLint level() const { return m_level; }
  GLuint renderbuffer() const { return m_renderbuffer; }
  bool hasStencil() const;
  // Formats without alpha read as opaque: draws leave their alpha alone.
  bool hasAlpha() const;

  uint32_t width() const { return m_width; }
  uint32_t height() const { return m_height; }
  D3DFORMAT format() const { return m_format; }
  Kind kind() const { return m_kind; }
  int32_t pitch() const { return m_pitch; }
  uint32_t rows() const { return formatRows(m_height, m_format); }
  uint8_t* bits() { return m_data.data(); }
  ResourceCore core;

 private:
  void createStorage();
  BaseTexture* m_owner;
  Kind m_kind;
  uint32_t m_width = 0, m_height = 0;
  D3DFORMAT m_format;
  uint32_t m_usage;
  int32_t m_pitch = 0;
  bool m_locked = false;
  bool m_lockReadOnly = false;
  bool m_drawn = false;
  bool m_ownsTexture = false;
  GLuint m_texture = 0;
  GLenum m_target = 0;
  GLint m_level = 0;
  GLuint m_renderbuffer = 0;
  std::vector<uint8_t> m_data;
};

// What the texture classes share: count, GL texture, level of detail, palette tracking.
class BaseTexture {
 public:
  BaseTexture(std::shared_ptr<Context> context, D3DPOOL pool, D3DFORMAT format, GLenum target);
  virtual ~BaseTexture();
  GLuint glTexture() const { return m_texture; }
  GLenum glTarget() const { return m_target; }
  D3DFORMAT format() const { return m_format; }
  // Before drawing: P8 levels follow the current palette.
  void prepare();
  virtual uint32_t levelCount() const = 0;
  virtual void uploadAll() = 0;
  virtual IDirect3DBaseTexture8* asBase() = 0;
  ResourceCore core;

 protected:
  GLuint m_texture = 0;
  GLenum m_target;
  D3DFORMAT m_format;
  uint64_t m_paletteSerial = 0;
};

template <class Interface, D3DRESOURCETYPE Type>
class TextureOf : public Interface, public BaseTexture {
 public:
  TextureOf(std::shared_ptr<Context> context, D3DPOOL pool, D3DFORMAT format, GLenum target)
      : BaseTexture(std::move(context), pool, format, target) {}
  ~TextureOf() override;
  uint32_t AddRef() override { return ++core.refs; }
  uint32_t Release() override {
    uint32_t n = --core.refs;
    if (n == 0) delete this;
    return n;
  }
  D3DRESOURCETYPE GetType() override { return Type; }
  void PreLoad() override {}
  uint32_t GetLevelCount() override { return levelCount(); }
  uint32_t SetLOD(uint32_t lod) override;
  uint32_t GetLOD() override { return m_lod; }
  IDirect3DBaseTexture8* asBase() override { return this; }

 private:
  uint32_t m_lod = 0;
};

class Texture final : public TextureOf<IDirect3DTexture8, D3DRTYPE_TEXTURE> {
 public:
  Texture(std::shared_ptr<Context> context, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
          D3DFORMAT format, D3DPOOL pool);
  uint32_t levelCount() const override { return m_levels.levelCount; }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect(uint32_t level) override;
  void uploadAll() override;
  Surface* level(uint32_t i) { return m_levels.at(0, i); }

 private:
  LevelSurfaces<Surface> m_levels;
};

class CubeTexture final : public TextureOf<IDirect3DCubeTexture8, D3DRTYPE_CUBETEXTURE> {
 public:
  CubeTexture(std::shared_ptr<Context> context, uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT format,
              D3DPOOL pool);
  uint32_t levelCount() const override { return m_levels.levelCount; }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override;
  HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t level) override;
  void uploadAll() override;
  Surface* surface(uint32_t face, uint32_t level) { return m_levels.at(face, level); }

 private:
  LevelSurfaces<Surface> m_levels;
};

class VolumeTexture final : public TextureOf<IDirect3DVolumeTexture8, D3DRTYPE_VOLUMETEXTURE> {
 public:
  VolumeTexture(std::shared_ptr<Context> context, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                uint32_t usage, D3DFORMAT format, D3DPOOL pool);
  uint32_t levelCount() const override { return static_cast<uint32_t>(m_levels.size()); }
  HRESULT GetLevelDesc(uint32_t level, D3DVOLUME_DESC* desc) override;
  HRESULT LockBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags) override;
  HRESULT UnlockBox(uint32_t level) override;
  void uploadAll() override;
  // For UpdateTexture: copies every common level of source.
  void copyFrom(VolumeTexture& source);

 private:
  void uploadLevel(uint32_t index);
  std::vector<VolumeLevel> m_levels;
  uint32_t m_usage;
};

// Vertex and index buffers: a shadow the locks hand out and a GL buffer that
// unlock fills, honouring DISCARD (orphaning) and NOOVERWRITE (unsynchronised).
template <class Interface, class Desc>
class Buffer final : public Interface {
 public:
  Buffer(std::shared_ptr<Context> context, uint32_t length, uint32_t usage, uint32_t fvfOrFormat, D3DPOOL pool);
  ~Buffer() override;
  uint32_t AddRef() override { return ++core.refs; }
  uint32_t Release() override {
    uint32_t n = --core.refs;
    if (n == 0) delete this;
    return n;
  }
  D3DRESOURCETYPE GetType() override { return c_bufferType<Desc>; }
  void PreLoad() override {}
  HRESULT Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(Desc* desc) override;
  GLuint glBuffer() const { return m_buffer; }
  uint32_t size() const { return static_cast<uint32_t>(m_data.size()); }
  uint32_t fvfOrFormat() const { return m_fvfOrFormat; }
  ResourceCore core;

 private:
  std::vector<uint8_t> m_data;
  uint32_t m_usage;
  uint32_t m_fvfOrFormat;
  GLuint m_buffer = 0;
  uint32_t m_lockCount = 0;
  uint32_t m_dirtyBegin = 0, m_dirtyEnd = 0;
  uint32_t m_lockFlags = 0;  // union of the flags of the open locks
};
using VertexBuffer = Buffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;

BaseTexture* baseOf(IDirect3DBaseTexture8* texture);

}  // namespace orka::d3d8::gl
