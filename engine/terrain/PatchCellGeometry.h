#pragma once
// The precomputed triangles of a patch cell for one cell code: the level
// (1 << L) << 8 and the stitching bits of the +x and +z edges (1 and 2: the
// neighbour is coarser, 4 and 8: it is finer). Vertices are (z, x) positions
// in the patch's 17 x 17 sample grid; every triangle faces up.
#include <cstdint>
#include <vector>

namespace orka::tes2::geom {

class PatchCellGeometry {
 public:
  explicit PatchCellGeometry(uint16_t code);
  ~PatchCellGeometry();
  PatchCellGeometry(const PatchCellGeometry&) = delete;
  PatchCellGeometry& operator=(const PatchCellGeometry&) = delete;

  uint16_t getCode() const { return m_code; }
  // Two bytes a vertex: row z, then column x.
  const std::vector<uint8_t>& getVertices() const { return m_vertices; }
  uint32_t getVertexCount() const { return uint32_t(m_vertices.size() / 2); }
  const std::vector<uint16_t>& getIndexes() const { return m_indexes; }

  // The 26 codes that exist, levels 0 to 3.
  static const std::vector<uint16_t>& allCodes();
  static int levelOf(uint16_t code);

 private:
  uint16_t m_code;
  std::vector<uint8_t> m_vertices;
  std::vector<uint16_t> m_indexes;
};

// Largest vertex and index counts of any code of a level.
constexpr uint32_t c_levelMaxVertices[4] = {289, 97, 33, 13};
constexpr uint32_t c_levelMaxIndexes[4] = {1536, 432, 120, 36};

}  // namespace orka::tes2::geom
