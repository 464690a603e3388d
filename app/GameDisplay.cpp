// The display object: its settings, the engine objects it owns, device loss and release.
#include "app/GameDisplay.h"

#include <algorithm>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/effects/EffectServices.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/menu/fx/DisplayFont.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/ScreenQuad.h"
#include "engine/rend/ShadowTextures.h"
#include "engine/world/ShadowCasters.h"
#include "engine/rend/SimpleGraphLines.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/VideoTextureHandler.h"
#include "engine/terrain/PatchSubShaderBuilder.h"
#include "engine/world/IDecalManager.h"
#include "engine/world/IGame.h"
#include "engine/world/ObjectDrawer.h"

namespace orka::ks {

using namespace tes2;

namespace {

uint32_t channel(float value) { return static_cast<uint32_t>(static_cast<int64_t>(value * 255.0f)) & 0xFFu; }

// Forwards what the renderer asks of the display.
class RendererSide final : public IGameDisplay {
 public:
  explicit RendererSide(GameDisplay& display) : m_display(display) {}
  uint32_t getMipFilter() override { return m_display.getMipFilter(); }
  bool isAspectFourToThree(int width, int height) override { return GameDisplay::isTripleScreenMode(width, height); }
  void setFourToThree(bool value) override { m_display.setTripleScreen(value); }
  void setDeviceLost(bool lost) override { m_display.setDisplayLost(lost); }
  bool isDeviceLost() override { return m_display.displayLost; }

 private:
  GameDisplay& m_display;
};

template <typename T>
void releaseRef(T*& object) {
  if (object) object->release();
  object = nullptr;
}

}  // namespace

Color32 packColor(const Vec3& colour) {
  return (channel(colour.x) << 16) | (channel(colour.y) << 8) | channel(colour.z);
}

Vec3 unpackColor(Color32 colour) {
  const float scale = 1.0f / 255.0f;
  return {static_cast<float>((colour >> 16) & 0xFF) * scale, static_cast<float>((colour >> 8) & 0xFF) * scale,
          static_cast<float>(colour & 0xFF) * scale};
}

GameDisplay::GameDisplay() : fullScreen(!gNoDisplay), m_rendererSide(std::make_unique<RendererSide>(*this)) {
  setGameDisplay(m_rendererSide.get());
}

GameDisplay::~GameDisplay() {
  if (&gameDisplay() == m_rendererSide.get()) setGameDisplay(nullptr);
  releaseResources();
  releaseRef(objectDrawer);
  // The singleton outlives the display; the frame's pointer to it does not.
  if (g_currentRenderView == gRenderView) g_currentRenderView = nullptr;
}

void GameDisplay::setViewDistance(float distance) {
  viewDistance = distance;
  if (IRenderView* view = getLocalPlayerRenderView()) view->setFar(distance);
  const float quarter = distance * 0.25f;
  if (quarter > 50.0f) {
    fogStart = quarter - 50.0f;
    fogEnd = distance - 50.0f;
  } else {
    fogStart = quarter;
    fogEnd = distance;
  }
}

void GameDisplay::setFogStart(float value) {
  if (!(value < viewDistance && value < fogEnd)) return;
  fogStart = value;
  updateAiViewDistance();
}

void GameDisplay::setFogEnd(float value) {
  if (!(value < viewDistance)) return;
  fogEnd = value;
  updateAiViewDistance();
}

void GameDisplay::updateAiViewDistance() {
  const bool aiLevel = services.isAiLevel ? services.isAiLevel() : world::g_game && world::g_game->isAiLevel();
  if (!services.setAiViewDistance || !aiLevel) return;
  const float fogged = std::max(viewDistance, fogEnd) - std::min(fogStart, viewDistance);
  services.setAiViewDistance(std::max(viewDistance * 0.5f, viewDistance - fogged * 0.33f));
}

void GameDisplay::setDiffuseColor(const Vec3& colour) {
  sunLight.diffuseColor = colour;
  if (geom::IStandardMeshRenderer* meshes = geom::standardMeshRenderer()) meshes->setLightColor(sunLight.diffuseColor);
}

void GameDisplay::setAmbientColor(const Vec3& colour) {
  sunLight.ambientColor = colour;
  if (geom::IStandardMeshRenderer* meshes = geom::standardMeshRenderer()) meshes->setAmbientColor(sunLight.ambientColor);
}

void GameDisplay::setConsoleVisible(bool visible) {
  releaseConsoleBackground();
  if (!visible) {
    consoleVisible = false;
    return;
  }
  if (!gTextureManager) return;
  const bool mipmaps = gTextureManager->getMipmaps();
  gTextureManager->setMipmaps(false);
  ITexture* texture = gTextureManager->getTexture("texture/white.tga");
  gTextureManager->setMipmaps(mipmaps);
  if (!texture) return;
  if (!texture->queryInterface(IID_ITexture2D)) {
    texture->release();
    return;
  }
  consoleBackgroundTexture = texture;
  consoleBackground = std::make_unique<ScreenQuad>(texture, 0.0f, 0.0f, 1.0f, 1.0f, SQBTextureAlpha, 0.5f);
  consoleBackground->setBlendKind(SQBAlpha);
  consoleBackground->setAlpha(0.8f);
  consoleVisible = true;
}

void GameDisplay::releaseConsoleBackground() {
  // The quad does not hold the texture: it goes first, as the texture's owner.
  ITexture* texture = consoleBackgroundTexture;
  consoleBackgroundTexture = nullptr;
  consoleBackground.reset();
  if (texture) texture->release();
}

bool GameDisplay::registerTextureHandlers() {
  if (!g_classManager) return false;
  for (ClassId id : {CLSID_VideoTextureHandler, CLSID_CubeMapHandler, CLSID_TargaHandler, CLSID_DdsHandler}) {
    auto* handler = static_cast<ITextureHandler*>(g_classManager->createInstance(id, IID_ITextureHandler, nullptr));
    if (!handler) continue;
    if (gTextureManager) gTextureManager->addHandler(handler);
    handler->release();
  }
  return true;
}

bool GameDisplay::registerShaderHandler() {
  if (!g_classManager) return false;
  auto* handler =
      static_cast<IShaderHandler*>(g_classManager->createInstance(CLSID_ShaderHandler, IID_IShaderHandler, nullptr));
  if (!handler) return true;
  if (gShaderManager) gShaderManager->addShaderHandler(handler);
  handler->release();
  return true;
}

void GameDisplay::releaseShadowTextures() {
  if (!shadowTextures) return;
  shadowTextures->releaseAll();
}

bool GameDisplay::createShadowTextures() {
  Vec4 colour{0.0f, 0.0f, 0.0f, 0.0f};
  if (shadowTextures) {
    colour = shadowTextures->getColor();
    shadowTextures->releaseAll();
    shadowTextures.reset();
  }
  if (!shadowCasters) shadowCasters = std::make_unique<world::ShadowCasters>();
  shadowTextures = std::make_unique<ShadowTextures>(shadowCasters.get());
  // The entries' targets and views come from the renderer's classes.
  if (gRenderer) shadowTextures->setCount(static_cast<uint32_t>(std::max(numberOfActiveShadows, 0)));
  shadowTextures->setColor(colour);
  return true;
}

bool GameDisplay::createDecalManager() {
  releaseRef(decalManager);
  if (g_classManager)
    decalManager = static_cast<world::IDecalManager*>(
        g_classManager->createInstance(effects::CLSID_DecalManager, world::IID_IDecalManager, nullptr));
  return decalManager != nullptr;
}

void GameDisplay::releaseMovieVertexBlock() {
  if (!movieVertexBlock) return;
  const uint32_t left = movieVertexBlock->release();
  movieVertexBlock = nullptr;
  if (left != 0) ORKA_LOG(DTError) << "could not release bink vertexBlock, refCnt=" << left;
}

void GameDisplay::setDisplayLost(bool lost) {
  if (lost == displayLost) return;
  displayLost = lost;
  if (lost) {
    releaseMovieVertexBlock();
    releaseShadowTextures();
    return;
  }
  createShadowTextures();
  if (services.hasGame ? services.hasGame() : world::g_game != nullptr)
    if (geom::IStandardMeshRenderer* meshes = geom::standardMeshRenderer()) meshes->loadLightmapPalette();
}

void GameDisplay::releaseResources() {
  releaseMovieVertexBlock();
  releaseRef(decalManager);
  if (shadowTextures) {
    shadowTextures->releaseAll();
    shadowTextures.reset();
  }
  releaseConsoleBackground();
  releaseRef(patchShaderBuilder);
  releaseFonts();
}

void GameDisplay::releaseFonts() {
  releaseRef(font);
  releaseRef(secondaryFont);
  if (services.setGuiDefaultFont) services.setGuiDefaultFont(nullptr);
}

}  // namespace orka::ks
