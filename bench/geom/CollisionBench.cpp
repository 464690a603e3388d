// Segment queries on a 20,000-face collision mesh: through its split-plane
// tree, and against every face in turn, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/geom/BinaryStream.h"
#include "engine/geom/SegmentTriangle.h"
#include "engine/geom/SimpleCollisionMesh.h"
#include "engine/io/MemoryStream.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;

namespace {

constexpr int c_side = 100;  // 100 x 100 quads, two faces each
constexpr float c_cell = 10.0f;
constexpr int c_segments = 100000;

struct Fixture {
  std::vector<CollisionVertex> vertices;
  std::vector<CollisionFace> faces;
  SimpleCollisionMesh* mesh = nullptr;
  std::vector<Vec3> starts;
  std::vector<Vec3> displacements;
};

Fixture& fixture() {
  static Fixture f = [] {
    Fixture f;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> height(0.0f, 30.0f);
    std::vector<float> heights((c_side + 1) * (c_side + 1));
    for (float& h : heights) h = height(random);
    auto corner = [&](int x, int z) {
      return Vec3(x * c_cell, heights[z * (c_side + 1) + x], z * c_cell);
    };
    for (int z = 0; z < c_side; ++z)
      for (int x = 0; x < c_side; ++x) {
        const Vec3 quad[] = {corner(x, z), corner(x, z + 1), corner(x + 1, z + 1), corner(x + 1, z)};
        for (int t = 0; t < 2; ++t) {
          int32_t first = static_cast<int32_t>(f.vertices.size());
          f.vertices.push_back({quad[0], 0});
          f.vertices.push_back({quad[1 + t], 0});
          f.vertices.push_back({quad[2 + t], 0});
          CollisionFace face;
          face.vertex[0] = first, face.vertex[1] = first + 1, face.vertex[2] = first + 2;
          f.faces.push_back(face);
        }
      }
    SplitPlaneTree tree;
    tree.buildRoot(f.vertices, f.faces);
    f.faces = tree.faces();  // with their normals
    Vec3 max(c_side * c_cell, 30.0f, c_side * c_cell);
    for (int pass = 0; pass < 14; ++pass)
      tree.split(f.vertices, Vec3(), max, pass % 2 ? Vec3(0, 0, 1) : Vec3(1, 0, 0));

    auto* stream = new io::MemoryStream();
    BinaryWriter out(static_cast<io::IMemoryStream*>(stream));
    out.i32(5);
    out.i32(countOf(f.vertices.size()));
    for (const CollisionVertex& v : f.vertices) out.vec3(v.position), out.i32(0);
    out.i32(countOf(f.faces.size()));
    for (const CollisionFace& face : f.faces) {
      for (int32_t v : face.vertex) out.u16(static_cast<uint16_t>(v));
      out.u16(0);
    }
    tree.write(out);
    stream->seek(0, 0);
    f.mesh = new SimpleCollisionMesh();
    f.mesh->read(static_cast<io::IMemoryStream*>(stream));
    stream->release();

    std::uniform_real_distribution<float> place(0.0f, c_side * c_cell);
    std::uniform_real_distribution<float> move(-20.0f, 20.0f);
    std::uniform_real_distribution<float> fall(-60.0f, 10.0f);
    for (int i = 0; i < c_segments; ++i) {
      f.starts.emplace_back(place(random), 40.0f, place(random));
      f.displacements.emplace_back(move(random), fall(random), move(random));
    }
    return f;
  }();
  return f;
}

bool bruteForce(const Fixture& f, const Vec3& start, const Vec3& end) {
  float best = 1e9f;
  bool found = false;
  Vec3 d = end - start;
  for (const CollisionFace& face : f.faces) {
    if (dot(d, face.normal) >= 0.0f) continue;
    Vec3 hit;
    float depth = 0, distance = 0;
    if (intersectSegmentTriangle(f.vertices[face.vertex[0]].position,
                                 f.vertices[face.vertex[1]].position,
                                 f.vertices[face.vertex[2]].position, face.normal, start, end,
                                 hit, depth, distance, false) &&
        distance < best) {
      best = distance;
      found = true;
    }
  }
  return found;
}

void BM_TreeAgainstEveryFace(benchmark::State& state) {
  Fixture& f = fixture();
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    int treeHits = 0, bruteHits = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < c_segments; ++i) {
      Vec3 normal, point;
      float slope = 0, depth = 0, distance = 0;
      treeHits += f.mesh->intersectLine(false, Mat4::identity(), f.starts[i], f.displacements[i],
                                        normal, point, slope, depth, distance, nullptr);
    }
    auto t1 = Clock::now();
    for (int i = 0; i < c_segments; ++i)
      bruteHits += bruteForce(f, f.starts[i], f.starts[i] + f.displacements[i]);
    auto t2 = Clock::now();
    double treeSeconds = std::chrono::duration<double>(t1 - t0).count();
    double bruteSeconds = std::chrono::duration<double>(t2 - t1).count();
    state.counters["tree_segments_per_s"] = c_segments / treeSeconds;
    state.counters["every_face_segments_per_s"] = c_segments / bruteSeconds;
    state.counters["speedup"] = bruteSeconds / treeSeconds;
    state.counters["hits_agree"] = treeHits == bruteHits ? 1 : 0;
    state.counters["faces"] = static_cast<double>(f.faces.size());
  }
}

BENCHMARK(BM_TreeAgainstEveryFace)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
