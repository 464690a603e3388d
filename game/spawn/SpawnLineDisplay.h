#pragma once
// The editor's lines from control points to the spawn points of their groups.
// Records hold object ids and look the positions up when drawn, so a record
// whose object is gone is dropped instead of pointing at freed memory.
#include <cstdint>
#include <memory>
#include <vector>

namespace orka::tes2 {
class DebugLineDrawer;
}

namespace orka::ks {

struct SpawnLine {
  int32_t fromId = 0;
  int32_t toId = 0;
  uint32_t colour = 0;
};

class SpawnLineDisplay {
 public:
  SpawnLineDisplay();
  ~SpawnLineDisplay();

  std::vector<SpawnLine> lines;
  bool collected = false;
  std::unique_ptr<tes2::DebugLineDrawer> drawer;
};

}  // namespace orka::ks
