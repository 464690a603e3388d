// Window and renderer bring-up, the profile's display mode, fonts, the object
// drawer and the terrain's shader builder.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/CpuInfo.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/menu/fx/DisplayFont.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/rend/SimpleGraphLines.h"
#include "engine/sky/Sky.h"
#include "engine/terrain/PatchSubShaderBuilder.h"
#include "engine/world/ObjectDrawer.h"
#include "platform/sys/KeyStore.h"
#include "platform/sys/MemoryStatus.h"
#include "platform/window/Window.h"

namespace orka::ks {

using namespace tes2;

namespace {

constexpr const char* c_fontFile = "font/Kestal.font";

// The whole text of a settings file, or false when it cannot be opened.
bool readSettingsFile(const std::string& name, std::string& text) {
  io::IFileManager* files = io::g_fileManager;
  if (!files) return false;
  io::IStream* file = files->open(name, io::FCOpenExisting, io::FARead, 0);
  if (!file) return false;
  text.clear();
  char buffer[4096];
  for (uint32_t got; (got = file->read(buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  file->release();
  return true;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// Whether the video preset of the quality class ("Settings/Default/VideoLow.con"
// and on) switches shadows on; false when it cannot be read.
bool presetHasShadows(Setup& setup, int32_t quality) {
  static const char* const levels[] = {"Low", "Medium", "High"};
  if (quality < 1 || quality > 3) return false;
  std::string text;
  const std::string preset = std::string("Settings/Default/Video") + levels[quality - 1] + ".con";
  if (!readSettingsFile(setup.getReadableSettingsFile(preset), text)) return false;
  bool on = false;
  for (const std::string& line : splitLines(text)) {
    int value = 0;
    if (std::sscanf(line.c_str(), "game.setShadows %d", &value) == 1) on = value != 0;
  }
  return on;
}

// Marks the window open for the restarter; a failure is silent.
void markWindowOpen() {
  platform::KeyStore store;
  std::string file = store.keyFile(platform::c_initiatedKey);
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  std::ofstream(file, std::ios::app);
}

Vec3 normalisedSunDirection(const Vec3& v) {
  constexpr float epsilon = 1.1920929e-07f;
  const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
  if (std::fabs(squared - 1.0f) < epsilon) return v;
  if (squared < epsilon) return {0.0f, 0.0f, 0.0f};
  const float scale = 1.0f / std::sqrt(squared);
  return {v.x * scale, v.y * scale, v.z * scale};
}

template <typename T>
void releaseRef(T*& object) {
  if (object) object->release();
  object = nullptr;
}

fx::IFont* makeFont(const char* createError) {
  auto* font = static_cast<fx::IFont*>(g_classManager->createInstance(fx::CLSID_DisplayFont, fx::IID_IFont, nullptr));
  if (!font) {
    ORKA_LOG(DTError) << createError;
    return nullptr;
  }
  if (!font->load(c_fontFile)) ORKA_LOG(DTError) << "Failed to load font \"" << c_fontFile << "\", aborting.";
  return font;
}

}  // namespace

int32_t chooseQualityClass(bool memoryKnown, uint64_t totalPhysicalBytes, uint32_t mhz) {
  int32_t quality = 1;
  if (mhz > 780) quality = 2;
  if (mhz > 1380) quality = 3;
  if (!memoryKnown || (totalPhysicalBytes >> 20) < 250) quality = 1;
  return quality;
}

int32_t nextFreeScreenshotNumber(int32_t start) {
  int32_t number = start;
  for (;;) {
    char name[64];
    std::snprintf(name, sizeof name, "ScreenShots/ScreenShot%d.tga", number);
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) return number;
    ++number;
  }
}

bool GameDisplay::hasFocus() const {
  Setup* setup = app();
  return !setup || !setup->window || setup->window->hasFocus();
}

bool GameDisplay::applyProfileVideoSettings(DisplayModeRecord& mode) {
  std::string text;
  if (!readSettingsFile("Settings/Profile.con", text)) return false;
  std::string profile;
  bool found = false;
  for (const std::string& line : splitLines(text)) {
    char word[256] = {};
    if (std::sscanf(line.c_str(), "game.setProfile %255s", word) == 1) {
      profile = word;
      found = true;
      break;
    }
  }
  if (!found) return false;
  std::erase(profile, '"');
  // The name becomes a folder: one that would leave the profiles folder is refused.
  if (profile.empty() || profile == "." || profile == ".." || profile.find_first_of("/\\") != std::string::npos) {
    ORKA_LOG(DTWarning) << "Profile name refused: " << profile;
    return false;
  }
  if (!readSettingsFile("Settings/Profiles/" + profile + "/Video.con", text)) return false;
  // The video page's own line; the start takes any refresh rate the device has for the size.
  for (const std::string& line : splitLines(text)) {
    int width = 0, height = 0, bits = 0, refresh = 0;
    if (std::sscanf(line.c_str(), "game.setGameDisplayMode %d %d %d %d", &width, &height, &bits, &refresh) == 4) {
      if (width <= 0 || height <= 0 || bits <= 0 || refresh < 0) {
        ORKA_LOG(DTWarning) << "Display mode refused: " << line;
        return false;
      }
      mode.width = static_cast<uint32_t>(width);
      mode.height = static_cast<uint32_t>(height);
      mode.bitsPerPixel = static_cast<uint32_t>(bits);
      mode.refreshRate = 0;
      mode.windowed = !fullScreen;
      return true;
    }
  }
  return false;
}

bool GameDisplay::openWindow() {
  Setup* setup = app();
  if (!setup || !g_classManager) {
    ORKA_LOG(DTError) << "Error opening window";
    return false;
  }
  platform::MemoryStatus memory;
  const bool memoryKnown = platform::memoryStatus(memory);
  detectCpu();
  qualityClass = chooseQualityClass(memoryKnown, memory.totalPhysical, cpuInfo().mhz);
  // Until video options run (never, in a game without the menus) the client
  // draws shadows as its quality class's preset has them.
  if (!setup->dedicated) setup->shadowsEnabled = presetHasShadows(*setup, qualityClass);

  if (setup->window) setup->window->release();
  setup->window = static_cast<IWindow*>(g_classManager->createInstance(CLSID_Win32Window, IID_IWindowAlt, nullptr));
  markWindowOpen();
  screenshotRequested = false;
  displayLost = false;

  // Found where the other settings files are: the mod's folder or its copy under the documents folder.
  const std::string videoDefault = setup->getReadableSettingsFile("Settings/VideoDefault.con");
  if (io::g_fileManager && io::g_fileManager->exists(videoDefault)) {
    std::string output;
    io::getMainConsole()->runPath(videoDefault, std::vector<std::string>(8), output);
  }

  DisplayModeRecord mode;
  if (!applyProfileVideoSettings(mode)) mode = DisplayModeRecord{800, 600, 32, 0, !fullScreen};
  int width = static_cast<int>(mode.width), height = static_cast<int>(mode.height);
  if (!mode.windowed && !platform::getDesktopSize(width, height)) {
    width = static_cast<int>(mode.width);
    height = static_cast<int>(mode.height);
  }
  IWindow* window = setup->window;
  if (!window || !window->create(c_buildText, width, height, !mode.windowed, !setup->dedicated, 101)) {
    // The window system's own reason first: the error box that follows names none.
    if (!platform::windowSystemError().empty())
      ORKA_LOG(DTLog) << "No window: " << platform::windowSystemError();
    ORKA_LOG(DTError) << "Error opening window";
    return false;
  }
  if (services.windowMessageHandler) window->addMessageListener(services.windowMessageHandler);

  DisplayMode rendererMode;
  rendererMode.width = static_cast<int32_t>(mode.width);
  rendererMode.height = static_cast<int32_t>(mode.height);
  rendererMode.bitsPerPixel = static_cast<int32_t>(mode.bitsPerPixel);
  rendererMode.refreshRate = static_cast<int32_t>(mode.refreshRate);
  rendererMode.windowed = mode.windowed ? 1 : 0;
  bool started = gRenderer && gRenderer->init(rendererMode, window);
  // A saved mode this display does not offer (another monitor, another driver)
  // must not keep the game from starting: the default size is tried instead.
  const bool isDefault = rendererMode.width == 800 && rendererMode.height == 600 && rendererMode.bitsPerPixel == 32;
  if (!started && gRenderer && !isDefault) {
    ORKA_LOG(DTWarning) << "Display mode " << rendererMode.width << "x" << rendererMode.height << "x"
                        << rendererMode.bitsPerPixel << " could not be set; trying 800x600x32";
    if (mode.windowed) platform::resizeWindowBy(window->getHandle(), 800 - width, 600 - height);
    rendererMode.width = 800;
    rendererMode.height = 600;
    rendererMode.bitsPerPixel = 32;
    started = gRenderer->init(rendererMode, window);
  }
  if (!started) {
    ORKA_LOG(DTError) << "Error initializing renderer";
    return false;
  }
  if (const DisplayMode* current = gRenderer->getDisplayMode(); current && current->width > 0 && g_currentRenderView)
    g_currentRenderView->setAspect(static_cast<float>(current->height) / static_cast<float>(current->width));

  sunLight.type = LTDirectional;
  const Vec3 sun = normalisedSunDirection(sky::sky().sunLightDirection);
  sunLight.direction = {-sun.x, -sun.y, -sun.z};
  if (gShaderManager) gShaderManager->setOption(0);
  // The device's default states and the state stack's base block: until then
  // the cache has no device and every state set by the drawing code is lost.
  if (!gNoDisplay) RenderStateCache::init();

  auto* builder = static_cast<ISubShaderBuilder*>(g_classManager->createInstanceByName(
      "orka.tes2.rend.SubShaderBuilder.StandardMesh", IID_ISubShaderBuilder, nullptr));
  if (builder && gShaderManager) gShaderManager->registerSubShaderBuilder(builder);
  if (!gNoDisplay) {
    if (geom::IStandardMeshRenderer* meshes = geom::standardMeshRenderer()) meshes->fetchSubShaderBuilder();
    screenshotCounter = nextFreeScreenshotNumber(screenshotCounter);
  }
  releaseRef(builder);
  return true;
}

bool GameDisplay::createPatchShaderBuilder() {
  geom::setTerrain(nullptr);
  if (!g_classManager) return true;
  auto* builder = static_cast<ISubShaderBuilder*>(g_classManager->createInstanceByName(
      "orka.tes2.rend.SubShaderBuilder.Patch", IID_ISubShaderBuilder, nullptr));
  if (builder && gShaderManager) gShaderManager->registerSubShaderBuilder(builder);
  releaseRef(builder);
  releaseRef(patchShaderBuilder);
  if (gShaderManager)
    if (ISubShaderBuilder* named = gShaderManager->getSubShaderBuilder("PatchTerrain")) {
      patchShaderBuilder =
          static_cast<geom::IPatchSubShaderBuilder*>(named->queryInterface(geom::IID_IPatchSubShaderBuilder));
      if (patchShaderBuilder) patchShaderBuilder->addRef();
    }
  return true;
}

bool GameDisplay::createObjectDrawer() {
  releaseRef(objectDrawer);
  if (g_classManager)
    objectDrawer = static_cast<world::IObjectDrawer*>(
        g_classManager->createInstance(world::CLSID_ObjectDrawer, world::IID_IObjectDrawer, nullptr));
  if (!objectDrawer) ORKA_LOG(DTError) << "Failed to create the object drawer";
  return true;
}

bool GameDisplay::createMainView() {
  if (gNoDisplay) return true;
  if (!gRenderView) {
    ORKA_LOG(DTError) << "The renderer has no main view";
    return false;
  }
  if (gRenderer) {
    if (const DisplayMode* mode = gRenderer->getDisplayMode(); mode && mode->width > 0)
      gRenderView->setAspect(float(mode->height) / float(mode->width));
  }
  gRenderView->setFar(viewDistance);
  g_currentRenderView = gRenderView;
  return true;
}

bool GameDisplay::createFont() {
  if (gNoDisplay || !g_classManager) return true;
  if (gTextureManager) gTextureManager->setMipmaps(false);
  releaseRef(font);
  font = makeFont("Error creating font, aborting");
  releaseRef(secondaryFont);
  secondaryFont = makeFont("Error creating font, aborting.");
  if (services.setGuiDefaultFont) services.setGuiDefaultFont(font);
  if (gTextureManager) gTextureManager->setMipmaps(true);
  return true;
}

uint32_t GameDisplay::getMipFilter() const {
  if (!gRenderer || !gRenderer->queryInterface(IID_DeviceRendererMarker)) return 0;
  return useTrilinearFiltering && gRenderer->hasLinearMipFilter() ? 2 : 1;
}

void GameDisplay::shutdownWindow() {
  fpsGraph.reset();
  // Their vertex blocks are the renderer's: they go before it.
  tes2::net::destroyNetworkGraphs();
  Setup* setup = app();
  if (setup && setup->window && services.windowMessageHandler)
    setup->window->removeMessageListener(services.windowMessageHandler);
  if (gRenderer) gRenderer->shutdown();
}

void applyTerrainQuality(float terrainQuality) {
  if (!gShaderManager) return;
  ISubShaderBuilder* named = gShaderManager->getSubShaderBuilder("PatchTerrain");
  if (!named) return;
  auto* patch = static_cast<geom::IPatchSubShaderBuilder*>(named->queryInterface(geom::IID_IPatchSubShaderBuilder));
  if (!patch) return;
  patch->setSpecularEnable(terrainQuality >= 0.5f);
  patch->setEnvMapEnable(false);
}

}  // namespace orka::ks
