// A million terrain height queries against plain bilinear sampling of the
// same sample array (the cheapest reading of a height grid there is).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/geom/IHeightMap.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/HeightMap.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/terrain/PatchTerrain.h"
#include "engine/terrain/PatchTerrainGeometry.h"
#include "tests/common/TempDir.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::geom;

constexpr int c_side = 1024;
constexpr int c_queries = 1000000;

struct Fixture {
  Fixture() : dir("orka-terrain-bench") {
    std::mt19937 rng(7);
    std::string raw;
    for (int i = 0; i < c_side * c_side; ++i) {
      uint16_t v = uint16_t(rng() & 0xFFFF);
      raw.push_back(char(v & 0xFF));
      raw.push_back(char(v >> 8));
    }
    dir.write("level.raw", raw);
    std::filesystem::current_path(dir.path());
    files = new io::FileManager();
    auto* disk = new io::Win32FileSystem();
    files->setFileSystem(disk);
    disk->release();
    io::g_fileManager = files;
    g_heightMap = new HeightMap();
    terrainTemplate = new PatchTerrain();
    terrainTemplate->file = "level";
    terrainTemplate->waterLevel = 0.0f;
    geometry = terrainTemplate->createGeometry();
    terrain = gTerrain;
    samples = g_heightMap->getSamples();
    for (int i = 0; i < c_queries; ++i) {
      xs.push_back(float(rng() % 409600) * 0.01f);
      zs.push_back(float(rng() % 409600) * 0.01f);
    }
  }
  orka::test::TempDir dir;
  io::FileManager* files = nullptr;
  PatchTerrain* terrainTemplate = nullptr;
  IGeometry* geometry = nullptr;
  ITerrain* terrain = nullptr;
  const uint16_t* samples = nullptr;
  std::vector<float> xs, zs;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Bilinear interpolation of the four samples around (x, z), wrapping.
float bilinear(const uint16_t* s, float x, float z) {
  const float fx = x * 0.25f, fz = z * 0.25f;
  const int ix = int(fx), iz = int(fz);
  const float u = fx - float(ix), v = fz - float(iz);
  const int m = c_side - 1;
  const float h00 = s[(iz & m) * c_side + (ix & m)], h10 = s[(iz & m) * c_side + ((ix + 1) & m)];
  const float h01 = s[((iz + 1) & m) * c_side + (ix & m)], h11 = s[((iz + 1) & m) * c_side + ((ix + 1) & m)];
  return ((h00 * (1 - u) + h10 * u) * (1 - v) + (h01 * (1 - u) + h11 * u) * v) * (0.6f / 256.0f);
}

void BM_TerrainGetHeight(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.terrain) {
    state.SkipWithError("the terrain did not load");
    return;
  }
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < c_queries; ++i) sum += f.terrain->getHeight(f.xs[i], f.zs[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_queries);
}

void BM_PlainBilinear(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < c_queries; ++i) sum += bilinear(f.samples, f.xs[i], f.zs[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * c_queries);
}

BENCHMARK(BM_TerrainGetHeight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBilinear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orka::bench::runAndPrintRatio(argc, argv, "TerrainGetHeight", "getHeight", "PlainBilinear", "plain bilinear",
                                orka::bench::itemsPerSecond("queries/s"));
  return 0;
}
