// The object lightmaps of the StandardMesh renderer: the 256-entry palette
// (device palette 0) and loading the lightmaps into every geometry, expanded
// through that palette on devices without palettized textures.
#include <vector>

#include "engine/geom/LevelFolders.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/ObjectLightSampler.h"
#include "engine/geom/StandardMeshRenderer.h"
#include "engine/io/StreamHolder.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/TextureHandlers.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::geom {

namespace {

// The whole file when it holds at least `bytes`; only those are kept.
bool readPaletteFile(const std::string& name, uint32_t bytes, std::vector<uint8_t>& out) {
  io::StreamHolder holder;
  if (!holder.open(name, 2, 0, 0)) return false;
  out.assign(bytes, 0);
  if (holder.get()->read(out.data(), bytes) != bytes) {
    ORKA_GEOM_ERROR << name << " is shorter than " << bytes << " bytes";
    return false;
  }
  return true;
}

d3d8::IDirect3DDevice8* device() {
  if (d3d8::IDirect3DDevice8* d = RenderStateCache::getDirect3DDevice()) return d;
  return gRenderer ? gRenderer->getDevice() : nullptr;
}

}  // namespace

void StandardMeshRenderer::loadLightmapPalette() {
  d3d8::PALETTEENTRY entries[256];
  const std::string base = getLevelFolder() + "ObjectLightmaps/Palette";
  std::vector<uint8_t> data;
  if (readPaletteFile(base + ".pal", 1048, data)) {
    for (int i = 0; i < 256; ++i) entries[i] = {data[24 + i * 4], data[25 + i * 4], data[26 + i * 4], 255};
  } else if (readPaletteFile(base + ".act", 768, data)) {
    for (int i = 0; i < 256; ++i) entries[i] = {data[i * 3], data[i * 3 + 1], data[i * 3 + 2], 255};
  } else {
    for (int i = 0; i < 256; ++i) entries[i] = {0, uint8_t(i), uint8_t(i), 255};
  }
  if (d3d8::IDirect3DDevice8* d = device()) d->SetPaletteEntries(0, entries);
  m_paletteLoaded = true;
}

void StandardMeshRenderer::loadLightmaps() {
  if (m_lightmapsLoaded || !m_paletteLoaded) return;
  const bool skipping = gTextureManager ? gTextureManager->setSkipMipmapsEnabled(false) : false;
  IPalettedImageExpansion* expansion = nullptr;
  bool previousExpand = false;
  TextureFormat previousOverride = TF_P_8;
  bool hadOverride = false;
  if (gTextureManager && gRenderer && !gRenderer->isTextureFormatSupported(TF_P_8)) {
    expansion = queryAs<IPalettedImageExpansion>(gTextureManager->getHandler("TGA"), IID_IPalettedImageExpansion);
    d3d8::PALETTEENTRY entries[256];
    d3d8::IDirect3DDevice8* d = device();
    if (expansion && d && d->GetPaletteEntries(0, entries) == d3d8::D3D_OK) {
      uint8_t table[768];
      for (int i = 0; i < 256; ++i) {
        table[i * 3] = entries[i].peBlue;
        table[i * 3 + 1] = entries[i].peGreen;
        table[i * 3 + 2] = entries[i].peRed;
      }
      expansion->setColourTable(table);
      previousExpand = expansion->setExpandPaletted(true);
      hadOverride = gTextureManager->getFormatOverride(TF_P_8, previousOverride);
      gTextureManager->setFormatOverride(TF_P_8, gRenderer->getForce16BitTextures() ? TF_RGB_565 : TF_RGB_888);
    } else {
      expansion = nullptr;
    }
  }
  for (IStandardMeshDrawable* geometry : m_registered) geometry->loadObjectLightmap();
  if (expansion) {
    expansion->setColourTable(nullptr);
    expansion->setExpandPaletted(previousExpand);
    gTextureManager->setFormatOverride(TF_P_8, hadOverride ? previousOverride : TF_P_8);
  }
  if (gTextureManager) gTextureManager->setSkipMipmapsEnabled(skipping);
  m_lightmapsLoaded = true;
}

void StandardMeshRenderer::unloadLightmaps() {
  if (!m_lightmapsLoaded) return;
  for (IStandardMeshDrawable* geometry : m_registered) geometry->unloadObjectLightmap();
  m_lightmapsLoaded = false;
}

void StandardMeshRenderer::reloadLightmaps() {
  unloadLightmaps();
  loadLightmaps();
}

}  // namespace orka::tes2::geom
