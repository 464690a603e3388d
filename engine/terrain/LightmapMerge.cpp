#include "engine/terrain/LightmapMerge.h"

#include <algorithm>

#include "engine/geom/GeomLog.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/FileInfo.h"
#include "engine/io/StreamHolder.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/terrain/PatchTerrain.h"
#include "engine/terrain/PatchTerrainGeometry.h"
#include "engine/geom/LevelFolders.h"

namespace orka::tes2::geom {

namespace {

ITexture* makeMemoryTexture(uint32_t width, uint32_t height, TextureFormat format) {
  auto* t = new MemoryTexture2D();
  if (!t->create(width, height, 1, format)) {
    t->release();
    return nullptr;
  }
  return t;
}

MergeTextureFactory s_factory = makeMemoryTexture;

// Holds one texture reference.
struct TextureRef {
  ITexture* texture = nullptr;
  ~TextureRef() {
    if (texture) texture->release();
  }
  ITexture2D* get() const { return queryAs<ITexture2D>(texture, IID_ITexture2D); }
};

bool imageInfo(const std::string& name, TextureFormat& format, uint32_t& width, uint32_t& height) {
  ITextureDescription* d = gTextureManager ? gTextureManager->loadTextureFile(name) : nullptr;
  if (!d) return false;
  format = d->getFormat();
  width = d->getWidth();
  height = d->getHeight();
  d->release();
  return width > 0 && height > 0;
}

// Reads a Targa file by its own name: the manager's name lookup would prefer
// a same-named tile texture of another type.
bool loadTarga(const std::string& fileName, ITexture* texture) {
  ITextureHandler* handler = gTextureManager->getHandler("TGA");
  io::StreamHolder file;
  if (!handler || !file.open(fileName, io::FCOpenExisting, io::FARead, 0)) return false;
  return handler->loadInto(file.get(), texture);
}

bool lockRetrying(ITexture2D* t, TextureFormat format, TextureLock& lock) {
  for (int attempt = 0; attempt < c_lockAttempts; ++attempt)
    if (t->lock(nullptr, format, 0, lock, 0) && lock.data) return true;
  return false;
}

std::string filePart(const std::string& path) {
  size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Merges one tile into "Merged/" and builds its shadow bits; false when the
// tile was skipped (its old bits stay).
bool mergeTile(TerrainTile& tile, const std::string& name, const std::string& mergedFolder,
               const PaletteEntry (&palette)[256], float lightScale, float shadowThreshold) {
  TextureFormat format;
  uint32_t lw, lh, cw, ch;
  if (!imageInfo(name + "_lgt.tga", format, lw, lh) || format != TF_P_8) return false;
  TextureRef lightmap{s_factory(lw, lh, TF_P_8)};
  if (!lightmap.get() || !loadTarga(name + "_lgt.tga", lightmap.texture)) {
    ORKA_GEOM_ERROR << "mergeLightmaps: could not read " << name << "_lgt.tga; the tile keeps its shadow bits";
    return false;
  }
  if (!imageInfo(name + ".tga", format, cw, ch) || format != TF_RGB_888) return false;
  TextureRef colour{s_factory(cw, ch, TF_RGB_888)};
  if (!colour.get() || !loadTarga(name + ".tga", colour.texture)) {
    ORKA_GEOM_ERROR << "mergeLightmaps: could not read " << name << ".tga; the tile keeps its shadow bits";
    return false;
  }
  if (cw < lw) ORKA_GEOM_ERROR << "texture and lightmap doesn't have the correct sizes: " << cw << " != " << lw;
  TextureRef output{s_factory(cw, ch, TF_RGB_888)};
  if (!output.get()) return false;
  TextureLock l, c, o;
  const bool lockedL = lockRetrying(lightmap.get(), TF_P_8, l);
  const bool lockedC = lockedL && lockRetrying(colour.get(), TF_RGB_888, c);
  const bool lockedO = lockedC && lockRetrying(output.get(), TF_RGB_888, o);
  if (!lockedO) {
    if (lockedL) lightmap.get()->unlock(0);
    if (lockedC) colour.get()->unlock(0);
    ORKA_GEOM_ERROR << "mergeLightmaps: could not lock the textures of " << name
                    << "; the tile keeps its shadow bits";
    return false;
  }
  // Colour texels per lightmap texel; a lightmap larger than the colour map is read nearest.
  const uint32_t ratio = std::max(1u, cw / lw);
  ShadowBits bits;
  bits.begin(cw, ch);
  for (uint32_t row = 0; row < ch; ++row) {
    const uint8_t* lightRow = static_cast<const uint8_t*>(l.data) + size_t(std::min(lh - 1, row / ratio)) * l.pitch;
    const uint8_t* in = static_cast<const uint8_t*>(c.data) + size_t(row) * c.pitch;
    uint8_t* out = static_cast<uint8_t*>(o.data) + size_t(row) * o.pitch;
    for (uint32_t column = 0; column < cw; ++column) {
      const PaletteEntry& p = palette[lightRow[std::min(lw - 1, column / ratio)]];
      const uint8_t* texel = in + size_t(column) * 3;
      out[column * 3] = uint8_t(std::min(255.0f, p.blue * float(texel[0]) * lightScale));
      out[column * 3 + 1] = uint8_t(std::min(255.0f, p.green * float(texel[1]) * lightScale));
      out[column * 3 + 2] = uint8_t(std::min(255.0f, p.red * float(texel[2]) * lightScale));
      bits.append(row, 0.59f * p.green + 0.3f * p.red + 0.11f * p.blue <= shadowThreshold);
    }
  }
  lightmap.get()->unlock(0);
  colour.get()->unlock(0);
  output.get()->unlock(0);
  tile.shadow = std::move(bits);
  const std::string mergedName = mergedFolder + filePart(name) + ".tga";
  if (!gTextureManager->saveTexture(mergedName, output.texture))
    ORKA_GEOM_ERROR << "mergeLightmaps: could not save " << mergedName;
  return true;
}

}  // namespace

void setMergeTextureFactory(MergeTextureFactory factory) { s_factory = factory ? factory : makeMemoryTexture; }

void loadTerrainPalette(PaletteEntry (&palette)[256]) {
  const std::string base = getLevelFolder() + "Textures/TerrainPalette";
  io::StreamHolder file;
  uint8_t bytes[1048];
  if (file.open(base + ".pal", io::FCOpenExisting, io::FARead, 0)) {
    if (file.read(bytes, 1048) == 1048) {
      for (int i = 0; i < 256; ++i) {
        const uint8_t* e = bytes + 24 + 4 * i;
        palette[i] = {e[2] / 255.0f, e[1] / 255.0f, e[0] / 255.0f, e[3] / 255.0f};
      }
      return;
    }
    ORKA_GEOM_ERROR << base << ".pal is shorter than a palette of 256 colours";
  }
  if (file.open(base + ".act", io::FCOpenExisting, io::FARead, 0)) {
    if (file.read(bytes, 768) == 768) {
      for (int i = 0; i < 256; ++i) palette[i] = {bytes[3 * i + 2] / 255.0f, bytes[3 * i + 1] / 255.0f, bytes[3 * i] / 255.0f, 1.0f};
      return;
    }
    ORKA_GEOM_ERROR << base << ".act is shorter than a palette of 256 colours";
  }
  for (int i = 0; i < 256; ++i) palette[i] = {0.0f, 0.0f, float(i) / 255.0f, 1.0f};
}

bool writeShadowBits(io::IBasicStream* out, const TerrainTile& tile, const std::string& tileBaseName) {
  const bool written = tile.shadow.write(out);
  if (!gTerrain || !gTerrain->getDebugRLEenabled() || tile.shadow.empty() || !gTextureManager) return written;
  TextureRef image{makeMemoryTexture(tile.shadow.width(), tile.shadow.height(), TF_RGB_888)};
  TextureLock lock;
  if (image.get() && image.get()->lock(nullptr, TF_RGB_888, 0, lock, 0)) {
    for (uint32_t row = 0; row < tile.shadow.height(); ++row) {
      uint8_t* texel = static_cast<uint8_t*>(lock.data) + size_t(row) * lock.pitch;
      uint32_t column = 0;
      for (uint16_t run : tile.shadow.rowRuns(row)) {
        const uint8_t value = (run & c_shadowRunShadowed) ? 255 : 0;
        for (uint32_t n = run & c_shadowRunLengthMask; n > 0 && column < tile.shadow.width(); --n, ++column)
          texel[column * 3] = texel[column * 3 + 1] = texel[column * 3 + 2] = value;
      }
    }
    image.get()->unlock(0);
    gTextureManager->saveTexture(tileBaseName + ".tga", image.texture);
  }
  return written;
}

void mergeTerrainLightmaps(PatchTerrainGeometry& terrain, float lightScale, float shadowThreshold) {
  if (!gTextureManager) return;
  PaletteEntry palette[256];
  loadTerrainPalette(palette);
  const std::string folder = terrain.tileFolder();
  const std::string prefix = workingFolder() + (folder.empty() ? "" : folder + "\\");
  io::StreamHolder bits;
  if (!bits.open(prefix + "LightmapShadowBits.lsb", io::FCCreateAlways, io::FAWrite, 0)) {
    ORKA_GEOM_ERROR << "mergeLightmaps: could not write " << prefix << "LightmapShadowBits.lsb";
    return;
  }
  const std::string merged = workingFolder() + (folder.empty() ? "" : folder + "/") + "Merged/";
  const int32_t T = terrain.getTilesPerSide();
  for (int32_t i = 0; i < T; ++i) {
    for (int32_t j = 0; j < T; ++j) {
      int32_t X = 0, Y = 0;
      if (!terrain.tileInWindow(j, i, X, Y)) continue;
      TerrainTile& tile = terrain.tile(j, i);
      const std::string name = terrain.tileBaseName(X, Y);
      mergeTile(tile, workingFolder() + name, merged, palette, lightScale, shadowThreshold);
      writeShadowBits(bits.get(), tile, name);
    }
  }
}

void PatchTerrain::mergeLightmaps(float lightScale, float shadowThreshold) {
  PatchTerrainGeometry* terrain = currentPatchTerrain();
  if (!terrain) return;
  ILightSampler* sampler = terrain->createLightSampler();
  mergeTerrainLightmaps(*terrain, lightScale, shadowThreshold);
  terrain->releaseLightSampler(sampler);
}

}  // namespace orka::tes2::geom
