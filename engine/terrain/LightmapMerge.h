#pragma once
// The merge of traced lightmaps into the tile textures: lit copies under
// "Merged/" and the run-length shadow bits of every tile in
// "LightmapShadowBits.lsb".
#include <cstdint>
#include <string>

#include "engine/rend/RendTypes.h"

namespace orka::tes2 {
class ITexture;
namespace io {
class IBasicStream;
}
}  // namespace orka::tes2

namespace orka::tes2::geom {

class PatchTerrainGeometry;
struct TerrainTile;

struct PaletteEntry {
  float blue = 0, green = 0, red = 0, fourth = 0;
};

// The terrain palette of the level: ".pal", else ".act", else a red ramp.
void loadTerrainPalette(PaletteEntry (&palette)[256]);

// Merges every tile inside the window and rewrites the shadow-bits file.
void mergeTerrainLightmaps(PatchTerrainGeometry& terrain, float lightScale, float shadowThreshold);

// Writes a tile's record; with debugRLEenabled also a black and white image of its bits.
bool writeShadowBits(io::IBasicStream* out, const TerrainTile& tile, const std::string& tileBaseName);

// Makes the textures the merge works in (tests hand in textures that fail).
using MergeTextureFactory = ITexture* (*)(uint32_t width, uint32_t height, TextureFormat format);
void setMergeTextureFactory(MergeTextureFactory factory);

}  // namespace orka::tes2::geom
