// Arbitrary bits read by a client's spawn point manager as the server's group
// updates: the first byte sets how many groups the client holds (0..40, past
// the 32 that replicate), the second whether the world is 1000 m wide and
// whether the first read restarts the history; the rest are updates, each a
// length-prefixed datagram. Teams must stay -1..14 and positions in the world.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/geom/NullTerrain.h"
#include "engine/net/BitStream.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/net/DatagramFeed.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/SpawnPointManagerNetworkable.h"

using namespace orka;

namespace {

class WideTerrain final : public tes2::geom::TerrainDefaults {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  float getWorldSizeX() override { return 1000.0f; }
  float getWorldSizeZ() override { return 1000.0f; }
};

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  static WideTerrain terrain;
  fuzz::ByteReader reader(data, size);
  const uint32_t groups = reader.byte() % 41u;
  const uint8_t flags = reader.byte();
  tes2::geom::gTerrain = (flags & 1) ? &terrain : nullptr;
  const float world = (flags & 1) ? 1000.0f : 0.0f;
  bool reset = (flags & 2) != 0;

  auto* manager = new ks::KsSpawnPointManager();
  for (uint32_t n = 0; n < groups; ++n) manager->selectGroup(n * 3);
  ks::SpawnPointManagerNetworkable* face = manager->networkable();
  if (face) {
    const std::string_view rest = reader.rest();
    for (const auto& datagram : fuzz::splitDatagrams(reinterpret_cast<const uint8_t*>(rest.data()), rest.size())) {
      tes2::net::BitStream stream(1500);
      if (!stream.loadForReading(datagram.data(), static_cast<uint32_t>(datagram.size()))) continue;
      face->read(stream, 0.0f, reset, nullptr);
      reset = false;
      if (face->snapshotCount() < 1 || face->snapshotCount() > 16) finding("snapshot count out of range");
      for (const auto& [number, group] : manager->groups()) {
        if (group->team < -1 || group->team > 14) finding("team out of range");
        const tes2::Vec3& p = group->position;
        // 255 steps of 1/255 land a hair past the edge.
        const float edge = world * 1.0001f;
        if (p.x < 0.0f || p.x > edge || p.z < 0.0f || p.z > edge || p.y != 0.0f) finding("position off the world");
      }
    }
  }
  manager->release();
  tes2::geom::gTerrain = nullptr;
  return 0;
}
