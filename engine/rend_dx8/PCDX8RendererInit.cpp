// Device bring-up, display modes, presentation settings, device loss and shutdown.
#include <thread>

#include "engine/core/Debug.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/IWindow.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/TranslucencySorter.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "engine/rend_dx8/DeviceTextureList.h"
#include "engine/rend_dx8/ShaderProgramCache.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

constexpr uint32_t c_minVertexShaderVersion = 0x01000000;
constexpr uint32_t c_vertexShaderVersion11 = 0x01010000;
constexpr int c_minVertexShaderConstants = 96;
// A reset that keeps failing for another reason than a lost device will not
// come right by retrying: give up after this many attempts.
constexpr int c_maxResetAttempts = 10;

uint32_t behaviourFlag(DeviceBehaviourMode mode) {
  switch (mode) {
    case DBMHardwareVertexProcessing: return D3DCREATE_HARDWARE_VERTEXPROCESSING;
    case DBMMixedVertexProcessing: return D3DCREATE_MIXED_VERTEXPROCESSING;
    case DBMPureDevice: return D3DCREATE_PUREDEVICE;
    case DBMSoftwareVertexProcessing: return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    default: return 0xFFFFFFFFu;
  }
}

int32_t modeBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8: return 24;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X4R4G4B4: return 16;
    case D3DFMT_A8: return 8;
    case D3DFMT_DXT1: case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5: return 4;
    default: return 0;
  }
}

std::string hexCode(HRESULT r) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<uint32_t>(r));
  return text;
}

}  // namespace

uint32_t getDirectXVersion() { return 0x801; }

bool isNVidiaCard(const D3DADAPTER_IDENTIFIER8& id) {
  return id.VendorId == 0x10DE || (id.VendorId == 0x12D2 && (id.DeviceId == 0x18 || id.DeviceId == 0x19));
}

int getNVidiaChipClass(const D3DADAPTER_IDENTIFIER8& id) {
  const uint32_t d = id.DeviceId;
  if (id.VendorId == 0x12D2) return d >= 0x18 && d <= 0x19 ? 1 : 0;
  if (id.VendorId != 0x10DE) return 0;
  if (d == 0x20) return 2;
  if (d >= 0x28 && d <= 0x2E) return 3;
  if (d >= 0x100 && d <= 0x103) return 4;
  if (d >= 0x110 && d <= 0x113) return 5;
  if (d >= 0x150 && d <= 0x153) return 6;
  if (d >= 0x200 && d <= 0x203) return 7;
  if (d >= 0x170 && d <= 0x172) return 8;
  if (d >= 0x174 && d <= 0x179) return 9;
  if (d >= 0x250 && d <= 0x253) return 10;
  return 0;
}

int getAtiChipClass() {
  IDirect3DDevice8* device = gRenderer ? gRenderer->getDevice() : nullptr;
  if (!device) return 0;
  IDirect3D8* object = nullptr;
  if (failed(device->GetDirect3D(&object)) || !object) return 0;
  D3DADAPTER_IDENTIFIER8 id{};
  HRESULT r = object->GetAdapterIdentifier(0, 0, &id);
  object->Release();
  if (failed(r) || id.VendorId != 0x1002) return 0;
  const uint32_t d = id.DeviceId;
  if (d == 0x5159 || d == 0x515A) return 1;
  if (d >= 0x5144 && d <= 0x5147) return 2;
  if (d == 0x5157) return 3;
  if (d == 0x514C || d == 0x514E || d == 0x514F || d == 0x4242) return 4;
  return 0;
}

bool PCDX8Renderer::init(const DisplayMode& mode, IWindow* window) {
  m_initialising = true;
  auto* view = queryAs<IWindow>(window, IID_IWindowAlt);
  m_window = view ? view->getHandle() : nullptr;
  if (!createDirect3D()) {
    ORKA_LOG(DTError) << "Failed to init Direct3D.\n";
    shutdown();
    m_initialising = false;
    return false;
  }
  if (!m_haveCaps) readCaps();
  buildSystemDisplaySettings();
  bool result = buildAdapterModes();
  if (!createDevice(mode)) {
    ORKA_LOG(DTError) << "Failed to create 3d device.";
    shutdown();
    m_initialising = false;
    return false;
  }
  const RendererPartFactories& parts = rendererPartFactories();
  m_textureList = parts.textureList ? parts.textureList(*this) : makeDeviceTextureList(*this);
  if (!createBackAndDepthBuffer()) {
    ORKA_LOG(DTError) << "Failed to create createBackAndDepthBuffer.";
    result = false;
  }
  if (const DisplayMode* current = getDisplayMode()) {
    m_depthNear = 0.0f;
    m_depthFar = 1.0f;
    setViewport(0, 0, static_cast<uint32_t>(current->width), static_cast<uint32_t>(current->height));
  }
  m_clusterManager = parts.clusterManager ? parts.clusterManager(*this) : makeBlockClusterManager(*this);
  m_programCache = parts.programCache ? parts.programCache(*this) : makeShaderProgramCache(*this);
  if (!m_clusterManager || !m_programCache) result = false;
  m_sorter = parts.sorter ? parts.sorter(*this) : makeTranslucencySorter(*this);
  if (!result) shutdown();
  m_initialising = false;
  return result;
}

bool PCDX8Renderer::createDirect3D() {
  const uint32_t version = getDirectXVersion();
  if (version < 0x801) {
    char text[96];
    std::snprintf(text, sizeof text, "Your version of DirectX is %X, you need at least DirectX8.1 ", version);
    ORKA_LOG(DTError) << text;
  }
  m_d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (!m_d3d) m_d3d = Direct3DCreate8(120);
  if (!m_d3d) return false;
  const uint32_t adapters = m_d3d->GetAdapterCount();
  ORKA_LOG(DTLog) << "Number of adapters:" << adapters;
  for (uint32_t i = 0; i < adapters; ++i) {
    D3DADAPTER_IDENTIFIER8 id{};
    if (failed(m_d3d->GetAdapterIdentifier(i, 0, &id))) continue;
    id.Driver[sizeof id.Driver - 1] = '\0';
    id.Description[sizeof id.Description - 1] = '\0';
    const uint32_t build = id.DriverVersionLowPart & 0xFFFF;
    ORKA_LOG(DTLog) << "Adapter:" << i;
    ORKA_LOG(DTLog) << "Driver:" << id.Driver;
    ORKA_LOG(DTLog) << "Description:" << id.Description;
    ORKA_LOG(DTLog) << "Product:" << (id.DriverVersionHighPart >> 16) << " Build:" << build;
    ORKA_LOG(DTLog) << "DriverVersion:" << (id.DriverVersionHighPart & 0xFFFF) << ":" << (id.DriverVersionLowPart >> 16);
    ORKA_LOG(DTLog) << "VendorId:" << id.VendorId << " DeviceId:" << id.DeviceId << " Revision:" << id.Revision;
    if (isNVidiaCard(id)) {
      if (build < 2100) {
        ORKA_LOG(DTLog) << "Your NVidia Graphic card's (" << id.Description << ") driver version " << build
                        << " is fairly old, you might have performance issues or not be able to play Fraymark";
        ORKA_LOG(DTLog) << "If you got a internet connection please visit " << "www.nvidia.com"
                        << " and download the latest driver for your OS";
      }
      const int chip = getNVidiaChipClass(id);
      if (chip == 9) {
        ORKA_LOG(DTLog) << "GeForce4 Go detected. Disabling hardware accelerated vertex shaders.";
        m_hwProgrammableTransform = false;
      } else if (chip == 8) {
        ORKA_LOG(DTLog) << "GeForce4 MX detected. Disabling hardware accelerated vertex shaders.";
        m_hwProgrammableTransform = false;
      }
    }
    D3DCAPS8 caps{};
    if (succeeded(m_d3d->GetDeviceCaps(i, D3DDEVTYPE_HAL, &caps)) &&
        !(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) {
      ORKA_LOG(DTLog) << "Your Graphic card " << id.Description
                      << " does not support Hardware Transform and Lighting (HTL)";
      ORKA_LOG(DTLog) << "You might experinence very low performance and even crashes, Please note that Fraymark "
                         "only officially supports cards that supports HTL";
    }
  }
  return true;
}

void PCDX8Renderer::readCaps() {
  if (m_d3d && succeeded(m_d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &m_caps))) m_haveCaps = true;
}

void PCDX8Renderer::buildSystemDisplaySettings() {
  m_systemSettings.clear();
  const bool allRates = setup().getAllowAllRefreshRates();
  SystemDisplaySetting s;
  for (uint32_t i = 0; enumSystemDisplaySettings(i, s); ++i) {
    if (s.flags != 0) continue;
    if (!allRates && s.frequency != 0 && s.frequency != 1 && s.frequency != 60) continue;
    if (s.bitsPerPixel != 16 && s.bitsPerPixel != 32) continue;
    DisplayMode m;
    m.width = static_cast<int32_t>(s.width);
    m.height = static_cast<int32_t>(s.height);
    m.bitsPerPixel = static_cast<int32_t>(s.bitsPerPixel);
    m.refreshRate = s.frequency <= 1 ? 60 : static_cast<int32_t>(s.frequency);
    m_systemSettings.push_back(m);
  }
}

bool PCDX8Renderer::buildAdapterModes() {
  m_modes.clear();
  const uint32_t count = m_d3d->GetAdapterModeCount(0);
  m_modes.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    D3DDISPLAYMODE d{};
    if (failed(m_d3d->EnumAdapterModes(0, i, &d))) continue;
    DisplayMode m;
    m.width = static_cast<int32_t>(d.Width);
    m.height = static_cast<int32_t>(d.Height);
    m.refreshRate = d.RefreshRate == 0 ? 60 : static_cast<int32_t>(d.RefreshRate);
    m.bitsPerPixel = modeBits(d.Format);
    if (m.bitsPerPixel == 0) continue;
    const bool baseMode = ((m.width == 640 && m.height == 480) || (m.width == 800 && m.height == 600)) &&
                          m.refreshRate == 60 &&
                          (d.Format == D3DFMT_A8R8G8B8 || d.Format == D3DFMT_X8R8G8B8 || d.Format == D3DFMT_R5G6B5 ||
                           d.Format == D3DFMT_X4R4G4B4);
    bool listed = false;
    for (const DisplayMode& s : m_systemSettings) {
      listed = listed || (s.width == m.width && s.height == m.height && s.refreshRate == m.refreshRate &&
                          s.bitsPerPixel == m.bitsPerPixel);
    }
    if (baseMode || listed) m_modes.push_back(m);
  }
  return !m_modes.empty();
}

int PCDX8Renderer::findMode(const DisplayMode& mode) {
  for (size_t i = 0; i < m_modes.size(); ++i) {
    DisplayMode& m = m_modes[i];
    if (m.width == mode.width && m.height == mode.height && m.bitsPerPixel == mode.bitsPerPixel &&
        (mode.refreshRate == 0 || m.refreshRate == mode.refreshRate)) {
      m.windowed = mode.windowed;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void PCDX8Renderer::fillPresentParameters(int index) {
  const DisplayMode& m = m_modes[static_cast<size_t>(index)];
  D3DPRESENT_PARAMETERS& p = m_parameters;
  p.BackBufferWidth = static_cast<uint32_t>(m.width);
  p.BackBufferHeight = static_cast<uint32_t>(m.height);
  p.Windowed = m.windowed;
  p.EnableAutoDepthStencil = 1;
  if (m.windowed) {
    ORKA_LOG(DTLog) << "Windowed Mode";
    D3DDISPLAYMODE desktop{};
    if (succeeded(m_d3d->GetAdapterDisplayMode(0, &desktop))) p.BackBufferFormat = desktop.Format;
    p.FullScreen_RefreshRateInHz = 0;
  } else {
    ORKA_LOG(DTLog) << "FullScreen Mode";
    if (m.bitsPerPixel == 16) p.BackBufferFormat = D3DFMT_R5G6B5;
    if (m.bitsPerPixel == 24) p.BackBufferFormat = D3DFMT_R8G8B8;
    if (m.bitsPerPixel == 32) p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.FullScreen_RefreshRateInHz = static_cast<uint32_t>(m.refreshRate);
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  }
  m_currentMode = index;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = m_window;
  D3DDISPLAYMODE desktop{};
  m_d3d->GetAdapterDisplayMode(0, &desktop);
  static const struct {
    D3DFORMAT format;
    const char* message;
  } depths[] = {{D3DFMT_D32, "32bit depth buffer"}, {D3DFMT_D24S8, "24:8 bit depth buffer"},
                {D3DFMT_D16, "16bit depth buffer"}};
  for (const auto& d : depths) {
    if (succeeded(m_d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop.Format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                           d.format)) &&
        succeeded(m_d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, desktop.Format, p.BackBufferFormat, d.format))) {
      p.AutoDepthStencilFormat = d.format;
      ORKA_LOG(DTLog) << d.message;
      return;
    }
  }
  ORKA_LOG(DTError) << "no depthbuffer supported by the videocard";
}

bool PCDX8Renderer::createDevice(const DisplayMode& mode) {
  const int index = findMode(mode);
  if (index < 0) {
    ORKA_LOG(DTError) << "Invalid videomode specified";
    return false;
  }
  fillPresentParameters(index);
  readCaps();
  const uint32_t choice = hasHardwareTransformAndLight() ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                         : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  if (m_device) {
    m_device->Release();
    m_device = nullptr;
  }
  if (hasPureDevice()) {
    const uint32_t version = getVertexShaderVersion();
    const bool valid = (version & c_minVertexShaderVersion) != 0 || (version & c_vertexShaderVersion11) != 0;
    ORKA_LOG(DTLog) << "supports pure d3d device. validVersion:" << valid
                    << " getSupportedMaxVertexShaderConstants():" << getMaxVertexShaderConstants()
                    << " m_d3dCaps->mMinVertexShaderConstants:" << c_minVertexShaderConstants;
    if (valid && getMaxVertexShaderConstants() >= c_minVertexShaderConstants) {
      if (m_behaviour == DBMHardwareVertexProcessing || m_behaviour == DBMMixedVertexProcessing) {
        m_behaviour = DBMPureDevice;
      }
      uint32_t flags = choice;
      if (choice == D3DCREATE_HARDWARE_VERTEXPROCESSING) flags = behaviourFlag(m_behaviour) | D3DCREATE_HARDWARE_VERTEXPROCESSING;
      m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, m_window, flags, &m_parameters, &m_device);
      if (!m_device) {
        ORKA_LOG(DTLog) << "Could not create a pure device retry with mixed";
        m_behaviour = DBMMixedVertexProcessing;
        m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, m_window, D3DCREATE_MIXED_VERTEXPROCESSING, &m_parameters, &m_device);
      }
    }
  } else {
    ORKA_LOG(DTLog) << "doesn't supports pure d3d device.";
  }
  if (!m_device) {
    const uint32_t flags = choice == D3DCREATE_HARDWARE_VERTEXPROCESSING ? behaviourFlag(m_behaviour) : choice;
    if (failed(m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, m_window, flags, &m_parameters, &m_device)) &&
        m_parameters.FullScreen_RefreshRateInHz != 0 && m_parameters.FullScreen_RefreshRateInHz != 0x7fffffff) {
      m_parameters.FullScreen_RefreshRateInHz = 0;
      m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, m_window, flags, &m_parameters, &m_device);
    }
  }
  const D3DPRESENT_PARAMETERS& p = m_parameters;
  ORKA_LOG(DTLog) << "D3D Present parameters";
  ORKA_LOG(DTLog) << "m_d3dpp.BackBufferWidth " << p.BackBufferWidth;
  ORKA_LOG(DTLog) << "m_d3dpp.BackBufferHeight " << p.BackBufferHeight;
  ORKA_LOG(DTLog) << "m_d3dpp.BackBufferFormat " << p.BackBufferFormat;
  ORKA_LOG(DTLog) << "m_d3dpp.BackBufferCount " << p.BackBufferCount;
  ORKA_LOG(DTLog) << "m_d3dpp.SwapEffect " << p.SwapEffect;
  ORKA_LOG(DTLog) << "m_d3dpp.hDeviceWindow " << p.hDeviceWindow;
  ORKA_LOG(DTLog) << "m_d3dpp.Windowed " << p.Windowed;
  ORKA_LOG(DTLog) << "m_d3dpp.EnableAutoDepthStencil " << p.EnableAutoDepthStencil;
  ORKA_LOG(DTLog) << "m_d3dpp.AutoDepthStencilFormat " << p.AutoDepthStencilFormat;
  ORKA_LOG(DTLog) << "m_d3dpp.Flags " << p.Flags;
  ORKA_LOG(DTLog) << "m_d3dpp.FullScreen_RefreshRateInHz " << p.FullScreen_RefreshRateInHz;
  ORKA_LOG(DTLog) << "m_d3dpp.FullScreen_PresentationInterval " << p.FullScreen_PresentationInterval;
  if (!m_device) {
    ORKA_LOG(DTError) << "3DDevice creation failed. Printing debug data.....";
    return false;
  }
  return true;
}

bool PCDX8Renderer::createBackAndDepthBuffer() {
  if (!m_device) return false;
  if (m_backBuffer) m_backBuffer->Release();
  m_backBuffer = nullptr;
  m_device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &m_backBuffer);
  IDirect3DSurface8* depthSurface = nullptr;
  m_device->GetDepthStencilSurface(&depthSurface);
  if (m_depthTexture) m_depthTexture->release();
  m_depthTexture = nullptr;
  if (m_textureList) {
    m_depthTexture = m_textureList->createDepthTexture(
        m_parameters.BackBufferWidth, m_parameters.BackBufferHeight,
        m_textureList->toTextureFormat(m_parameters.AutoDepthStencilFormat),
        m_textureList->fromDeviceMultiSample(m_parameters.MultiSampleType), 0, nullptr);
  }
  if (auto* view = queryAs<IDeviceDepthTexture>(m_depthTexture, IID_IDeviceDepthTexture)) {
    view->setDepthSurface(depthSurface);
  }
  if (depthSurface) depthSurface->Release();
  m_renderTargetDepth = m_depthTexture;
  m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  return true;
}

bool PCDX8Renderer::setDisplayMode(const DisplayMode& mode) {
  const int index = findMode(mode);
  if (index < 0) return false;
  fillPresentParameters(index);
  m_resetRequested = true;
  resetDevice();
  const DisplayMode& m = m_modes[static_cast<size_t>(index)];
  IGameDisplay& display = gameDisplay();
  display.setFourToThree(display.isAspectFourToThree(m.width, m.height));
  const float aspect = m.width ? static_cast<float>(m.height) / static_cast<float>(m.width) : 0.75f;
  if (gRenderView) gRenderView->setAspect(aspect);
  if (IRenderView* player = getLocalPlayerRenderView()) player->setAspect(aspect);
  return true;
}

void PCDX8Renderer::setVSyncEnabled(bool on, bool) {
  if (m_parameters.Windowed) return;
  uint32_t wanted;
  if (!on) {
    if (!(m_caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE)) return;
    wanted = D3DPRESENT_INTERVAL_IMMEDIATE;
  } else {
    if (!(m_caps.PresentationIntervals & D3DPRESENT_INTERVAL_ONE)) return;
    wanted = D3DPRESENT_INTERVAL_ONE;
  }
  if (m_parameters.FullScreen_PresentationInterval == wanted) return;
  m_parameters.FullScreen_PresentationInterval = wanted;
  if (!m_initialising) {
    m_resetRequested = true;
    resetDevice();
  }
}

bool PCDX8Renderer::getVSyncEnabled() {
  return m_parameters.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
}

void PCDX8Renderer::setNumBackbuffers(uint32_t count) {
  m_parameters.BackBufferCount = count;
  if (!m_initialising) {
    m_resetRequested = true;
    resetDevice();
  }
}

uint32_t PCDX8Renderer::getNumBackbuffers() { return m_parameters.BackBufferCount; }

bool PCDX8Renderer::resetDevice() {
  const int nesting = m_sceneNesting;
  IGameDisplay& display = gameDisplay();
  if (!m_resetRequested && display.isDeviceLost()) return false;
  if (m_resetRequested) display.setDeviceLost(true);
  m_sceneNesting = 1;
  if (nesting > 0) endScene();
  if (!m_device) {
    m_sceneNesting = 0;
    m_resetRequested = false;
    return false;
  }
  display.setDeviceLost(true);
  reinitDevice(false);
  if (m_resetRequested) {
    reinitDevice(true);
    display.setDeviceLost(false);
    if (nesting > 0) beginScene();
    m_sceneNesting = nesting;
  } else {
    m_sceneNesting = 0;
  }
  m_resetRequested = false;
  return true;
}

bool PCDX8Renderer::restoreDevice(bool recreate) {
  if (recreate) m_resetRequested = true;
  return resetDevice();
}

bool PCDX8Renderer::reinitDevice(bool recreate) {
  if (m_reinitInProgress) return true;
  m_reinitInProgress = true;
  bool ok = true;
  if (recreate) {
    ok = recreateDevice();
  } else {
    releaseDeviceResources();
  }
  m_reinitInProgress = false;
  return ok;
}

void PCDX8Renderer::unbindDevice() {
  for (uint32_t stage = 0; stage < 8; ++stage) m_device->SetTexture(stage, nullptr);
  m_device->SetVertexShader(D3DFVF_XYZ);
  m_device->SetPixelShader(0);
  m_device->SetIndices(nullptr, 0);
  m_device->SetStreamSource(0, nullptr, 0);
  m_device->SetStreamSource(1, nullptr, 0);
}

void PCDX8Renderer::releaseDeviceResources() {
  if (m_clusterManager) m_clusterManager->cacheBlocks(false);
  RenderStateCache::applyStates();
  setIndexBlock(nullptr, 0);
  if (m_textureList) m_textureList->releaseDeviceOnlyTextures();
  if (m_device) unbindDevice();
  if (m_backBuffer) m_backBuffer->Release();
  m_backBuffer = nullptr;
  if (m_depthTexture) m_depthTexture->release();
  m_depthTexture = nullptr;
  m_renderTargetDepth = nullptr;
}

bool PCDX8Renderer::recreateDevice() {
  if (!m_device) return false;
  HRESULT r = m_device->Reset(&m_parameters);
  int attempts = 1;
  if (failed(r) && r != D3DERR_DEVICELOST) {
    if (r == D3DERR_NOTAVAILABLE && m_parameters.AutoDepthStencilFormat == D3DFMT_D24S8) {
      m_parameters.AutoDepthStencilFormat = D3DFMT_D16;
      m_reinitInProgress = false;
      return reinitDevice(true);
    }
    ORKA_LOG(DTError) << "Direct3D error:" << hexCode(r);
  }
  bool reported = false;
  while (failed(r)) {
    if (attempts >= c_maxResetAttempts) {
      ORKA_LOG(DTError) << "Gave up resetting the D3D device after " << attempts << " attempts";
      return false;
    }
    // Wait until the device can be reset (the window is back).
    for (;;) {
      HRESULT level = m_device->TestCooperativeLevel();
      if (level == D3DERR_DEVICENOTRESET || succeeded(level)) break;
      std::this_thread::sleep_for(m_recoveryPause);
    }
    r = m_device->Reset(&m_parameters);
    ++attempts;
    if (failed(r) && r != D3DERR_DEVICELOST) ORKA_LOG(DTError) << "Direct3D error:" << hexCode(r);
    if (failed(r) && attempts >= 2 && !reported) {
      ORKA_LOG(DTError) << "can't reinitialize D3D device!";
      reported = true;
    }
  }
  std::this_thread::sleep_for(m_recoveryPause);
  createBackAndDepthBuffer();
  RenderStateCache::init();
  if (m_clusterManager) m_clusterManager->cacheBlocks(true);
  return true;
}

bool PCDX8Renderer::shutdown() {
  m_modes.clear();
  RenderStateCache::applyStates();
  m_sorter.reset();
  m_programCache.reset();
  m_clusterManager.reset();
  const bool hadDepth = m_depthTexture != nullptr;
  if (m_depthTexture) m_depthTexture->release();
  m_depthTexture = nullptr;
  m_renderTargetDepth = nullptr;
  m_textureList.reset();
  const bool hadBackBuffer = m_backBuffer != nullptr;
  if (m_backBuffer) m_backBuffer->Release();
  m_backBuffer = nullptr;
  const bool hadDevice = m_device != nullptr;
  if (m_device) {
    unbindDevice();
    // The state cache must not reach a device that is gone.
    if (RenderStateCache::getDirect3DDevice() == m_device) RenderStateCache::detachDevice();
    m_device->Release();
    m_device = nullptr;
  }
  if (m_d3d) m_d3d->Release();
  m_d3d = nullptr;
  return hadDepth && hadBackBuffer && hadDevice;
}

}  // namespace orka::tes2
