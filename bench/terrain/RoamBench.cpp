// One frame of the ROAM terrain (tessellation and emission at 5000 target
// triangles) against emitting the same window of tiles at full resolution,
// both writing into a block-sized buffer, same run; prints both frame times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/common/RatioReport.h"
#include "engine/geom/HeightMap.h"
#include "engine/terrain/RoamMesh.h"
#include "tests/engine/terrain/FractalMap.h"

namespace {

using namespace orka::tes2;
using namespace orka::tes2::geom;

constexpr int c_side = 512;

// Stands for the vertex and index blocks: each batch is copied in.
struct BlockCopy final : IRoamBatchSink {
  bool batch(const RoamVertex* vertices, uint32_t vertexCount, const uint16_t* indexes,
             uint32_t indexCount) override {
    std::memcpy(vertexBlock.data(), vertices, vertexCount * sizeof(RoamVertex));
    std::memcpy(indexBlock.data(), indexes, indexCount * sizeof(uint16_t));
    triangles += indexCount / 3;
    return true;
  }
  std::vector<RoamVertex> vertexBlock = std::vector<RoamVertex>(c_roamBatchVertices);
  std::vector<uint16_t> indexBlock = std::vector<uint16_t>(c_roamBatchIndexes);
  uint64_t triangles = 0;
};

struct Fixture {
  Fixture() {
    map = new HeightMap();
    map->resize(c_side);
    const std::vector<uint16_t> heights = orka::tes2::test::fractalMap(c_side, 0x5eed1u);
    for (int z = 0; z < c_side; ++z)
      for (int x = 0; x < c_side; ++x) map->setSample(x, z, heights[size_t(z) * c_side + size_t(x)]);
    RoamParameters p;
    p.worldSize = 4096.0f;
    p.mapSize = c_side;
    p.heightScale = 0.6f / 256.0f;
    p.update();
    mesh.allocate(map, p, 5000);
    mesh.buildTiles(70.0f, 5.0f, nullptr, nullptr);
    mesh.updateView(1.2f, 1.0f, 1.0f, 2500.0f);
    Vec3 eye(2048, 160, 2048), forward(1352, -100, 852);
    forward.normalize();
    Vec3 right = cross(Vec3(0, 1, 0), forward);
    right.normalize();
    Mat4 camera;
    camera.fromAxesAndPosition(right, cross(forward, right), forward, eye);
    mesh.updateCamera(camera);
    // The threshold settles over the first frames.
    for (int i = 0; i < 30; ++i) mesh.tessellate(nullptr);
    window = mesh.visibleTiles();
  }
  ~Fixture() { map->release(); }

  // Every cell of the tile, two triangles each, in two batches of 33 rows.
  void emitFull(const RoamTileInstance& tile, BlockCopy& out) {
    const int span = c_roamTileSpan;
    for (int half = 0; half < 2; ++half) {
      uint32_t v = 0, i = 0;
      const int z0 = half * span / 2;
      for (int z = z0; z <= z0 + span / 2; ++z)
        for (int x = 0; x <= span; ++x) {
          RoamVertex& r = vertices[v++];
          r.x = float(tile.originX + x);
          r.y = float(map->getSample(tile.originX + x, tile.originZ + z));
          r.z = float(tile.originZ + z);
          r.diffuse = 0xFFFFFFFFu;
          r.u0 = float(x) / 64.0f, r.v0 = float(z) / 64.0f;
          r.u1 = float(x) * 0.5f, r.v1 = float(z) * 0.5f;
        }
      for (int z = 0; z < span / 2; ++z)
        for (int x = 0; x < span; ++x) {
          const uint16_t a = uint16_t(z * (span + 1) + x), b = uint16_t(a + span + 1);
          for (uint16_t k : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)}) indexes[i++] = k;
        }
      out.batch(vertices.data(), v, indexes.data(), i);
    }
  }

  HeightMap* map = nullptr;
  RoamMesh mesh;
  std::vector<RoamTileInstance*> window;
  std::vector<RoamVertex> vertices = std::vector<RoamVertex>(c_roamBatchVertices);
  std::vector<uint16_t> indexes = std::vector<uint16_t>(c_roamBatchIndexes);
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_RoamFrame(benchmark::State& state) {
  Fixture& f = fixture();
  BlockCopy out;
  for (auto _ : state) {
    f.mesh.tessellate(nullptr);
    for (RoamTileInstance* tile : f.mesh.visibleTiles()) {
      f.mesh.emit(*tile, false, RoamTexturing{}, out);
      f.mesh.emit(*tile, true, RoamTexturing{}, out);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["triangles"] = double(out.triangles) / double(state.iterations());
}

void BM_FullResolutionFrame(benchmark::State& state) {
  Fixture& f = fixture();
  BlockCopy out;
  for (auto _ : state)
    for (const RoamTileInstance* tile : f.window) f.emitFull(*tile, out);
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["triangles"] = double(out.triangles) / double(state.iterations());
}

BENCHMARK(BM_RoamFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullResolutionFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orka::bench::RatioReporter reporter("RoamFrame", "FullResolutionFrame", "items_per_second");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.subject > 0 && reporter.baseline > 0)
    std::printf("ROAM frame (tessellation and emission, 5000 target triangles): %.3f ms, full-resolution frame of "
                "the same window: %.3f ms, ROAM / full resolution %.3f\n",
                1000.0 / reporter.subject, 1000.0 / reporter.baseline, reporter.baseline / reporter.subject);
  benchmark::Shutdown();
  return 0;
}
