#pragma once
// The per-level cache of filled cells: slots with their own vertex and index
// blocks in least-recently-used order. A cell that keeps its level and place
// keeps its slot and is only drawn again; a slot idle for more than five
// frames may be taken over by another patch.
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace orka::tes2 {
class IVertexBlock;
class IIndexBlock;
}

namespace orka::tes2::geom {

class PatchCellGeometry;
class PatchCellCache;
struct PatchRecord;
class IHeightSamples;

// Bytes of a drawn cell vertex: position, tile and detail coordinates.
constexpr uint32_t c_cellVertexFormat = 9217;
constexpr uint32_t c_cellVertexBytes = 28;
// A slot idle for more than this many frames may be reused.
constexpr uint32_t c_slotIdleFrames = 5;

struct CellSlot {
  PatchCellCache* cache = nullptr;
  uint32_t lastUsed = 0;
  PatchRecord* patch = nullptr;
  IVertexBlock* vertexBlock = nullptr;
  IIndexBlock* indexBlock = nullptr;
  uint32_t vertexBase = 0;
  uint32_t indexBase = 0;
  uint32_t triangleCount = 0;
  const PatchCellGeometry* geometry = nullptr;
  int32_t x = 0, z = 0;
  int32_t level = 0;
  uint16_t code = 0;
  CellSlot* nextInTile = nullptr;
  std::list<CellSlot*>::iterator position;
};

// The samples a fill reads (the height map's wrapping getSample).
class IHeightSamples {
 public:
  virtual int32_t sample(int32_t x, int32_t z) = 0;

 protected:
  ~IHeightSamples() = default;
};

class PatchCellCache {
 public:
  PatchCellCache(uint32_t cellSize, uint32_t slotCount, int32_t level);
  ~PatchCellCache();
  PatchCellCache(const PatchCellCache&) = delete;
  PatchCellCache& operator=(const PatchCellCache&) = delete;

  int32_t getLevel() const { return m_level; }
  uint32_t getFrame() const { return m_frame; }
  void advanceFrame() { ++m_frame; }
  size_t getSlotCount() const { return m_slots.size(); }

  // The slot for the patch at (x, z) on this cache's level; see the cache rules above.
  CellSlot* acquire(PatchRecord* patch, int32_t x, int32_t z, int32_t level);

  struct FillArguments {
    int32_t patchMask = 0;
    int32_t tileOriginX = 0, tileOriginZ = 0;
    float inverseSamplesPerTile = 0.0f;
    float detailScale = 0.0f;
  };
  // Writes the cell's vertices and indexes into the slot's blocks unless it
  // already holds that geometry; false when it has no blocks.
  static bool fill(CellSlot* slot, const PatchCellGeometry* geometry, IHeightSamples& samples,
                   const FillArguments& arguments);
  // Draws the slot's triangles; nothing without blocks or triangles.
  static void draw(const CellSlot* slot);

 private:
  CellSlot* makeSlot();
  void markUsed(CellSlot* slot);

  int32_t m_level;
  uint32_t m_frame = 6;
  std::list<CellSlot*> m_lru;  // oldest first
  std::vector<CellSlot*> m_slots;
};

}  // namespace orka::tes2::geom
