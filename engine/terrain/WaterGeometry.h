#pragma once
// The patch terrain's sea: a flat surface at the water level, cut into cells
// of 256 world units that share one vertex grid and one index list; each wet
// cell has a block of per-vertex colours from the depth of the ground under
// it. Cells dry everywhere are dropped at build and never drawn. Embedded in
// the terrain object; main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class IIndexBlock;
class IRenderView;
class IShader;
class IShaderProgram;
class IVertexBlock;
}

namespace orka::tes2::geom {

class PatchTerrain;
class IPatchSubShaderBuilder;

constexpr uint32_t c_waterGridFormat = 0x411;
constexpr uint32_t c_waterGridFormatAti = 0x2411;
constexpr uint32_t c_waterColourFormat = 0x40;

struct WaterCell {
  int32_t column = 0, row = 0;
  Mat4 transform;
  bool dry = false;
  int32_t coarse = 0;
  IVertexBlock* colourBlock = nullptr;  // counted
};

struct VisibleWaterCell {
  WaterCell* cell = nullptr;
  Mat4 transform;
};

class WaterGeometry {
 public:
  WaterGeometry();
  ~WaterGeometry();
  WaterGeometry(const WaterGeometry&) = delete;
  WaterGeometry& operator=(const WaterGeometry&) = delete;

  // Classifies the cells against the current terrain and makes the blocks; always true.
  bool build(PatchTerrain* owner, float waterLevel, float waveHeight);
  uint32_t cull(IRenderView* view);
  void draw(IRenderView* view);
  void rebuildColourBlocks();
  float getWaveHeight() const { return waveHeight; }
  void setLightDirection(const Vec3& direction);

  const std::vector<WaterCell>& getCells() const { return m_cells; }
  const std::vector<VisibleWaterCell>& getVisibleCells() const { return m_visible; }
  int32_t getCellsPerSide() const { return m_cellsPerSide; }
  IVertexBlock* getFineGridBlock() const { return m_fineGridBlock; }
  IIndexBlock* getFineIndexBlock() const { return m_fineIndexBlock; }
  IShader* getShader() const { return m_shader; }

  // The index list of a grid W vertices wide.
  static std::vector<uint16_t> gridIndexes(uint32_t width);
  // The colour-block counter of the process (the last number used).
  static int colourBlockCounter();

  float waterLevel = 0.0f;
  float waveHeight = 0.0f;
  uint32_t fineIndexCount = 0, coarseIndexCount = 0;
  Vec3 deepColor{0.3f, 0.3f, 0.3f};
  Vec3 shallowColor{1.0f, 1.0f, 1.0f};
  float waterAlphaDepth = 1.7f;
  int32_t waterShallowAlpha = 0;
  float waterColorDepth = 5.0f;
  bool useATIWin98Fix = false;

 private:
  void releaseBlocks();
  bool isDry(const WaterCell& cell);
  void buildColourBlock(WaterCell& cell);
  void fillGrids();
  void fillGrid(IVertexBlock* block, uint32_t width, uint32_t spacing);
  IPatchSubShaderBuilder* builder();

  PatchTerrain* m_owner = nullptr;  // counted
  int32_t m_cellsPerSide = 0;
  std::vector<WaterCell> m_cells;
  std::vector<VisibleWaterCell> m_visible;
  IShader* m_shader = nullptr;  // counted
  IIndexBlock* m_fineIndexBlock = nullptr;
  IIndexBlock* m_coarseIndexBlock = nullptr;
  IVertexBlock* m_fineGridBlock = nullptr;
  IVertexBlock* m_coarseGridBlock = nullptr;
  IShaderProgram* m_vertexDeclaration = nullptr;
  bool m_gridsFilled = false;
};

}  // namespace orka::tes2::geom
