// The geometry readers over the fuzzer's bytes: the first byte picks the
// simple collision mesh, the grid collision mesh, the portal mesh or the height
// map; the rest is the record (or the ".raw" file). A record that reads must
// write back, read again and answer segment queries.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Mat4.h"
#include "engine/geom/GridCollisionMesh.h"
#include "engine/geom/HeightMap.h"
#include "engine/geom/PortalMesh.h"
#include "engine/geom/SimpleCollisionMesh.h"
#include "engine/io/MemoryStream.h"
#include "fuzz/common/FuzzSupport.h"

using namespace orka::tes2;
using namespace orka::tes2::geom;

namespace {

io::MemoryStream* streamOf(const uint8_t* data, size_t size) {
  auto* stream = new io::MemoryStream();
  stream->write(data, static_cast<uint32_t>(size));
  stream->seek(0, 0);
  return stream;
}

template <class Mesh>
bool readBack(Mesh* mesh, const uint8_t* data, size_t size) {
  io::MemoryStream* stream = streamOf(data, size);
  bool ok = mesh->read(static_cast<io::IMemoryStream*>(stream));
  stream->release();
  if (!ok) return false;
  auto* out = new io::MemoryStream();
  if (!mesh->write(static_cast<io::IMemoryStream*>(out))) __builtin_trap();
  out->seek(0, 0);
  // What this mesh wrote it must read again.
  if (!mesh->read(static_cast<io::IMemoryStream*>(out))) __builtin_trap();
  out->release();
  return true;
}

const Vec3 c_starts[] = {{0.5f, 50, 0.5f}, {-20, 3, 7}, {100, -4, 100}, {1, 1, 1}};
const Vec3 c_moves[] = {{0, -100, 0}, {40, -1, 3}, {-200, 8, -200}, {0.01f, -0.01f, 0}};

void queryCollision(ICollisionGeometry* mesh) {
  for (int i = 0; i < 4; ++i) {
    Vec3 normal, point;
    float slope = 0, depth = 0, distance = 0;
    int32_t material = i & 1;
    mesh->intersectLine(false, Mat4::identity(), c_starts[i], c_moves[i], normal, point, slope,
                        depth, distance, &material);
  }
}

// The tree build sweeps one candidate plane per unit: far-flung points make a
// slow (if finite) input, so the target keeps build inputs within 4096 units.
bool portalBuildIsSmall(const uint8_t* data, size_t size) {
  auto i32 = [&](size_t at) {
    int32_t v = 0;
    if (at + 4 <= size) std::memcpy(&v, data + at, 4);
    return v;
  };
  if (i32(0) >= 4) return true;
  for (size_t at = 12; at + 4 <= size; at += 4) {
    float f;
    std::memcpy(&f, data + at, 4);
    if (std::fabs(f) > 4096.0f && std::isfinite(f)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  if (size < 1) return 0;
  uint8_t kind = data[0] % 4;
  ++data;
  --size;
  if (kind == 0) {
    auto* mesh = new SimpleCollisionMesh();
    if (readBack(mesh, data, size)) queryCollision(mesh);
    mesh->release();
  } else if (kind == 1) {
    auto* mesh = new GridCollisionMesh();
    if (readBack(mesh, data, size)) {
      queryCollision(mesh);
      mesh->setSmoothNormals(true);
      queryCollision(mesh);
    }
    mesh->release();
  } else if (kind == 2) {
    if (!portalBuildIsSmall(data, size)) return 0;
    auto* mesh = new PortalMesh();
    if (readBack(mesh, data, size)) {
      for (int i = 0; i < 4; ++i) {
        int32_t polygon = 0;
        Vec3 normal, point;
        float planeDistance = 0;
        mesh->intersectLine(polygon, normal, point, planeDistance, Mat4::identity(), c_starts[i],
                            c_starts[i] + c_moves[i], i & 1);
      }
    }
    mesh->release();
  } else {
    orka::test::MemoryFileManager files;
    files.add("h.raw", std::string(reinterpret_cast<const char*>(data), size));
    auto* map = new HeightMap();
    if (map->load("h")) {
      Vec3 hit;
      for (int i = 0; i < 4; ++i)
        map->intersectRay(c_starts[i], c_starts[i] + c_moves[i], c_moves[i], hit);
      map->blendBrush(3.5f, -2.0f, map, 900.0f);
      map->smoothBrush(-1.0f, 7.0f, map, 0.5f);
    }
    map->release();
  }
  return 0;
}
