// The OpenGL device object: the adapter as SDL and GL describe it, the
// context each device draws with, and the backend's installation.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d8/DeviceRules.h"
#include "platform/d3d8/GLDevice.h"
#include "platform/d3d8/HeadlessD3D8.h"
#include "platform/window/Window.h"

namespace orka::d3d8 {

void GLControl::loseDevices() { away = true; }
void GLControl::returnDevices() { away = false; }

namespace gl {

Context::Context(std::shared_ptr<GLControl> c, SDL_Window* w, void* g, bool own)
    : control(std::move(c)), window(w), glContext(g), ownWindow(own) {}

Context::~Context() {
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
  if (ownWindow) SDL_DestroyWindow(window);
}

void Context::makeCurrent() {
  if (SDL_GL_GetCurrentContext() != glContext) SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(glContext));
}

const uint8_t* Context::currentPaletteColours() const {
  auto found = palettes.find(currentPalette);
  return found == palettes.end() ? nullptr : found->second.data();
}

namespace {

// The windows' own start: a display nobody sees is no display for GL either.
bool startVideo() { return platform::windowSystemAvailable(); }

void contextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// A context that offers what the device relies on: GLSL 3.30 and clip control.
// A refusal is said, so a failed start shows which of the two was missing.
bool contextUsable(const char* what) {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  const bool usable =
      major * 10 + minor >= 33 && (major * 10 + minor >= 45 || SDL_GL_ExtensionSupported("GL_ARB_clip_control"));
  if (!usable) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::fprintf(stderr, "GL device: %s: the context (OpenGL %s) lacks OpenGL 3.3 or clip control\n", what,
                 version ? version : "of no version");
  }
  return usable;
}

// A context for the window with the attributes above. When the driver refuses
// that one, a second asks for no version or profile, which a driver answers
// with its own highest compatibility context (contextUsable still judges it).
// Every refusal is said with SDL's reason: a virtual display that cannot make
// contexts shows why.
SDL_GLContext createContext(SDL_Window* window, const char* what) {
  contextAttributes();
  if (SDL_GLContext g = SDL_GL_CreateContext(window)) return g;
  std::fprintf(stderr, "GL device: %s: no OpenGL 3.3 compatibility context: %s\n", what, SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GLContext g = SDL_GL_CreateContext(window);
  if (!g) std::fprintf(stderr, "GL device: %s: no OpenGL context at all: %s\n", what, SDL_GetError());
  contextAttributes();
  return g;
}

// A hidden window that can take a GL context; null (said with SDL's reason) when none can be made.
SDL_Window* createHiddenWindow(int width, int height, const char* what) {
  contextAttributes();
  SDL_Window* w = SDL_CreateWindow("", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!w) std::fprintf(stderr, "GL device: %s: no OpenGL window: %s\n", what, SDL_GetError());
  return w;
}

D3DFORMAT formatOfSdl(uint32_t sdlFormat) {
  return SDL_BITSPERPIXEL(sdlFormat) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
}

}  // namespace

bool acceptsDepthFormat(D3DFORMAT f) {
  return f == D3DFMT_D16 || f == D3DFMT_D24S8 || f == D3DFMT_D24X8 || f == D3DFMT_D32;
}

D3DCAPS8 capsFromGL() {
  // The engine's expectations of a hardware device, with GL's limits.
  D3DCAPS8 c = defaultHeadlessAdapter().caps;
  GLint v = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
  c.MaxTextureWidth = c.MaxTextureHeight = static_cast<uint32_t>(v);
  glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &v);
  c.MaxVolumeExtent = static_cast<uint32_t>(v);
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &v);
  c.MaxSimultaneousTextures = static_cast<uint32_t>(std::min(v, 8));
  c.MaxTextureBlendStages = 8;
  GLfloat range[2] = {1, 1};
  glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
  c.MaxPointSize = range[1];
  GLfloat aniso = 1;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
  glGetError();
  c.MaxAnisotropy = static_cast<uint32_t>(std::max(1.0f, aniso));
  c.MaxStreams = 16;
  c.MaxUserClipPlanes = 0;
  c.MaxVertexBlendMatrices = 4;
  c.VertexShaderVersion = D3DVS_VERSION(1, 1);
  c.MaxVertexShaderConst = 96;
  c.PixelShaderVersion = D3DPS_VERSION(1, 3);
  c.MaxPixelShaderValue = 1.0f;
  return c;
}

Object::Object(std::shared_ptr<GLControl> control) : m_control(std::move(control)) {
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    const uint32_t hz = m.refresh_rate > 0 ? static_cast<uint32_t>(m.refresh_rate) : 60;
    // Frames are drawn off screen, so both depths can be offered at every size.
    for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
      D3DDISPLAYMODE d{static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h), hz, f};
      bool seen = std::any_of(m_modes.begin(), m_modes.end(), [&](const D3DDISPLAYMODE& e) {
        return e.Width == d.Width && e.Height == d.Height && e.RefreshRate == d.RefreshRate && e.Format == d.Format;
      });
      if (!seen) m_modes.push_back(d);
    }
  }
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    m_desktop = D3DDISPLAYMODE{static_cast<uint32_t>(desktop.w), static_cast<uint32_t>(desktop.h),
                               desktop.refresh_rate > 0 ? static_cast<uint32_t>(desktop.refresh_rate) : 60u,
                               formatOfSdl(desktop.format)};
  }
  // Windows of the usual sizes that fit the desktop, at its rate, even when the
  // display lists only its own size (a virtual X server).
  for (const auto& size : {std::pair{640u, 480u}, std::pair{800u, 600u}, std::pair{1024u, 768u}}) {
    if (size.first > m_desktop.Width || size.second > m_desktop.Height) continue;
    for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
      const D3DDISPLAYMODE d{size.first, size.second, m_desktop.RefreshRate, f};
      const bool seen = std::any_of(m_modes.begin(), m_modes.end(), [&](const D3DDISPLAYMODE& e) {
        return e.Width == d.Width && e.Height == d.Height && e.RefreshRate == d.RefreshRate && e.Format == d.Format;
      });
      if (!seen) m_modes.push_back(d);
    }
  }
  // The caps need a context: a short-lived hidden one.
  SDL_Window* w = createHiddenWindow(1, 1, "the adapter's caps");
  if (w) {
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext g = createContext(w, "the adapter's caps");
    if (g) {
      m_caps = capsFromGL();
      m_s3tc = SDL_GL_ExtensionSupported("GL_EXT_texture_compression_s3tc") == SDL_TRUE;
      SDL_GL_DeleteContext(g);
    }
    SDL_DestroyWindow(w);
    if (previous) SDL_GL_MakeCurrent(previousWindow, previous);
  }
}

bool Object::textureFormat(D3DFORMAT format) const {
  const GLFormat f = glFormatOf(format);
  return f.supported() && (f.convert != GLFormat::Compressed || m_s3tc);
}

HRESULT Object::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER8* id) {
  if (adapter != 0 || !id) return D3DERR_INVALIDCALL;
  std::memset(id, 0, sizeof *id);
  std::snprintf(id->Driver, sizeof id->Driver, "%s", "opengl");
  std::snprintf(id->Description, sizeof id->Description, "%s", "OpenGL device");
  id->DriverVersionHighPart = (6u << 16) | 14u;
  id->DriverVersionLowPart = (10u << 16) | 4000u;
  return D3D_OK;
}

HRESULT Object::CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT backBufferFormat, int32_t) {
  if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
  return glFormatOf(backBufferFormat).renderable ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Object::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, uint32_t usage, D3DRESOURCETYPE,
                                  D3DFORMAT checkFormat) {
  if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
  if (usage & D3DUSAGE_DEPTHSTENCIL) return acceptsDepthFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  const GLFormat f = glFormatOf(checkFormat);
  if (usage & D3DUSAGE_RENDERTARGET) return f.renderable ? D3D_OK : D3DERR_NOTAVAILABLE;
  return textureFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Object::CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t flags,
                             D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) {
  const HRESULT check = checkCreate(adapter, type, flags, parameters, device);
  if (failed(check)) return check;

  // The renderer's window when it can take a GL context, else a hidden one of our own.
  auto* window = static_cast<SDL_Window*>(parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow);
  bool own = false;
  if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
    const int w = static_cast<int>(parameters->BackBufferWidth ? parameters->BackBufferWidth : 640);
    const int h = static_cast<int>(parameters->BackBufferHeight ? parameters->BackBufferHeight : 480);
    window = createHiddenWindow(w, h, "CreateDevice");
    if (!window) return D3DERR_NOTAVAILABLE;
    own = true;
  }
  SDL_GLContext g = createContext(window, "CreateDevice");
  if (!g || !contextUsable("CreateDevice")) {
    if (g) SDL_GL_DeleteContext(g);
    if (own) SDL_DestroyWindow(window);
    return D3DERR_NOTAVAILABLE;
  }
  auto context = std::make_shared<Context>(m_control, window, g, own);
  *device = new Device(this, context, flags, *parameters);
  return D3D_OK;
}

namespace {

class Backend final : public IDirect3DBackend {
 public:
  explicit Backend(std::shared_ptr<GLControl> control) : m_control(std::move(control)) {}
  IDirect3D8* create(uint32_t sdkVersion) override {
    if (sdkVersion != D3D_SDK_VERSION && sdkVersion != 120) return nullptr;
    return new Object(m_control);
  }
  bool enumDisplaySettings(uint32_t index, SystemDisplaySetting& setting) override {
    const int count = SDL_GetNumDisplayModes(0);
    if (count <= 0 || index >= static_cast<uint32_t>(count) * 2) return false;
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, static_cast<int>(index / 2), &m) != 0) return false;
    setting = SystemDisplaySetting{static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h), index % 2 ? 16u : 32u,
                                   m.refresh_rate > 0 ? static_cast<uint32_t>(m.refresh_rate) : 60u, 0};
    return true;
  }

 private:
  std::shared_ptr<GLControl> m_control;
};

std::unique_ptr<IDirect3DBackend>& installedGL() {
  static std::unique_ptr<IDirect3DBackend> backend;
  return backend;
}

}  // namespace
}  // namespace gl

bool glDirect3DAvailable() {
  static int probed = -1;
  if (probed >= 0) return probed == 1;
  probed = 0;
  if (!gl::startVideo()) return false;
  SDL_Window* w = gl::createHiddenWindow(1, 1, "the probe for OpenGL");
  if (!w) return false;
  SDL_GLContext g = gl::createContext(w, "the probe for OpenGL");
  if (g) {
    probed = gl::contextUsable("the probe for OpenGL") ? 1 : 0;
    SDL_GL_DeleteContext(g);
  }
  SDL_DestroyWindow(w);
  return probed == 1;
}

std::shared_ptr<GLControl> installGLDirect3D() {
  if (!glDirect3DAvailable()) return nullptr;
  auto control = std::make_shared<GLControl>();
  auto backend = std::make_unique<gl::Backend>(control);
  setDirect3DBackend(backend.get());
  gl::installedGL() = std::move(backend);
  return control;
}

void installDefaultDirect3D() {
  if (!installGLDirect3D()) installHeadlessDirect3D();
}

}  // namespace orka::d3d8
