#pragma once
// The game's display: the drawing settings the console reads and writes, the
// engine objects it owns (fonts, shadow textures, decals, object drawer) and
// the window and renderer bring-up that start-up calls. Main thread only;
// nothing here throws: failures are logged and the step is skipped.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "app/DisplayTools.h"
#include "app/LightRecord.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IWindow.h"
#include "platform/window/TextCanvas.h"

namespace orka::tes2 {
class ShadowTextures;
class ScreenQuad;
class SimpleGraphLines;
class ITexture;
class IVertexBlock;
class IRenderStatistics;
namespace fx {
class IFont;
}
namespace world {
class IDecalManager;
class IObjectDrawer;
class ShadowCasters;
}  // namespace world
namespace geom {
class IPatchSubShaderBuilder;
}
}  // namespace orka::tes2

namespace orka::ks {

class IKsMenu;

// Packed 0x00RRGGBB once written; the start value is white with alpha 255.
using Color32 = uint32_t;
Color32 packColor(const tes2::Vec3& colour);
tes2::Vec3 unpackColor(Color32 colour);

// Handed to the renderer's init.
struct DisplayModeRecord {
  uint32_t width = 800;
  uint32_t height = 600;
  uint32_t bitsPerPixel = 32;
  uint32_t refreshRate = 0;  // 0: the default
  bool windowed = false;
};

struct MovieEntry {
  std::string path;
  tes2::ITexture* texture = nullptr;  // counted, once opened
  float skipTime = 0.0f;
};

// 1 low, 2 medium, 3 high: from the clock rate, 1 on a machine with little memory
// or when its memory cannot be read.
int32_t chooseQualityClass(bool memoryKnown, uint64_t totalPhysicalBytes, uint32_t mhz);

// The first number n from start with no file "ScreenShots/ScreenShot<n>.tga".
int32_t nextFreeScreenshotNumber(int32_t start);

// Services of game parts the display cannot reach itself; unset ones do nothing.
struct DisplayServices {
  // The AI's view distance, given only while the level uses the AI.
  std::function<void(float)> setAiViewDistance;
  // The GUI's default font (null: none).
  std::function<void(tes2::fx::IFont*)> setGuiDefaultFont;
  // The application's window message handler, added to the window once it is open.
  tes2::WindowMessageListener windowMessageHandler = nullptr;
  // Whether the level uses the AI and whether a game root exists; unset, the game root answers.
  std::function<bool()> isAiLevel;
  std::function<bool()> hasGame;
};

class GameDisplay {
 public:
  GameDisplay();
  ~GameDisplay();
  GameDisplay(const GameDisplay&) = delete;
  GameDisplay& operator=(const GameDisplay&) = delete;

  // Start-up steps, in the order start-up calls them.
  bool registerTextureHandlers();
  bool registerShaderHandler();
  bool openWindow();
  bool createShadowTextures();
  bool createDecalManager();
  bool createPatchShaderBuilder();
  bool createObjectDrawer();
  // Makes the renderer's main view (the "RenderView" singleton, gRenderView)
  // the frame's current view, with the display's aspect and view distance:
  // the players' views copy its field of view and near plane.
  bool createMainView();
  bool createFont();
  // Fills mode from the video page's display-mode line in the profile named
  // by "Settings/Profile.con"; false when no display mode was found there.
  bool applyProfileVideoSettings(DisplayModeRecord& mode);
  // The window has the input focus (a headless window always has it).
  bool hasFocus() const;

  void setViewDistance(float distance);
  float getViewDistance() const { return viewDistance; }
  void setFogStart(float value);
  float getFogStart() const { return fogStart; }
  void setFogEnd(float value);
  float getFogEnd() const { return fogEnd; }
  void setFogColorVec(const tes2::Vec3& colour) { fogColorVec = packColor(colour); }
  tes2::Vec3 getFogColorVec() const { return unpackColor(fogColorVec); }
  void setGlobalAmbientColor(const tes2::Vec3& colour) { globalAmbientColor = packColor(colour); }
  tes2::Vec3 getGlobalAmbientColor() const { return unpackColor(globalAmbientColor); }
  void setDiffuseColor(const tes2::Vec3& colour);
  void setSpecularColor(const tes2::Vec3& colour) { sunLight.specularColor = colour; }
  void setAmbientColor(const tes2::Vec3& colour);
  tes2::Vec3 getDiffuseColor() const { return sunLight.diffuseColor; }
  tes2::Vec3 getSpecularColor() const { return sunLight.specularColor; }
  tes2::Vec3 getAmbientColor() const { return sunLight.ambientColor; }
  void setMipMapBias(float bias) { mipMapBias = bias; }
  float getMipMapBias() const { return mipMapBias; }
  void setVertexFogEnable(bool on) { vertexFogEnable = on; }
  bool getVertexFogEnable() const { return vertexFogEnable; }
  int32_t getNumberOfActiveShadows() const { return numberOfActiveShadows; }
  void setDrawObjects(bool on) { drawObjects = on; }
  bool getDrawObjects() const { return drawObjects; }
  void setDrawTransparentObjects(bool on) { drawTransparentObjects = on; }
  bool getDrawTransparentObjects() const { return drawTransparentObjects; }
  void setDrawOpaqueObjects(bool on) { drawOpaqueObjects = on; }
  bool getDrawOpaqueObjects() const { return drawOpaqueObjects; }
  void setDrawTrees(bool on) { drawTrees = on; }
  bool getDrawTrees() const { return drawTrees; }
  void setDrawTerrain(bool on) { drawTerrain = on; }
  bool getDrawTerrain() const { return drawTerrain; }
  void setDrawTranslucent(bool on) { drawTranslucent = on; }
  bool getDrawTranslucent() const { return drawTranslucent; }
  void setDrawSky(bool on) { drawSky = on; }
  bool getDrawSky() const { return drawSky; }
  void setWireframe(bool on) { wireframe = on; }
  bool getWireframe() const { return wireframe; }
  void setFullScreen(bool on) { fullScreen = on; }
  bool getFullScreen() const { return fullScreen; }
  void setConsoleVisible(bool visible);
  bool isLoadCounterActive() const { return loadCounterActive; }
  void createBackBufferImage() { screenshotRequested = true; }

  void setDisplayLost(bool lost);
  // The movies' vertex block.
  void releaseBinkResources() { releaseMovieVertexBlock(); }
  // The two fonts hold textures of the texture manager's cache: they go before it empties.
  void releaseFonts();
  void releaseResources();
  void shutdownWindow();

  // Device mip filter: 0 none, 1 point, 2 linear.
  uint32_t getMipFilter() const;
  // Three 4:3 screens side by side: the width is four times the height.
  static bool isTripleScreenMode(int width, int height) { return width * 3 == height * 12; }
  void setTripleScreen(bool on) { tripleScreen = on; }

  DisplayServices services;

  bool worldBorderFog = false;
  tes2::fx::IFont* secondaryFont = nullptr;
  tes2::fx::IFont* font = nullptr;
  tes2::WindowHandle textWindow = nullptr;
  // The text mode's canvas, held only during one drawing call, and its font, made once.
  std::unique_ptr<platform::TextCanvas> textDc;
  std::unique_ptr<platform::TextFontDesc> textFont;
  platform::TextRect textRect;
  bool textDcValid = false;
  std::list<MovieEntry> movieQueue;
  bool fullScreen;
  int32_t qualityClass = 1;
  LightRecord sunLight;
  float viewDistance = 500.0f;
  Color32 globalAmbientColor = 0xFFFFFFFF;
  Color32 fogColorVec = 0xFFFFFFFF;
  bool vertexFogEnable = true;
  float fogStart = 75.0f;
  float fogEnd = 500.0f;
  float mipMapBias = 0.0f;
  std::unique_ptr<tes2::ShadowTextures> shadowTextures;
  // The world's objects as the shadow textures find their casters.
  std::unique_ptr<tes2::world::ShadowCasters> shadowCasters;
  tes2::world::IDecalManager* decalManager = nullptr;
  tes2::world::IObjectDrawer* objectDrawer = nullptr;
  bool loadCounterActive = false;
  std::unique_ptr<tes2::SimpleGraphLines> fpsGraph;
  bool drawFpsGraph = false;
  bool extrapolateFrame = true;
  bool drawObjects = true;
  bool drawTransparentObjects = true;
  bool drawOpaqueObjects = true;
  bool drawTrees = true;
  bool drawTerrain = true;
  bool drawTranslucent = true;
  bool drawSky = true;
  bool wireframe = false;
  bool useTrilinearFiltering = true;
  bool consoleVisible = false;
  std::unique_ptr<tes2::ScreenQuad> consoleBackground;
  tes2::ITexture* consoleBackgroundTexture = nullptr;  // counted; the quad does not hold it
  bool screenshotRequested = false;
  bool displayLost = false;
  tes2::geom::IPatchSubShaderBuilder* patchShaderBuilder = nullptr;
  int32_t numberOfActiveShadows = 10;
  bool useDynamicEnvmap = true;
  int32_t coverPlaneRemovalHeight = 150;
  tes2::IVertexBlock* movieVertexBlock = nullptr;
  bool showClientPredictionStatus = false;
  bool tripleScreen = false;
  // The number the next screenshot takes.
  int32_t screenshotCounter = 0;

  // --- Camera views ---
  // Before the game update of a frame: opens the interpolation window and
  // records the previous transforms seen from the first local player's view.
  void prepareViews();
  // Draws one local player's view; mainView is the render view current when the frame began.
  void renderCameraView(tes2::world::IPlayer* player, tes2::IRenderView* mainView);
  // The player's render view (null: none); the game keeps the views.
  std::function<tes2::IRenderView*(tes2::world::IPlayer*)> playerRenderView;
  // Null while the tools do not exist.
  ITerrainEditorView* terrainEditor = nullptr;
  IAiStatisticsView* aiStatisticsView = nullptr;
  // The terrain as the shadow pass sees it; null: the current terrain's own
  // shadow view, when it has one (without either no shadows are drawn).
  tes2::IShadowTerrain* shadowTerrain = nullptr;
  // --- end of camera views ---

  // --- Overlays, console and text mode ---
  // With a 3D display the font draws at (x, y); in the text mode the canvas
  // writes at (x + 13, y + 30); otherwise nothing.
  void drawText(float x, float y, const char* text);
  void drawTextf(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
  void drawFpsOverlay();
  void drawNetworkStats();
  void drawRendererStats();
  void drawTerrainEditorTexts();
  void drawConsole();
  // Takes the text canvas for one drawing call; true when textDcValid.
  bool createConsoleFont();
  void drawTextConsole();
  void drawTextStats();
  // Where the text mode gets its canvas (tests give their own).
  std::function<std::unique_ptr<platform::TextCanvas>(platform::NativeWindow)> openTextCanvas =
      platform::openTextCanvas;
  // The renderer's statistics; null: asked of the renderer.
  tes2::IRenderStatistics* renderStatistics = nullptr;
  // What the statistics keep from one call to the next.
  struct StatisticsMemory {
    uint32_t previousAllocationCalls = 0;
    int32_t allocationWindow = 100;
    int32_t maximumCallsPerFrame = -1;
    int32_t minimumCallsPerFrame = 999999;
    bool hasPreviousPosition = false;
    tes2::Vec3 previousPosition;
    int32_t sleepingCalls = 0;
  } statisticsMemory;
  // --- end of overlays ---

  // --- Loading screen and movies ---
  // start: installs the loading screen as the load statistics' progress callback
  // and reads the level's "loadcounter.dat"; !start (each frame): finishes the
  // load and writes the counter file once.
  void updateLoadCounter(bool start);
  // The progress callback: at most one loading frame each 1/30 s.
  void drawLoadingScreen();
  // Queues a movie; skipTime: seconds after its start before a key ends it.
  void playBink(const std::string& path, float skipTime);
  // True while a movie owns the screen (the frame then draws nothing else).
  bool drawBinkMovie();
  // Set by the window's message handler on a key press.
  static void setMovieSkipKeyPressed(bool pressed);
  static bool isMovieSkipKeyPressed();
  // Where the loading screen and the movies get the menu's loading page, paint
  // and movie volume; null: app()->menu.
  IKsMenu* loadingMenu = nullptr;
  // Opens a movie texture by path (one reference for the caller); unset: the texture manager.
  std::function<tes2::ITexture*(const std::string&)> openMovieTexture;
  // --- end of loading screen and movies ---

  // --- Frame drawing ---
  // One frame of the game window: the local players' views, tools, name tags,
  // HUD and menus, the overlays or the console, and a screenshot when asked.
  // False only when the display was lost right after the scene began.
  bool drawFrame();
  // Parts of the application the frame calls that live elsewhere; unset ones
  // do nothing (consoleShown unset: the console switch alone decides;
  // pumpMessages unset: the window's own).
  struct FrameServices {
    std::function<bool()> consoleShown;
    std::function<void()> pumpMessages;
    std::function<void()> drawSoundDebug;
    std::function<void()> drawSoundStatistics;
    std::function<void()> updateProfiler;
    // The duration of the last game update in seconds.
    std::function<float()> lastGameUpdateDuration;
  } frameServices;
  // The last vertical-sync state seen; 4711: not read yet.
  int32_t cachedVSyncState = 4711;
  // The last game update's duration, taken when a frame starts late.
  float lastGameUpdateTime = 0.0f;
  // The camera of the frame's views, used by every 3D overlay pass.
  tes2::Mat4 savedCameraMatrix;
  void drawAiDebugging();
  void saveScreenshot(uint32_t width, uint32_t height);
  // --- end of frame drawing ---

 private:
  void updateAiViewDistance();
  void releaseShadowTextures();
  void releaseMovieVertexBlock();
  void releaseConsoleBackground();

  // What the renderer asks of the display, forwarded here while this display is installed.
  std::unique_ptr<tes2::IGameDisplay> m_rendererSide;
};

// Font, colours and a black text area, as every text-mode drawing call starts.
void prepareCanvas(platform::TextCanvas& canvas, const platform::TextFontDesc& font, const platform::TextRect& area);

// The terrain's quality switches from the application's terrain quality setting.
void applyTerrainQuality(float terrainQuality);

}  // namespace orka::ks
