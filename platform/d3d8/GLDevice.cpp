// The OpenGL device: presentation, reset and loss, resources, targets and the
// state it keeps. Drawing is in GLDraw.cpp.
#include "platform/d3d8/GLDevice.h"
#include "platform/d3d8/DeviceRules.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace orka::d3d8::gl {

namespace {
uint32_t floatBits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}
}  // namespace

Device::Device(Object* object, std::shared_ptr<Context> context, uint32_t flags,
               const D3DPRESENT_PARAMETERS& parameters)
    : m_object(object), m_context(std::move(context)), m_flags(flags) {
  m_object->AddRef();
  m_context->device = this;
  ++m_context->control->liveDevices;
  m_context->makeCurrent();
  glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  // Frames are stored top row first, so the device's clockwise is GL's counter-clockwise.
  glFrontFace(GL_CCW);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glEnable(GL_PROGRAM_POINT_SIZE);
  glEnable(GL_POINT_SPRITE);
  glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  m_vsConstants.assign(96 * 4, 0.0f);
  createPipelineObjects();
  applyParameters(parameters);
}

Device::~Device() {
  m_context->makeCurrent();
  m_backBuffer.reset();
  m_autoDepth.reset();
  destroyPipelineObjects();
  m_context->device = nullptr;
  --m_context->control->liveDevices;
  m_object->Release();
}

void Device::forget(const void* resource) {
  for (auto& s : m_streams) {
    if (s == resource) s = nullptr;
  }
  if (m_indices == resource) m_indices = nullptr;
  for (auto& t : m_textures) {
    if (t == resource) t = nullptr;
  }
  if (m_renderTarget == resource) {
    m_renderTarget = m_backBuffer.get();
    m_targetsDirty = true;
  }
  if (m_depthTarget == resource) {
    m_depthTarget = nullptr;
    m_targetsDirty = true;
  }
}

void Device::markTargetDrawn() {
  if (m_renderTarget) m_renderTarget->markDrawn();
}

void Device::setDefaults() {
  resetKeptState((m_flags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0);
  // What the fixed-function pipeline reads besides.
  uint32_t* rs = m_renderStates;
  rs[D3DRS_ZENABLE] = m_parameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_LASTPIXEL] = 1;
  rs[D3DRS_FOGEND] = floatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = floatBits(1.0f);
  rs[D3DRS_STENCILFAIL] = rs[D3DRS_STENCILZFAIL] = rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILMASK] = rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[D3DRS_CLIPPING] = 1;
  rs[D3DRS_COLORVERTEX] = 1;
  rs[D3DRS_LOCALVIEWER] = 1;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_POINTSIZE] = floatBits(1.0f);
  rs[D3DRS_POINTSIZE_MIN] = floatBits(1.0f);
  rs[D3DRS_POINTSIZE_MAX] = floatBits(64.0f);
  rs[D3DRS_POINTSCALE_A] = floatBits(1.0f);
  rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
  for (uint32_t s = 0; s < c_textureStageCount; ++s) {
    uint32_t* ts = m_stageStates[s];
    ts[D3DTSS_COLORARG1] = ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    ts[D3DTSS_COLORARG0] = ts[D3DTSS_ALPHAARG0] = ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    ts[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    ts[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    ts[D3DTSS_MAXANISOTROPY] = 1;
  }
  m_enabledLights.clear();
  m_material = D3DMATERIAL8{};
  for (auto& s : m_streams) s = nullptr;
  for (auto& t : m_textures) t = nullptr;
  m_indices = nullptr;
  m_context->makeCurrent();
  for (uint32_t state = 0; state < c_renderStateCount; ++state) applyRenderState(state);
  for (uint32_t s = 0; s < c_textureStageCount; ++s) {
    for (uint32_t t = 0; t < c_textureStageStateCount; ++t) applySamplerState(s, t);
  }
  m_keyDirty = true;
  noteAllUniformsChanged();
}

void Device::applyParameters(const D3DPRESENT_PARAMETERS& p) {
  m_context->makeCurrent();
  keepParameters(p);
  const uint32_t w = m_parameters.BackBufferWidth, h = m_parameters.BackBufferHeight;
  D3DFORMAT format = p.BackBufferFormat ? p.BackBufferFormat : m_object->desktop().Format;
  if (!glFormatOf(format).renderable) format = D3DFMT_X8R8G8B8;
  m_parameters.BackBufferFormat = format;
  if (!m_backBuffer) {
    m_backBuffer = std::make_unique<Surface>(m_context, nullptr, Surface::Colour, w, h, format, D3DUSAGE_RENDERTARGET,
                                             D3DPOOL_DEFAULT, false);
  } else {
    m_backBuffer->resize(w, h, format);
  }
  if (p.EnableAutoDepthStencil) {
    if (!m_autoDepth) {
      m_autoDepth = std::make_unique<Surface>(m_context, nullptr, Surface::Depth, w, h, p.AutoDepthStencilFormat,
                                              D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false);
    } else {
      m_autoDepth->resize(w, h, p.AutoDepthStencilFormat);
    }
  } else {
    m_autoDepth.reset();
  }
  m_renderTarget = m_backBuffer.get();
  m_depthTarget = m_autoDepth.get();
  m_targetsDirty = true;

  if (!m_context->ownWindow) {
    SDL_Window* window = m_context->window;
    if (p.Windowed) {
      SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowSize(window, static_cast<int>(w), static_cast<int>(h));
    } else {
      SDL_DisplayMode mode{};
      mode.w = static_cast<int>(w);
      mode.h = static_cast<int>(h);
      mode.refresh_rate = static_cast<int>(p.FullScreen_RefreshRateInHz);
      mode.format = formatBits(format) == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
      SDL_SetWindowDisplayMode(window, &mode);
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    }
  }
  const uint32_t interval = p.Windowed ? D3DPRESENT_INTERVAL_IMMEDIATE : p.FullScreen_PresentationInterval;
  SDL_GL_SetSwapInterval(interval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : interval == D3DPRESENT_INTERVAL_TWO ? 2 : 1);

  m_viewport = D3DVIEWPORT8{0, 0, w, h, 0.0f, 1.0f};
  m_inScene = false;
  setDefaults();
  applyViewport();
}

// ---- Presentation, loss and reset ----

namespace {
bool minimisedFullScreen(const Context& c, const D3DPRESENT_PARAMETERS& p) {
  return !p.Windowed && !c.ownWindow && (SDL_GetWindowFlags(c.window) & SDL_WINDOW_MINIMIZED);
}
}  // namespace

HRESULT Device::TestCooperativeLevel() {
  if (m_context->control->away || minimisedFullScreen(*m_context, m_parameters)) {
    m_lost = true;
    return D3DERR_DEVICELOST;
  }
  return m_lost ? D3DERR_DEVICENOTRESET : D3D_OK;
}

AdapterObject& Device::adapter() const { return *m_object; }

uint32_t Device::GetAvailableTextureMem() {
  GLint kb[4] = {};
  // Not every driver answers; the headless device's figure stands in.
  glGetIntegerv(0x9049 /* GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX */, kb);
  glGetError();
  return kb[0] > 0 ? static_cast<uint32_t>(std::min<int64_t>(int64_t{kb[0]} * 1024, 0xFFFFFFFFll)) : 64u << 20;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  if (m_context->control->away) return D3DERR_DEVICELOST;
  if (m_context->control->liveDefaultPoolResources > 0) return D3DERR_INVALIDCALL;
  HRESULT check = m_object->checkParameters(*parameters);
  if (failed(check)) return check;
  applyParameters(*parameters);
  m_lost = false;
  return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*) {
  if (m_context->control->away || minimisedFullScreen(*m_context, m_parameters)) m_lost = true;
  if (m_lost) return D3DERR_DEVICELOST;
  m_context->makeCurrent();
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(m_context->window, &ww, &wh);
  // The back buffer holds the top row first; the window wants it at the bottom.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_backBuffer->texture(), 0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const auto bw = static_cast<GLint>(m_backBuffer->width()), bh = static_cast<GLint>(m_backBuffer->height());
  glBlitFramebuffer(0, 0, bw, bh, 0, wh, ww, 0, GL_COLOR_BUFFER_BIT, (bw == ww && bh == wh) ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(m_context->window);
  m_targetsDirty = true;
  return D3D_OK;
}

HRESULT Device::GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
  if (!surface || index >= m_parameters.BackBufferCount) return D3DERR_INVALIDCALL;
  *surface = m_backBuffer.get();
  m_backBuffer->AddRef();
  return D3D_OK;
}

// ---- Resources ----

HRESULT Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!texture || width == 0 || height == 0 || !m_object->textureFormat(format)) return D3DERR_INVALIDCALL;
  if ((usage & D3DUSAGE_RENDERTARGET) && (pool != D3DPOOL_DEFAULT || !glFormatOf(format).renderable)) {
    return D3DERR_INVALIDCALL;
  }
  if (pool == D3DPOOL_MANAGED && (usage & D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  const uint32_t maxSize = m_object->caps().MaxTextureWidth;
  if (width > maxSize || height > maxSize) return D3DERR_INVALIDCALL;
  *texture = new Texture(m_context, width, height, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                    D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture8** texture) {
  if (!texture || width == 0 || height == 0 || depth == 0 || !m_object->textureFormat(format)) {
    return D3DERR_INVALIDCALL;
  }
  const uint32_t maxSize = m_object->caps().MaxVolumeExtent;
  if (width > maxSize || height > maxSize || depth > maxSize) return D3DERR_INVALIDCALL;
  *texture = new VolumeTexture(m_context, width, height, depth, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DCubeTexture8** texture) {
  if (!texture || edge == 0 || !m_object->textureFormat(format) || edge > m_object->caps().MaxTextureWidth) {
    return D3DERR_INVALIDCALL;
  }
  *texture = new CubeTexture(m_context, edge, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** buffer) {
  if (!buffer || length == 0) return D3DERR_INVALIDCALL;
  *buffer = new VertexBuffer(m_context, length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** buffer) {
  if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
  *buffer = new IndexBuffer(m_context, length, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format, D3DMULTISAMPLE_TYPE, int32_t,
                                   IDirect3DSurface8** surface) {
  if (!surface || width == 0 || height == 0 || !glFormatOf(format).renderable) return D3DERR_INVALIDCALL;
  *surface = new Surface(m_context, nullptr, Surface::Colour, width, height, format, D3DUSAGE_RENDERTARGET,
                         D3DPOOL_DEFAULT, true);
  return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DMULTISAMPLE_TYPE,
                                          IDirect3DSurface8** surface) {
  if (!surface || width == 0 || height == 0) return D3DERR_INVALIDCALL;
  if (!acceptsDepthFormat(format)) return D3DERR_NOTAVAILABLE;
  *surface = new Surface(m_context, nullptr, Surface::Depth, width, height, format, D3DUSAGE_DEPTHSTENCIL,
                         D3DPOOL_DEFAULT, true);
  return D3D_OK;
}

HRESULT Device::CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format, IDirect3DSurface8** surface) {
  if (!surface || width == 0 || height == 0 || formatBits(format) == 0 || isDepthFormat(format)) {
    return D3DERR_INVALIDCALL;
  }
  *surface = new Surface(m_context, nullptr, Surface::Image, width, height, format, 0, D3DPOOL_SYSTEMMEM, false);
  return D3D_OK;
}

HRESULT Device::CopyRects(IDirect3DSurface8* source, const RECT* rects, uint32_t count, IDirect3DSurface8* destination,
                          const POINT* points) {
  auto* src = static_cast<Surface*>(source);
  auto* dst = static_cast<Surface*>(destination);
  if (!src || !dst || src == dst || src->format() != dst->format() || src->kind() == Surface::Depth ||
      dst->kind() == Surface::Depth) {
    return D3DERR_INVALIDCALL;
  }
  const RECT whole{0, 0, static_cast<int32_t>(src->width()), static_cast<int32_t>(src->height())};
  if (!rects) count = 1;
  const bool block = isBlockFormat(src->format());
  const uint32_t bytes = block ? formatBits(src->format()) * 2 : formatBits(src->format()) / 8;
  const int32_t unit = block ? 4 : 1;
  // Check every rectangle before copying any.
  for (uint32_t i = 0; i < count; ++i) {
    const RECT& r = rects ? rects[i] : whole;
    const POINT p = points ? points[i] : POINT{r.left, r.top};
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top ||
        static_cast<uint32_t>(r.right) > src->width() || static_cast<uint32_t>(r.bottom) > src->height() || p.x < 0 ||
        p.y < 0 || static_cast<int64_t>(p.x) + (r.right - r.left) > dst->width() ||
        static_cast<int64_t>(p.y) + (r.bottom - r.top) > dst->height()) {
      return D3DERR_INVALIDCALL;
    }
    if (block && (r.left % 4 || r.top % 4 || p.x % 4 || p.y % 4)) return D3DERR_INVALIDCALL;
  }
  src->readBack();
  dst->readBack();
  for (uint32_t i = 0; i < count; ++i) {
    const RECT& r = rects ? rects[i] : whole;
    const POINT p = points ? points[i] : POINT{r.left, r.top};
    const uint32_t rowsToCopy = static_cast<uint32_t>((r.bottom - r.top + unit - 1) / unit);
    const size_t rowBytes = static_cast<size_t>((r.right - r.left + unit - 1) / unit) * bytes;
    for (uint32_t y = 0; y < rowsToCopy; ++y) {
      const size_t sy = static_cast<size_t>(r.top / unit + static_cast<int32_t>(y));
      const size_t dy = static_cast<size_t>(p.y / unit + static_cast<int32_t>(y));
      if (sy >= src->rows() || dy >= dst->rows()) break;
      const size_t sx = static_cast<size_t>(r.left / unit) * bytes, dx = static_cast<size_t>(p.x / unit) * bytes;
      const size_t n =
          std::min({rowBytes, static_cast<size_t>(src->pitch()) - sx, static_cast<size_t>(dst->pitch()) - dx});
      std::memmove(dst->bits() + dy * dst->pitch() + dx, src->bits() + sy * src->pitch() + sx, n);
    }
  }
  dst->upload();
  return D3D_OK;
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) {
  if (!source || !destination || source == destination || source->GetType() != destination->GetType()) {
    return D3DERR_INVALIDCALL;
  }
  BaseTexture* s = baseOf(source);
  BaseTexture* d = baseOf(destination);
  if (!s || !d || s->format() != d->format()) return D3DERR_INVALIDCALL;
  auto copySurface = [](Surface* a, Surface* b) {
    if (!a || !b || a->pitch() != b->pitch() || a->rows() != b->rows()) return;
    a->readBack();
    std::memcpy(b->bits(), a->bits(), static_cast<size_t>(a->pitch()) * a->rows());
    b->upload();
  };
  switch (source->GetType()) {
    case D3DRTYPE_TEXTURE: {
      auto* a = static_cast<Texture*>(s);
      auto* b = static_cast<Texture*>(d);
      const uint32_t levels = std::min(a->levelCount(), b->levelCount());
      for (uint32_t i = 0; i < levels; ++i) copySurface(a->level(i), b->level(i));
      break;
    }
    case D3DRTYPE_CUBETEXTURE: {
      auto* a = static_cast<CubeTexture*>(s);
      auto* b = static_cast<CubeTexture*>(d);
      const uint32_t levels = std::min(a->levelCount(), b->levelCount());
      for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t i = 0; i < levels; ++i) copySurface(a->surface(face, i), b->surface(face, i));
      }
      break;
    }
    case D3DRTYPE_VOLUMETEXTURE: static_cast<VolumeTexture*>(d)->copyFrom(*static_cast<VolumeTexture*>(s)); break;
    default: return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

// ---- Targets ----

void Device::bindTargets() {
  // Binding even the same framebuffer again makes some drivers finish what they queued.
  GLint draw = 0, read = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  if (static_cast<GLuint>(draw) != m_fbo || static_cast<GLuint>(read) != m_fbo)
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  if (!m_targetsDirty) return;
  m_targetsDirty = false;
  Surface* c = m_renderTarget;
  if (c && c->texture()) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, c->target(), c->texture(), c->level());
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
  if (Surface* d = m_depthTarget) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, d->hasStencil() ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, d->renderbuffer());
  }
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  applyRenderState(D3DRS_COLORWRITEENABLE);
}

HRESULT Device::SetRenderTarget(IDirect3DSurface8* colour, IDirect3DSurface8* depth) {
  auto* c = static_cast<Surface*>(colour);
  auto* d = static_cast<Surface*>(depth);
  if (c && (c->kind() == Surface::Depth || !c->texture() || !glFormatOf(c->format()).renderable)) {
    return D3DERR_INVALIDCALL;
  }
  Surface* target = c ? c : m_renderTarget;
  if (d && (d->kind() != Surface::Depth || d->width() < target->width() || d->height() < target->height())) {
    return D3DERR_INVALIDCALL;
  }
  m_renderTarget = target;
  m_depthTarget = d;
  m_targetsDirty = true;
  m_viewport = D3DVIEWPORT8{0, 0, target->width(), target->height(), 0.0f, 1.0f};
  applyViewport();
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** colour) {
  if (!colour || !m_renderTarget) return D3DERR_NOTFOUND;
  *colour = m_renderTarget;
  m_renderTarget->AddRef();
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** depth) {
  if (!depth) return D3DERR_INVALIDCALL;
  *depth = m_depthTarget;
  if (!m_depthTarget) return D3DERR_NOTFOUND;
  m_depthTarget->AddRef();
  return D3D_OK;
}

HRESULT Device::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t colour, float z,
                      uint32_t stencil) {
  if (flags & ~7u) return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_depthTarget) return D3DERR_INVALIDCALL;
  if (count && !rects) return D3DERR_INVALIDCALL;
  m_context->makeCurrent();
  bindTargets();
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    mask |= GL_COLOR_BUFFER_BIT;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const bool alpha = !m_renderTarget || m_renderTarget->hasAlpha();
    glClearColor(((colour >> 16) & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, (colour & 255) / 255.0f,
                 alpha ? (colour >> 24) / 255.0f : 1.0f);
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    mask |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
  }
  if ((flags & D3DCLEAR_STENCIL) && m_depthTarget && m_depthTarget->hasStencil()) {
    mask |= GL_STENCIL_BUFFER_BIT;
    glStencilMask(0xFF);
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
  }
  // Clears stay inside the viewport, and inside each rectangle when given.
  glEnable(GL_SCISSOR_TEST);
  const int32_t vx0 = static_cast<int32_t>(m_viewport.X), vy0 = static_cast<int32_t>(m_viewport.Y);
  const int32_t vx1 = vx0 + static_cast<int32_t>(m_viewport.Width), vy1 = vy0 + static_cast<int32_t>(m_viewport.Height);
  const D3DRECT whole{vx0, vy0, vx1, vy1};
  const uint32_t n = count ? count : 1;
  for (uint32_t i = 0; i < n && mask; ++i) {
    const D3DRECT& r = count ? rects[i] : whole;
    const int32_t x0 = std::max(r.x1, vx0), y0 = std::max(r.y1, vy0);
    const int32_t x1 = std::min(r.x2, vx1), y1 = std::min(r.y2, vy1);
    if (x1 <= x0 || y1 <= y0) continue;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClear(mask);
  }
  glDisable(GL_SCISSOR_TEST);
  applyRenderState(D3DRS_COLORWRITEENABLE);
  applyRenderState(D3DRS_ZWRITEENABLE);
  applyRenderState(D3DRS_STENCILWRITEMASK);
  if (mask & GL_COLOR_BUFFER_BIT) markTargetDrawn();
  return D3D_OK;
}

// ---- Kept state ----

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  m_transforms[state] = *matrix;
  noteUniformChange(UTransforms);
  if (state == D3DTS_VIEW) noteUniformChange(ULights);  // lights are kept in camera space
  return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport) {
  if (!viewport || viewport->Width == 0 || viewport->Height == 0) return D3DERR_INVALIDCALL;
  const Surface* t = m_renderTarget;
  if (t && (static_cast<uint64_t>(viewport->X) + viewport->Width > t->width() ||
            static_cast<uint64_t>(viewport->Y) + viewport->Height > t->height())) {
    return D3DERR_INVALIDCALL;
  }
  m_viewport = *viewport;
  applyViewport();
  return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  m_material = *material;
  noteUniformChange(ULights);
  return D3D_OK;
}

HRESULT Device::SetLight(uint32_t index, const D3DLIGHT8* light) {
  if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
  m_lights[index] = *light;
  noteUniformChange(ULights);
  return D3D_OK;
}

HRESULT Device::LightEnable(uint32_t index, int32_t enable) {
  auto found = std::find(m_enabledLights.begin(), m_enabledLights.end(), index);
  if (enable) {
    if (found != m_enabledLights.end()) return D3D_OK;
    if (m_enabledLights.size() >= m_object->caps().MaxActiveLights) return D3DERR_INVALIDCALL;
    // A light never set is the default white directional light.
    if (!m_lights.count(index)) {
      D3DLIGHT8 l{};
      l.Type = D3DLIGHT_DIRECTIONAL;
      l.Diffuse = D3DCOLORVALUE{1, 1, 1, 0};
      l.Direction = D3DVECTOR{0, 0, 1};
      m_lights[index] = l;
    }
    m_enabledLights.push_back(index);
  } else if (found != m_enabledLights.end()) {
    m_enabledLights.erase(found);
  }
  noteUniformChange(ULights);
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  if (state >= c_renderStateCount) return D3DERR_INVALIDCALL;
  if (m_renderStates[state] == value) return D3D_OK;
  m_renderStates[state] = value;
  m_context->makeCurrent();
  applyRenderState(state);
  return D3D_OK;
}

HRESULT Device::SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture) {
  if (stage >= c_textureStageCount) return D3DERR_INVALIDCALL;
  if (texture) {
    BaseTexture* b = baseOf(texture);
    if (!b || !b->glTexture()) return D3DERR_INVALIDCALL;  // memory-pool textures cannot be drawn with
  }
  if (m_textures[stage] != texture) {
    const GLenum before = m_textures[stage] ? baseOf(m_textures[stage])->glTarget() : 0;
    const GLenum after = texture ? baseOf(texture)->glTarget() : 0;
    if (before != after) m_keyDirty = true;
    m_textures[stage] = texture;
  }
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
  if (stage >= c_textureStageCount || type >= c_textureStageStateCount) return D3DERR_INVALIDCALL;
  if (m_stageStates[stage][type] == value) return D3D_OK;
  m_stageStates[stage][type] = value;
  m_context->makeCurrent();
  applySamplerState(stage, type);
  return D3D_OK;
}

HRESULT Device::ValidateDevice(uint32_t* passes) {
  if (passes) *passes = 1;
  return D3D_OK;
}

HRESULT Device::SetPaletteEntries(uint32_t palette, const PALETTEENTRY* entries) {
  if (!entries) return D3DERR_INVALIDCALL;
  auto& colours = m_context->palettes[palette];
  for (int i = 0; i < 256; ++i) {
    colours[i * 4 + 0] = entries[i].peRed;
    colours[i * 4 + 1] = entries[i].peGreen;
    colours[i * 4 + 2] = entries[i].peBlue;
    colours[i * 4 + 3] = entries[i].peFlags;
  }
  if (palette == m_context->currentPalette) ++m_context->paletteSerial;
  return D3D_OK;
}

HRESULT Device::GetPaletteEntries(uint32_t palette, PALETTEENTRY* entries) {
  auto found = m_context->palettes.find(palette);
  if (!entries || found == m_context->palettes.end()) return D3DERR_INVALIDCALL;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = found->second.data() + i * 4;
    entries[i] = PALETTEENTRY{c[0], c[1], c[2], c[3]};
  }
  return D3D_OK;
}

HRESULT Device::SetCurrentTexturePalette(uint32_t palette) {
  if (!m_context->palettes.count(palette)) return D3DERR_INVALIDCALL;
  if (palette != m_context->currentPalette) {
    m_context->currentPalette = palette;
    ++m_context->paletteSerial;
  }
  return D3D_OK;
}

HRESULT Device::GetCurrentTexturePalette(uint32_t* palette) {
  if (!palette) return D3DERR_INVALIDCALL;
  *palette = m_context->currentPalette;
  return D3D_OK;
}

HRESULT Device::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* buffer, uint32_t stride) {
  if (stream >= 16) return D3DERR_INVALIDCALL;
  m_streams[stream] = static_cast<VertexBuffer*>(buffer);
  m_streamStride[stream] = stride;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* buffer, uint32_t baseVertexIndex) {
  m_indices = static_cast<IndexBuffer*>(buffer);
  m_baseVertexIndex = baseVertexIndex;
  return D3D_OK;
}

}  // namespace orka::d3d8::gl
