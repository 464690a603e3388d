#pragma once
// One layer of the pathfinding data: small unsigned values (1 to 32 bits) over
// the whole level, bit-packed into square blocks. Blocks of identical uniform
// content share one palette block (all clear and all set to begin with); only
// mixed blocks cost memory. Saved as "<name>.raw", dumped as "<name>8Bit.raw".
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/bot/world/MapPos.h"

namespace orka::tes2 {
class IMemoryPool;
}

namespace orka::ks::ai {

class BitMatrix;

class BlockMap {
 public:
  // Shifts are base-2 logarithms: a cell is 1 << cellShift world units, a
  // value 1 << valueShift bits, a block 1 << blockShift world units, the level
  // 1 << xBits by 1 << zBits world units.
  BlockMap(std::string name, int32_t cellShift, int32_t valueShift, int32_t blockShift, int32_t xBits,
           int32_t zBits);
  virtual ~BlockMap();
  BlockMap(const BlockMap&) = delete;
  BlockMap& operator=(const BlockMap&) = delete;

  // The cell operations check nothing: pos lies inside the level and the
  // value fits. setValue and raiseValue need the block to be unique.
  virtual void setValue(const MapPos& pos, uint32_t value) {
    const uint32_t cell = cellNumber(pos);
    uint32_t& word = blockAt(pos)[cell >> m_valuesPerWordShift];
    const uint32_t shift = bitShift(cell);
    word = (word & ~(m_valueMask << shift)) | ((value & m_valueMask) << shift);
  }
  // Stores value only when the stored one is smaller.
  virtual void raiseValue(const MapPos& pos, uint32_t value) {
    if (getValue(pos) < value) setValue(pos, value);
  }
  virtual uint32_t getValue(const MapPos& pos) const {
    const uint32_t cell = cellNumber(pos);
    return (blockAt(pos)[cell >> m_valuesPerWordShift] >> bitShift(cell)) & m_valueMask;
  }

  // The block rectangle of two corners wraps round the map edge: corners in
  // one block column (row) cover the whole row (column); equal corners the map.
  // Palette blocks in it become private copies.
  void makeUnique(const MapPos& corner1, const MapPos& corner2);
  // Private blocks equal to a palette block go back to the pool and share it.
  void reshare(const MapPos& corner1, const MapPos& corner2);

  // "<directory><name>.raw" through the file manager, little-endian 32-bit fields.
  bool write(const std::string& directory);
  // A file for other dimensions, one cut short or one naming a palette block
  // that is not there answers false and leaves the map as it was.
  bool read(const std::string& directory);
  // "<directory><name>8Bit.raw": one byte per cell, rows of increasing z,
  // values scaled to 0..255.
  bool writeImage8(const std::string& directory) const;

  // Writes value through the map's setValue into every cell under a set bit
  // of mask, centred on (x, z); cells outside the level are skipped.
  static void stampMask(BlockMap& map, int32_t x, int32_t z, uint32_t value, const BitMatrix& mask);

  const std::string& getName() const { return m_name; }
  int32_t cellShift() const { return m_cellShift; }
  int32_t blockShift() const { return m_blockShift; }
  int32_t valueShift() const { return m_valueShift; }
  int32_t blocksX() const { return m_blocksX; }
  int32_t blocksZ() const { return m_blocksZ; }
  int32_t wordsPerBlock() const { return m_wordsPerBlock; }
  size_t paletteCount() const { return m_palette.size(); }
  // Blocks that are not palette blocks.
  size_t uniqueBlockCount() const;
  // Extent of the blocks along x and z in world units.
  int32_t extentX() const { return m_blocksX << m_blockShift; }
  int32_t extentZ() const { return m_blocksZ << m_blockShift; }
  // Extent of the level, 1 << xBits and 1 << zBits; never more than the blocks.
  int32_t levelX() const { return std::min(extentX(), int32_t(1) << std::clamp(m_xBits, 0, 30)); }
  int32_t levelZ() const { return std::min(extentZ(), int32_t(1) << std::clamp(m_zBits, 0, 30)); }

 private:
  uint32_t* blockAt(const MapPos& pos) const {
    return m_index[size_t((pos.z >> m_blockShift) * m_blocksX + (pos.x >> m_blockShift))];
  }
  uint32_t cellNumber(const MapPos& pos) const {
    const uint32_t lx = uint32_t(pos.x & m_blockMask) >> m_cellShift;
    const uint32_t lz = uint32_t(pos.z & m_blockMask) >> m_cellShift;
    return (lz << m_rowShift) | lx;
  }
  uint32_t bitShift(uint32_t cell) const { return (cell & (m_valuesPerWord - 1)) << m_valueShift; }

  uint32_t* allocateBlock();
  void freeBlock(uint32_t* block);
  bool isPaletteBlock(const uint32_t* block) const;
  int32_t paletteIndexOf(const uint32_t* block) const;
  // Frees the private blocks and the palette.
  void releaseContent();
  template <class Visit>
  void forEachBlockIn(const MapPos& corner1, const MapPos& corner2, Visit visit);

  std::string m_name;
  int32_t m_cellShift;
  int32_t m_valueShift;
  int32_t m_blockShift;
  int32_t m_xBits;
  int32_t m_zBits;
  int32_t m_blockMask;
  uint32_t m_rowShift;  // log2 of the cells along a block edge
  uint32_t m_valuesPerWord;
  uint32_t m_valuesPerWordShift;
  uint32_t m_valueMask;
  int32_t m_wordsPerBlock;
  int32_t m_blocksX;
  int32_t m_blocksZ;
  std::vector<uint32_t*> m_index;
  std::vector<uint32_t*> m_palette;
  tes2::IMemoryPool* m_pool = nullptr;  // null without a class registry: heap blocks
};

}  // namespace orka::ks::ai
