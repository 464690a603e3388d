#include "ai/bot/navigation/BlockMap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "ai/bot/navigation/BitMatrix.h"
#include "ai/bot/core/CheckAllocation.h"
#include "engine/core/Debug.h"
#include "engine/core/IMemoryPool.h"
#include "engine/io/StreamHolder.h"

namespace orka::ks::ai {

namespace {

constexpr uint32_t c_poolChunkBytes = 4096;
constexpr int32_t c_headerFields = 5;
constexpr int32_t c_privateBlockRecord = -1;

// How many of a map's blocks cover an axis: a level narrower than one block
// still gets one, and a wild width stops at 2^14 blocks rather than asking
// for an index the machine cannot hold.
int32_t blockCountOf(int32_t bits, int32_t blockShift) {
  return bits > blockShift ? int32_t(1) << std::min(bits - blockShift, 14) : 1;
}

// Both corners' block numbers along one axis, the second one past the first
// (adding a whole turn when it is not).
std::pair<int32_t, int32_t> blockSpan(int32_t a, int32_t b, int32_t shift, int32_t count) {
  const int32_t first = a >> shift;
  int32_t last = b >> shift;
  if (last <= first) last += count;
  return {first, last};
}

int32_t wrap(int32_t value, int32_t count) {
  const int32_t r = value % count;
  return r < 0 ? r + count : r;
}

}  // namespace

BlockMap::BlockMap(std::string name, int32_t cellShift, int32_t valueShift, int32_t blockShift, int32_t xBits,
                   int32_t zBits)
    : m_name(std::move(name)),
      m_cellShift(std::clamp(cellShift, 0, 29)),
      m_valueShift(std::clamp(valueShift, 0, 5)),
      m_blockShift(std::clamp(blockShift, m_cellShift + 1, 30)),
      m_xBits(xBits),
      m_zBits(zBits),
      m_blockMask((int32_t(1) << m_blockShift) - 1),
      m_rowShift(uint32_t(m_blockShift - m_cellShift)),
      m_valuesPerWord(32u >> m_valueShift),
      m_valuesPerWordShift(uint32_t(5 - m_valueShift)),
      m_valueMask(m_valueShift == 5 ? ~0u : (1u << (1u << m_valueShift)) - 1u),
      m_wordsPerBlock(int32_t(1) << std::max(1, m_valueShift + 2 * (m_blockShift - m_cellShift) - 5)),
      m_blocksX(blockCountOf(xBits, m_blockShift)),
      m_blocksZ(blockCountOf(zBits, m_blockShift)) {
  const uint32_t blockBytes = uint32_t(m_wordsPerBlock) * 4u;
  m_pool = tes2::createMemoryPool(blockBytes, std::max(c_poolChunkBytes, blockBytes));
  for (uint32_t fill : {0u, ~0u}) {
    uint32_t* block = allocateBlock();
    if (!block) continue;
    std::fill_n(block, m_wordsPerBlock, fill);
    m_palette.push_back(block);
  }
  uint32_t* zero = nullptr;
  for (uint32_t* block : m_palette)
    if (block[0] == 0) {
      zero = block;
      break;
    }
  m_index.assign(size_t(m_blocksX) * size_t(m_blocksZ), zero);
}

BlockMap::~BlockMap() {
  releaseContent();
  if (m_pool) m_pool->release();
}

uint32_t* BlockMap::allocateBlock() {
  const size_t bytes = size_t(m_wordsPerBlock) * 4u;
  void* block = m_pool ? m_pool->allocate(bytes) : ::operator new(bytes, std::nothrow);
  return static_cast<uint32_t*>(checkAllocation(block));
}

void BlockMap::freeBlock(uint32_t* block) {
  if (!block) return;
  if (m_pool)
    m_pool->free(block);
  else
    ::operator delete(block);
}

bool BlockMap::isPaletteBlock(const uint32_t* block) const { return paletteIndexOf(block) >= 0; }

int32_t BlockMap::paletteIndexOf(const uint32_t* block) const {
  for (size_t k = 0; k < m_palette.size(); ++k)
    if (m_palette[k] == block) return int32_t(k);
  return -1;
}

size_t BlockMap::uniqueBlockCount() const {
  size_t count = 0;
  for (const uint32_t* block : m_index)
    if (!isPaletteBlock(block)) ++count;
  return count;
}

void BlockMap::releaseContent() {
  for (uint32_t*& block : m_index) {
    if (!isPaletteBlock(block)) freeBlock(block);
    block = nullptr;
  }
  for (uint32_t* block : m_palette) freeBlock(block);
  m_palette.clear();
}

template <class Visit>
void BlockMap::forEachBlockIn(const MapPos& corner1, const MapPos& corner2, Visit visit) {
  const auto [x0, x1] = blockSpan(corner1.x, corner2.x, m_blockShift, m_blocksX);
  const auto [z0, z1] = blockSpan(corner1.z, corner2.z, m_blockShift, m_blocksZ);
  for (int32_t zb = z0; zb <= z1; ++zb)
    for (int32_t xb = x0; xb <= x1; ++xb) visit(m_index[size_t(wrap(zb, m_blocksZ) * m_blocksX + wrap(xb, m_blocksX))]);
}

void BlockMap::makeUnique(const MapPos& corner1, const MapPos& corner2) {
  forEachBlockIn(corner1, corner2, [this](uint32_t*& block) {
    if (!isPaletteBlock(block)) return;
    uint32_t* copy = allocateBlock();
    if (!copy) return;  // stays shared; logged
    std::memcpy(copy, block, size_t(m_wordsPerBlock) * 4u);
    block = copy;
  });
}

void BlockMap::reshare(const MapPos& corner1, const MapPos& corner2) {
  const size_t bytes = size_t(m_wordsPerBlock) * 4u;
  forEachBlockIn(corner1, corner2, [this, bytes](uint32_t*& block) {
    // A palette block stays: a file may repeat a fill word, and freeing the
    // repeated block would leave the palette pointing at freed memory.
    if (isPaletteBlock(block)) return;
    for (uint32_t* shared : m_palette) {
      if (std::memcmp(shared, block, bytes) == 0) {
        freeBlock(block);
        block = shared;
        return;
      }
    }
  });
}

bool BlockMap::write(const std::string& directory) {
  reshare(MapPos{}, MapPos{});
  tes2::io::StreamHolder file;
  if (!file.open(directory + m_name + ".raw", 0, 1, 0)) return false;
  bool ok = file.writeInt32(m_xBits - m_blockShift) && file.writeInt32(m_zBits - m_blockShift) &&
            file.writeInt32(m_blockShift) && file.writeInt32(m_cellShift) && file.writeInt32(m_valueShift) &&
            file.writeInt32(int32_t(m_palette.size()));
  for (const uint32_t* block : m_palette) ok = ok && file.writeInt32(int32_t(block[0]));
  for (const uint32_t* block : m_index) {
    if (!ok) break;
    const int32_t k = paletteIndexOf(block);
    ok = file.writeInt32(k >= 0 ? k : c_privateBlockRecord);
    for (int32_t w = 0; k < 0 && ok && w < m_wordsPerBlock; ++w) ok = file.writeInt32(int32_t(block[w]));
  }
  file.reset();
  return ok;
}

bool BlockMap::read(const std::string& directory) {
  tes2::io::StreamHolder file;
  if (!file.open(directory + m_name + ".raw", 2, 0, 0)) return false;
  const int32_t expected[c_headerFields] = {m_xBits - m_blockShift, m_zBits - m_blockShift, m_blockShift, m_cellShift,
                                            m_valueShift};
  for (int32_t want : expected) {
    int32_t got = 0;
    if (!file.readInt32(got) || got != want) return false;
  }
  // Past a matching header the file is ours but broken: say so, the caller
  // only learns that the read failed.
  const std::string path = directory + m_name + ".raw";
  auto broken = [&path](const char* what) {
    ORKA_LOG(tes2::DTError) << "Block map file " << path << " is broken: " << what;
    return false;
  };
  int32_t paletteCount = 0;
  if (!file.readInt32(paletteCount) || paletteCount <= 0 || uint32_t(paletteCount) > file.bytesLeft() / 4u)
    return broken("palette count");

  // Everything goes into fresh storage first; the map changes only when the
  // whole file was good.
  std::vector<uint32_t*> palette;
  std::vector<uint32_t*> index;
  index.reserve(m_index.size());
  auto discard = [&](const char* what) {
    for (uint32_t* block : index)
      if (std::find(palette.begin(), palette.end(), block) == palette.end()) freeBlock(block);
    for (uint32_t* block : palette) freeBlock(block);
    return what ? broken(what) : false;
  };
  for (int32_t k = 0; k < paletteCount; ++k) {
    int32_t fill = 0;
    if (!file.readInt32(fill)) return discard("palette cut short");
    uint32_t* block = allocateBlock();
    if (!block) return discard(nullptr);  // logged
    std::fill_n(block, m_wordsPerBlock, uint32_t(fill));
    palette.push_back(block);
  }
  const uint32_t blockBytes = uint32_t(m_wordsPerBlock) * 4u;
  std::vector<uint8_t> bytes(blockBytes);
  for (size_t i = 0; i < m_index.size(); ++i) {
    int32_t k = 0;
    if (!file.readInt32(k)) return discard("block records cut short");
    if (k >= 0 && k < paletteCount) {
      index.push_back(palette[size_t(k)]);
      continue;
    }
    if (k != c_privateBlockRecord) return discard("palette index out of range");
    if (file.read(bytes.data(), blockBytes) != blockBytes) return discard("block cut short");
    uint32_t* block = allocateBlock();
    if (!block) return discard(nullptr);  // logged
    for (int32_t w = 0; w < m_wordsPerBlock; ++w) {
      const uint8_t* b = &bytes[size_t(w) * 4u];
      block[w] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    index.push_back(block);
  }
  file.reset();
  releaseContent();
  m_palette = std::move(palette);
  m_index = std::move(index);
  return true;
}

bool BlockMap::writeImage8(const std::string& directory) const {
  tes2::io::StreamHolder file;
  if (!file.open(directory + m_name + "8Bit.raw", 0, 1, 0)) return false;
  const int32_t columns = extentX() >> m_cellShift;
  const int32_t rows = extentZ() >> m_cellShift;
  const uint32_t scale = 255u / (m_valueShift == 5 ? ~0u : (1u << (1u << m_valueShift)) - 1u);
  std::vector<uint8_t> line(static_cast<size_t>(columns));
  bool ok = true;
  for (int32_t r = 0; ok && r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c)
      line[size_t(c)] = uint8_t(getValue(MapPos{c << m_cellShift, 0, r << m_cellShift}) * scale);
    ok = file.write(line.data(), uint32_t(columns)) == uint32_t(columns);
  }
  file.reset();
  return ok;
}

void BlockMap::stampMask(BlockMap& map, int32_t x, int32_t z, uint32_t value, const BitMatrix& mask) {
  const int32_t x0 = x - int32_t(float(mask.width()) * 0.5f);
  const int32_t z0 = z - int32_t(float(mask.height()) * 0.5f);
  const int32_t outsideX = ~(map.levelX() - 1);
  const int32_t outsideZ = ~(map.levelZ() - 1);
  for (int32_t j = 0; j < mask.height(); ++j)
    for (int32_t i = 0; i < mask.width(); ++i) {
      if (!mask.test(i, j)) continue;
      const MapPos p{x0 + i, 0, z0 + j};
      if ((p.x & outsideX) || (p.z & outsideZ)) continue;
      map.setValue(p, value);
    }
}

}  // namespace orka::ks::ai
