#pragma once
// The AI's collision meshes as a lit white surface: built once from the
// pathfinding's meshes of the world's objects, drawn while asked for, and
// released when the view is switched off. Main thread only.
#include <cstdint>
#include <vector>

#include "ai/bot/navigation/AIMeshViewSwitch.h"
#include "ai/bot/navigation/PathfindingMapManager.h"

namespace orka::tes2 {
class IVertexBlock;
}

namespace orka::ks::ai {

class AIMeshView {
 public:
  static constexpr uint32_t c_vertexFormat = 0x11;  // position and normal
  static constexpr uint32_t c_vertexBytes = 24;

  AIMeshView() = default;
  ~AIMeshView() { destroy(); }
  AIMeshView(const AIMeshView&) = delete;
  AIMeshView& operator=(const AIMeshView&) = delete;

  // Once: while the block exists this does nothing.
  void build(PathfindingMapManager* pathfinding);
  void draw();
  void destroy();
  uint32_t getVertexCount() const { return m_vertexCount; }
  tes2::IVertexBlock* getBlock() const { return m_block; }

 private:
  tes2::IVertexBlock* m_block = nullptr;
  std::vector<AIMeshObject> m_meshes;
  uint32_t m_vertexCount = 0;
};

// The program's view, through the AI main object's pathfinding.
AIMeshView& getAIMeshView();

}  // namespace orka::ks::ai
