// Makes the sample level's generated files at build time:
//   kestal_make_level <output folder>
// "Heightmap.raw" (256 x 256 16-bit samples: a flat quay in the middle, a
// basin to the south and hills around, written by the height map's own
// saver), the terrain's texture tiles "Textures/ground<XX>x<YY>.tga" (4 x 4
// tiles of 64 x 64 samples, shaded from the heights), the sky box's six
// sides "Textures/sky_<side>.tga" and the box itself, "SkyBox.sm" (one
// inward-facing square a side, each its own material named after the side)
// and the HUD's map of the level, "Textures/InGameMap.tga" (the ground seen
// from above, north up: the high-z edge at the top), and the water's two
// colour layers and normal map "Textures/water_layer1.tga",
// "Textures/water_layer2.tga" and "Textures/water_normal.tga" (ripples that
// tile, so their scrolling shows).
// Everything is computed, so every build makes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/geom/HeightMap.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "tools/content/ContentFiles.h"
#include "tools/content/StandardMeshFile.h"
#include "tools/content/TargaFile.h"

namespace {

constexpr int c_side = 256;       // samples a side
constexpr int c_tileSamples = 64;  // samples a texture tile
constexpr int c_texels = 128;      // texels a tile side
constexpr double c_quayHeight = 10240.0;  // the flat middle's sample value

struct Rgb {
  double r, g, b;
};

// Distance-based shape: the quay plateau, a basin to the south, rolling hills.
double heightAt(double x, double z) {
  const double cx = x - c_side / 2.0, cz = z - c_side / 2.0;
  const double r = std::sqrt(cx * cx + cz * cz);
  const double hills = 9000.0 * (std::sin(x * 0.11) * std::cos(z * 0.07) + 1.0) +
                       4000.0 * std::sin((x + 2.0 * z) * 0.045);
  const double rim = std::clamp((r - 40.0) / 50.0, 0.0, 1.0);
  double h = c_quayHeight + rim * (hills + 6000.0);
  // The basin: a bowl south of the quay, below the quay's level. Its floor
  // replaces the hills over its inner 20 samples and blends into them over
  // the outer 10: cut into them, the rim's rise left a puddle too shallow to
  // float a boat.
  const double bx = cx, bz = cz - 60.0;
  const double basin = std::sqrt(bx * bx + bz * bz);
  if (basin < 30.0) {
    const double floor = c_quayHeight - (30.0 - basin) / 30.0 * 8000.0;
    const double t = std::clamp((30.0 - basin) / 10.0, 0.0, 1.0);
    h = h * (1.0 - t) + floor * t;
  }
  return std::clamp(h, 0.0, 65535.0);
}

Rgb groundColour(double h, double slope) {
  const Rgb sand{0.76, 0.70, 0.50}, grass{0.30, 0.52, 0.20}, rock{0.45, 0.42, 0.40};
  const double t = std::clamp((h - 8000.0) / 6000.0, 0.0, 1.0);
  Rgb c{sand.r + (grass.r - sand.r) * t, sand.g + (grass.g - sand.g) * t, sand.b + (grass.b - sand.b) * t};
  const double s = std::clamp(slope / 1500.0, 0.0, 1.0);
  return {c.r + (rock.r - c.r) * s, c.g + (rock.g - c.g) * s, c.b + (rock.b - c.b) * s};
}

// An uncompressed 24-bit image, rows from the top.
bool writeTarga(const std::filesystem::path& file, int width, int height, const std::vector<Rgb>& pixels) {
  using orka::content::byteOf;
  std::vector<orka::content::Rgba> bytes;
  bytes.reserve(pixels.size());
  for (const Rgb& p : pixels) bytes.push_back({byteOf(p.r), byteOf(p.g), byteOf(p.b), 255});
  return orka::content::writeContentFile(file, orka::content::targaFile(width, height, bytes));
}

bool writeGroundTiles(const std::filesystem::path& folder, orka::tes2::geom::HeightMap& map) {
  const int tiles = c_side / c_tileSamples;
  for (int ty = 0; ty < tiles; ++ty) {
    for (int tx = 0; tx < tiles; ++tx) {
      std::vector<Rgb> pixels;
      pixels.reserve(c_texels * c_texels);
      for (int v = 0; v < c_texels; ++v) {
        for (int u = 0; u < c_texels; ++u) {
          const int x = tx * c_tileSamples + u * c_tileSamples / c_texels;
          const int z = ty * c_tileSamples + v * c_tileSamples / c_texels;
          const double h = map.getSample(x, z);
          const double dx = map.getSample(x + 1, z) - map.getSample(x - 1, z);
          const double dz = map.getSample(x, z + 1) - map.getSample(x, z - 1);
          Rgb c = groundColour(h, std::sqrt(dx * dx + dz * dz));
          // Light from the north-west, and a faint checker so distance shows.
          const double light = std::clamp(1.0 - (dx + dz) / 6000.0, 0.6, 1.2) * (((x / 8 + z / 8) & 1) ? 1.0 : 0.93);
          pixels.push_back({c.r * light, c.g * light, c.b * light});
        }
      }
      char name[40];  // room for any two ints the format may be handed
      std::snprintf(name, sizeof name, "ground%02dx%02d.tga", tx, ty);
      if (!writeTarga(folder / name, c_texels, c_texels, pixels)) return false;
    }
  }
  return true;
}

// The whole terrain from above in one picture, one texel per sample, rows
// from the high-z edge; the quay's rim is drawn darker so the map reads.
bool writeInGameMap(const std::filesystem::path& folder, orka::tes2::geom::HeightMap& map) {
  std::vector<Rgb> pixels;
  pixels.reserve(c_side * c_side);
  for (int v = 0; v < c_side; ++v) {
    for (int x = 0; x < c_side; ++x) {
      const int z = c_side - 1 - v;
      const double h = map.getSample(x, z);
      const double dx = map.getSample(x + 1, z) - map.getSample(x - 1, z);
      const double dz = map.getSample(x, z + 1) - map.getSample(x, z - 1);
      const Rgb c = groundColour(h, std::sqrt(dx * dx + dz * dz));
      const double light = std::clamp(1.0 - (dx + dz) / 6000.0, 0.6, 1.2);
      const bool rim = h == c_quayHeight && std::abs(dx) + std::abs(dz) > 0.0;
      pixels.push_back(rim ? Rgb{0.2, 0.2, 0.2} : Rgb{c.r * light, c.g * light, c.b * light});
    }
  }
  return writeTarga(folder / "InGameMap.tga", c_side, c_side, pixels);
}

// Sky sides: a blue that pales toward the horizon; "up" is the zenith's colour, "down" the haze.
bool writeSkySides(const std::filesystem::path& folder) {
  const Rgb zenith{0.22, 0.42, 0.78}, horizon{0.72, 0.82, 0.92};
  const int size = 64;
  for (const char* side : {"up", "down", "front", "back", "left", "right"}) {
    std::vector<Rgb> pixels;
    for (int v = 0; v < size; ++v) {
      double t = static_cast<double>(v) / (size - 1);
      if (std::string(side) == "up") t = 0.0;
      if (std::string(side) == "down") t = 1.0;
      for (int u = 0; u < size; ++u)
        pixels.push_back({zenith.r + (horizon.r - zenith.r) * t, zenith.g + (horizon.g - zenith.g) * t,
                          zenith.b + (horizon.b - zenith.b) * t});
    }
    if (!writeTarga(folder / (std::string("sky_") + side + ".tga"), size, size, pixels)) return false;
  }
  return true;
}

// The water's textures: two blue ripple layers of crossing waves (the second
// paler, as it is modulated over the first) and the normal map of the first
// layer's waves, each a tile that repeats seamlessly.
bool writeWaterTextures(const std::filesystem::path& folder) {
  constexpr int size = 64;
  constexpr double turn = 2.0 * 3.14159265358979323846 / size;
  auto wave = [&](int u, int v) { return std::sin(u * turn * 2.0) + std::sin((u + 2 * v) * turn * 1.0); };
  std::vector<Rgb> layer1, layer2, normals;
  for (int v = 0; v < size; ++v) {
    for (int u = 0; u < size; ++u) {
      const double w = wave(u, v) / 4.0 + 0.5;  // 0 .. 1
      layer1.push_back({0.10 + 0.25 * w, 0.30 + 0.30 * w, 0.55 + 0.35 * w});
      const double c = std::sin((3 * u - v) * turn * 1.0) / 2.0 + 0.5;
      layer2.push_back({0.70 + 0.30 * c, 0.75 + 0.25 * c, 0.80 + 0.20 * c});
      const double dx = (wave(u + 1, v) - wave(u - 1, v)) / 2.0, dz = (wave(u, v + 1) - wave(u, v - 1)) / 2.0;
      const double length = std::sqrt(dx * dx + dz * dz + 1.0);
      normals.push_back({(-dx / length + 1.0) / 2.0, (1.0 / length + 1.0) / 2.0, (-dz / length + 1.0) / 2.0});
    }
  }
  return writeTarga(folder / "water_layer1.tga", size, size, layer1) &&
         writeTarga(folder / "water_layer2.tga", size, size, layer2) &&
         writeTarga(folder / "water_normal.tga", size, size, normals);
}

// The sky box: a cube of half side 10 around the eye; every side's square
// carries its texture whole, its top row at the top (the sides) or north (up
// and down).
bool writeSkyBox(const std::filesystem::path& file) {
  using orka::content::SmMaterial;
  constexpr float h = 10.0f;
  struct Side {
    const char* name;
    float corners[4][3];  // top-left, top-right, bottom-right, bottom-left as seen from inside
    float normal[3];
  };
  const Side sides[6] = {
      {"up", {{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}}, {0, -1, 0}},
      {"down", {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, 1, 0}},
      {"front", {{-h, h, h}, {h, h, h}, {h, -h, h}, {-h, -h, h}}, {0, 0, -1}},
      {"back", {{h, h, -h}, {-h, h, -h}, {-h, -h, -h}, {h, -h, -h}}, {0, 0, 1}},
      {"left", {{-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-h, -h, -h}}, {1, 0, 0}},
      {"right", {{h, h, h}, {h, h, -h}, {h, -h, -h}, {h, -h, h}}, {-1, 0, 0}},
  };
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<SmMaterial> materials;
  for (const Side& side : sides) {
    SmMaterial m;
    m.name = side.name;
    m.vertexCount = 4;
    m.indexCount = 6;
    for (int i = 0; i < 4; ++i)
      m.vertices.insert(m.vertices.end(), {side.corners[i][0], side.corners[i][1], side.corners[i][2], side.normal[0],
                                           side.normal[1], side.normal[2], uv[i][0], uv[i][1]});
    m.indexes = {0, 1, 2, 0, 2, 3};
    materials.push_back(m);
  }
  return orka::content::writeContentFile(file, orka::content::smFile(9, {materials}, {}, false, false, h));
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace orka::tes2;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const fs::path folder = fs::absolute(argv[1]);
  std::error_code error;
  fs::create_directories(folder / "Textures", error);
  if (error) {
    std::fprintf(stderr, "cannot make %s: %s\n", folder.string().c_str(), error.message().c_str());
    return 1;
  }

  auto* fileSystem = new io::Win32FileSystem();
  auto* files = new io::FileManager();
  files->setFileSystem(fileSystem);
  io::g_fileManager = files;
  auto* map = new geom::HeightMap();
  map->resize(c_side);
  for (int z = 0; z < c_side; ++z)
    for (int x = 0; x < c_side; ++x)
      map->setSample(x, z, static_cast<uint16_t>(heightAt(x, z)));
  bool ok = map->save((folder / "Heightmap").string(), false, false);
  ok = ok && writeGroundTiles(folder / "Textures", *map) && writeInGameMap(folder / "Textures", *map) &&
       writeSkySides(folder / "Textures") && writeWaterTextures(folder / "Textures") && writeSkyBox(folder / "SkyBox.sm");
  map->release();
  io::g_fileManager = nullptr;
  files->release();
  fileSystem->release();
  if (!ok) {
    std::fprintf(stderr, "could not write the level's files into %s\n", folder.string().c_str());
    return 1;
  }
  return 0;
}
