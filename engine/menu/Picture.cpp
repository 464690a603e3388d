#include "engine/menu/Picture.h"

#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/menu/QuadBatch.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/IVideoTexture.h"

namespace orka::tes2::menu {

namespace {

// The texture manager pads non-power-of-two images with this size policy.
constexpr int32_t c_padToPowerOfTwo = 4;
// Usage bit of textures that address their content in texels.
constexpr uint32_t c_texelAddressed = 0x20;

bool g_loading = false;

// Pictures load without mip-maps and padded to powers of two; the manager's
// own settings come back afterwards.
ITexture* fetchTexture(const std::string& path) {
  if (!gTextureManager) return nullptr;
  const bool mipmaps = gTextureManager->getMipmaps();
  const int32_t policy = gTextureManager->getSizePolicy();
  gTextureManager->setMipmaps(false);
  gTextureManager->setSizePolicy(c_padToPowerOfTwo);
  ITexture* texture = gTextureManager->getTexture(path);
  gTextureManager->setMipmaps(mipmaps);
  gTextureManager->setSizePolicy(policy);
  return texture;
}

// The image as its file describes it; names without an extension try the usual ones.
ITextureDescription* describeImage(const std::string& path) {
  if (!gTextureManager) return nullptr;
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (hasExtension) return gTextureManager->loadTextureFile(path);
  if (!io::g_fileManager) return nullptr;
  for (const char* extension : {".dds", ".tga", ".bmp"}) {
    if (io::g_fileManager->exists(path + extension)) return gTextureManager->loadTextureFile(path + extension);
  }
  return nullptr;
}

}  // namespace

Picture::~Picture() {
  // Quads still waiting for this picture cannot be drawn without it.
  QuadBatch& batch = quadBatch();
  if (batch.picture == this) {
    batch.picture = nullptr;
    batch.vertexCount = 0;
  }
  releaseTexture();
}

void Picture::releaseTexture() {
  if (texture) texture->release();
  texture = nullptr;
}

bool Picture::load() {
  if (g_loading) return false;
  g_loading = true;
  pendingLoad = false;
  releaseTexture();
  texture = fetchTexture(path);
  if (!texture) {
    g_loading = false;
    return false;
  }
  textureWidth = textureHeight = 0;
  texelCoordinates = false;
  if (auto* view = queryAs<ITexture2D>(texture, IID_ITexture2D)) {
    textureWidth = static_cast<int32_t>(view->getWidth());
    textureHeight = static_cast<int32_t>(view->getHeight());
    texelCoordinates = (view->getUsage() & c_texelAddressed) != 0;
  }
  imageWidth = textureWidth;
  imageHeight = textureHeight;
  if (ITextureDescription* info = describeImage(path)) {
    imageWidth = static_cast<int32_t>(info->getWidth());
    imageHeight = static_cast<int32_t>(info->getHeight());
    info->release();
  }
  if (texelCoordinates) {
    usedU = static_cast<float>(imageWidth);
    usedV = static_cast<float>(imageHeight);
  } else {
    // A texture without a size view has no extent to divide by.
    usedU = textureWidth ? static_cast<float>(imageWidth) / static_cast<float>(textureWidth) : 1.0f;
    usedV = textureHeight ? static_cast<float>(imageHeight) / static_cast<float>(textureHeight) : 1.0f;
  }
  forceLinear = false;
  if (auto* video = queryAs<IVideoTexture>(texture, IID_IVideoTexture)) {
    if (video->getWidth() && video->getHeight()) {
      usedU = static_cast<float>(video->getVideoWidth()) / static_cast<float>(video->getWidth());
      usedV = static_cast<float>(video->getVideoHeight()) / static_cast<float>(video->getHeight());
    }
    forceLinear = true;
  }
  g_loading = false;
  return true;
}

void Picture::reload() {
  if (texture) return;
  if (pendingLoad) {
    load();
    return;
  }
  texture = fetchTexture(path);
}

bool Picture::drawRegion(glyx::QuadRecord& record, float uMin, float vMin, float uMax, float vMax) {
  quadBatch().addQuad(this, record, uMin, vMin, uMax, vMax);
  return true;
}

Picture* createPicture(const std::string& name, const std::string& folder, bool lazy) {
  if (name.empty()) return nullptr;
  auto* picture = new Picture();
  picture->path = folder + name;
  picture->name = name;
  if (lazy) {
    picture->pendingLoad = true;
    return picture;
  }
  if (!picture->load()) {
    delete picture;
    return nullptr;
  }
  return picture;
}

bool drawPicture(Picture* picture, glyx::QuadRecord& record) {
  if (picture) {
    quadBatch().addQuad(picture, record, 0, 0, picture->usedU, picture->usedV);
  } else {
    quadBatch().addQuad(nullptr, record, 0, 0, 0, 0);
  }
  return true;
}

}  // namespace orka::tes2::menu
