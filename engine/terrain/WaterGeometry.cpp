#include "engine/terrain/WaterGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/geom/GeomLog.h"
#include "engine/geom/ITerrain.h"
#include "engine/rend/Frustum.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend_dx8/PCDX8Renderer.h"
#include "engine/terrain/PatchSubShaderBuilder.h"
#include "engine/terrain/PatchTerrain.h"
#include "engine/terrain/PatchTerrainGeometry.h"
#include "platform/sys/OsVersion.h"

namespace orka::tes2::geom {

namespace {

int s_colourBlockCounter = 0;

constexpr uint32_t c_fineWidth = 17, c_coarseWidth = 9;

// The directory part of a path, with its last separator; "" without one.
std::string fileDirectory(const std::string& path) {
  size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

template <class Block>
void releaseBlock(Block*& block) {
  if (block) block->release();
  block = nullptr;
}

// The low 8 bits of trunc(value): colours are not clamped, and a value no
// integer holds gives 0 instead of an undefined conversion.
uint8_t lowByte(double value) {
  const double t = std::trunc(value);
  if (!std::isfinite(t)) return 0;
  return uint8_t(int64_t(std::fmod(t, 256.0)) & 0xFF);
}

bool lockVertices(IVertexBlock* block, uint32_t bytes, void** data) {
  for (int attempt = 0; attempt < c_lockAttempts; ++attempt)
    if (block->lock(data, 0, bytes) && *data) return true;
  return false;
}

}  // namespace

WaterGeometry::WaterGeometry() {
  m_visible.reserve(128);
  useATIWin98Fix = getAtiChipClass() != 0 && sys::isWindows98OrMe(sys::getOsVersion());
}

WaterGeometry::~WaterGeometry() {
  for (WaterCell& c : m_cells) releaseBlock(c.colourBlock);
  releaseBlocks();
  if (m_shader) m_shader->release();
  if (m_owner) m_owner->release();
}

int WaterGeometry::colourBlockCounter() { return s_colourBlockCounter; }

void WaterGeometry::releaseBlocks() {
  releaseBlock(m_vertexDeclaration);
  releaseBlock(m_fineGridBlock);
  releaseBlock(m_coarseGridBlock);
  releaseBlock(m_fineIndexBlock);
  releaseBlock(m_coarseIndexBlock);
}

std::vector<uint16_t> WaterGeometry::gridIndexes(uint32_t width) {
  std::vector<uint16_t> out;
  for (uint32_t r = 0; r + 1 < width; ++r) {
    for (uint32_t c = 0; c + 1 < width; ++c) {
      const uint16_t a = uint16_t(r * width + c), b = uint16_t(a + width);
      for (uint16_t i : {uint16_t(b + 1), uint16_t(a + 1), b, b, uint16_t(a + 1), a}) out.push_back(i);
    }
  }
  return out;
}

IPatchSubShaderBuilder* WaterGeometry::builder() { return m_owner ? m_owner->getBuilder() : nullptr; }

void WaterGeometry::setLightDirection(const Vec3& direction) {
  if (IPatchSubShaderBuilder* b = builder()) b->setLightDirection(direction);
}

bool WaterGeometry::isDry(const WaterCell& cell) {
  const Vec3 reference = cell.transform.row(3);
  for (int a = 0; a <= 16; ++a)
    for (int i = 0; i <= 16; ++i)
      if (!(gTerrain->getHeight(reference.x + 16.0f * float(i), reference.z + 16.0f * float(a)) > waterLevel))
        return false;
  return true;
}

bool WaterGeometry::build(PatchTerrain* owner, float level, float waves) {
  if (owner) owner->addRef();
  if (m_owner) m_owner->release();
  m_owner = owner;
  waterLevel = level;
  waveHeight = waves;
  for (WaterCell& c : m_cells) releaseBlock(c.colourBlock);
  m_cells.clear();
  const float cells = owner ? owner->worldSize * 0.00390625f : 0.0f;
  // Fewer than one cell: no water.
  m_cellsPerSide = cells >= 1.0f && cells < 65536.0f ? int32_t(cells) : 0;
  m_cells.resize(size_t(m_cellsPerSide) * size_t(m_cellsPerSide));
  for (int32_t r = 0; r < m_cellsPerSide; ++r) {
    for (int32_t c = 0; c < m_cellsPerSide; ++c) {
      WaterCell& cell = m_cells[size_t(r) * size_t(m_cellsPerSide) + size_t(c)];
      cell.coarse = 0;
      cell.column = c;
      cell.row = r;
      cell.transform.setIdentity();
      cell.transform.setRow(3, Vec3(float(c) * 256.0f + 128.0f, waterLevel, float(r) * 256.0f + 128.0f), 1.0f);
      cell.dry = gTerrain ? isDry(cell) : true;
      if (!cell.dry) buildColourBlock(cell);
    }
  }

  releaseBlocks();
  m_gridsFilled = false;
  if (!gRenderer) return true;
  const uint32_t format = useATIWin98Fix ? c_waterGridFormatAti : c_waterGridFormat;
  gRenderer->beginBlockCluster("WaterGeometry1", 0, 0, "");
  m_fineGridBlock = gRenderer->createVertexBlock(BUStatic, format, 289);
  m_fineIndexBlock = gRenderer->createIndexBlock(BUStatic, false, 1536);
  gRenderer->endBlockCluster();
  gRenderer->beginBlockCluster("LodWaterGeom", 0, 0, "");
  m_coarseGridBlock = gRenderer->createVertexBlock(BUStatic, format, 81);
  m_coarseIndexBlock = gRenderer->createIndexBlock(BUStatic, false, 384);
  gRenderer->endBlockCluster();
  if (!m_fineGridBlock) return true;

  m_vertexDeclaration = gRenderer->createVertexShader("", {format, c_waterColourFormat});
  if (!m_vertexDeclaration) ORKA_GEOM_ERROR << "could not create waterColor NULL vertexShader";
  auto writeIndexes = [](IIndexBlock* block, uint32_t width, uint32_t& count) {
    if (!block) return;
    std::vector<uint16_t> list = gridIndexes(width);
    void* data = nullptr;
    if (block->lock(&data, 0, 0) && data) {
      std::memcpy(data, list.data(), list.size() * 2);
      block->unlock();
    }
    count = uint32_t(list.size());
  };
  writeIndexes(m_fineIndexBlock, c_fineWidth, fineIndexCount);
  writeIndexes(m_coarseIndexBlock, c_coarseWidth, coarseIndexCount);
  if (m_shader) m_shader->release();
  m_shader = gShaderManager ? gShaderManager->getShader(fileDirectory(owner->file) + "WaterShader/WaterMurren")
                            : nullptr;
  return true;
}

void WaterGeometry::buildColourBlock(WaterCell& cell) {
  const uint32_t width = cell.coarse ? c_coarseWidth : c_fineWidth;
  const float step = cell.coarse ? 32.0f : 16.0f;
  const uint32_t count = width * width;
  char name[48];
  std::snprintf(name, sizeof name, "WaterColorBlock%d", ++s_colourBlockCounter);
  releaseBlock(cell.colourBlock);
  if (!gRenderer) return;
  gRenderer->beginBlockCluster(name, 0, 0, "");
  cell.colourBlock = gRenderer->createVertexBlock(BUStatic, c_waterColourFormat, count);
  gRenderer->endBlockCluster();
  if (!cell.colourBlock) return;
  void* data = nullptr;
  if (!lockVertices(cell.colourBlock, count * 4, &data)) {
    ORKA_GEOM_ERROR << "WaterGeometry: could not lock the colour block of cell " << cell.column << ", " << cell.row
                    << "; the cell is not drawn";
    releaseBlock(cell.colourBlock);
    return;
  }
  auto* out = static_cast<uint8_t*>(data);
  const Vec3 reference = cell.transform.row(3);
  auto byte = [](float v) { return lowByte(double(v) * 255.0); };
  for (uint32_t r = 0; r < width; ++r) {
    for (uint32_t c = 0; c < width; ++c) {
      const float h = gTerrain->getHeight(reference.x + float(c) * step, reference.z + float(r) * step);
      Vec3 colour = shallowColor;
      uint8_t alpha;
      if (h > waterLevel) {
        alpha = uint8_t(waterShallowAlpha);
      } else {
        const float depth = waterLevel - h;
        alpha = lowByte(std::fmin(depth / waterAlphaDepth * 255.0f, 255.0f));
        const float t = std::fmin(depth / waterColorDepth, 1.0f);
        colour = shallowColor + (deepColor - shallowColor) * t;
      }
      uint8_t* v = out + size_t(r * width + c) * 4;
      v[0] = byte(colour.z);
      v[1] = byte(colour.y);
      v[2] = byte(colour.x);
      v[3] = alpha;
    }
  }
  cell.colourBlock->unlock(false);
}

void WaterGeometry::rebuildColourBlocks() {
  for (WaterCell& cell : m_cells) {
    if (cell.dry) continue;
    releaseBlock(cell.colourBlock);
    buildColourBlock(cell);
  }
}

void WaterGeometry::fillGrid(IVertexBlock* block, uint32_t width, uint32_t spacing) {
  if (!block) return;
  // The layout the block was made with, whatever the flag says now.
  const bool ati = block->getFormat() == c_waterGridFormatAti;
  const uint32_t floats = ati ? 10 : 8;
  const float scale = float(spacing) / 16.0f;
  float tile1 = 1.0f, tileNormal = 1.0f;
  if (ati) {
    if (IPatchSubShaderBuilder* b = builder()) tile1 = b->getTileLayer1(), tileNormal = b->getTileNormalmap();
  }
  void* data = nullptr;
  if (!lockVertices(block, width * width * floats * 4, &data)) {
    ORKA_GEOM_ERROR << "WaterGeometry: could not lock a grid block; the water is not drawn";
    return;
  }
  auto* out = static_cast<float*>(data);
  for (uint32_t i = 0; i < width; ++i) {
    for (uint32_t j = 0; j < width; ++j) {
      float* v = out + size_t(i * width + j) * floats;
      const float u = float(j) * scale, w = float(i) * scale;
      v[0] = float(spacing * j), v[1] = 0.0f, v[2] = float(spacing * i);
      v[3] = 0.0f, v[4] = 1.0f, v[5] = 0.0f;
      if (ati) {
        v[6] = tile1 * u, v[7] = tile1 * w, v[8] = tileNormal * u, v[9] = tileNormal * w;
      } else {
        v[6] = u, v[7] = w;
      }
    }
  }
  block->unlock(false);
}

void WaterGeometry::fillGrids() {
  fillGrid(m_fineGridBlock, c_fineWidth, 16);
  fillGrid(m_coarseGridBlock, c_coarseWidth, 32);
  m_gridsFilled = true;
}

uint32_t WaterGeometry::cull(IRenderView* view) {
  m_visible.clear();
  if (waterAlphaDepth < 0.0f || m_cellsPerSide == 0 || !view) return 0;
  const float fov = view->getFov(), aspect = view->getAspect(), far = view->getFar();
  const Vec3 camera = view->getCameraMatrix().row(3);
  const float A = std::tan(std::clamp(fov * 0.5f, -1000.0f, 1000.0f));
  const float B = std::tan(std::clamp(aspect * fov * 0.5f, -1000.0f, 1000.0f));
  const float R = far * std::sqrt(A * A + B * B + 1.0f);
  const float radius = 2.0f * std::sqrt(waveHeight * waveHeight + 32768.0f);
  auto cellNumber = [](float v) {
    double n = std::floor(double(v) * 0.00390625);
    return int64_t(std::clamp(std::isfinite(n) ? n : 0.0, -1.0e9, 1.0e9));
  };
  const int64_t colMin = cellNumber(camera.x - R), colMax = cellNumber(camera.x + R);
  const int64_t rowMin = cellNumber(camera.z - R), rowMax = cellNumber(camera.z + R);
  const Frustum& frustum = view->getFrustum();
  const int64_t n = m_cellsPerSide;
  for (int64_t row = rowMin; row <= rowMax; ++row) {
    for (int64_t column = colMin; column <= colMax; ++column) {
      // True modulo: the grid repeats beyond the terrain square for any cell count.
      const int64_t r = ((row % n) + n) % n, c = ((column % n) + n) % n;
      WaterCell& cell = m_cells[size_t(r * n + c)];
      if (cell.dry) continue;
      const Vec3 P((float(column) + 0.5f) * 256.0f, waterLevel, (float(row) + 0.5f) * 256.0f);
      bool inside = true;
      for (int i = 0; i < Frustum::PlaneCount && inside; ++i) inside = frustum.worldPlane(i).distance(P) <= radius;
      if (!inside) continue;
      VisibleWaterCell visible;
      visible.cell = &cell;
      visible.transform.setIdentity();
      visible.transform.setRow(3, P, 1.0f);
      m_visible.push_back(visible);
    }
  }
  return 0;
}

void WaterGeometry::draw(IRenderView* view) {
  if (m_visible.empty() || !gRenderer || !m_fineGridBlock) return;
  IPatchSubShaderBuilder* b = builder();
  if (!b || !m_shader) return;
  if (!m_gridsFilled) fillGrids();
  b->beginPasses(view);
  RenderStateCache::setVertexShader(m_vertexDeclaration);
  const int passes = m_shader->getPassCount();
  int selected = -1;
  for (int p = 0; p < passes; ++p) {
    m_shader->beginPass(p);
    for (const VisibleWaterCell& entry : m_visible) {
      const WaterCell& cell = *entry.cell;
      if (!cell.colourBlock) continue;
      const uint32_t indexCount = cell.coarse ? coarseIndexCount : fineIndexCount;
      if (cell.coarse != selected) {
        selected = cell.coarse;
        gRenderer->setVertexBlock(cell.coarse ? m_coarseGridBlock : m_fineGridBlock, 0);
        gRenderer->setIndexBlock(cell.coarse ? m_coarseIndexBlock : m_fineIndexBlock, 0);
      }
      gRenderer->setVertexBlock(cell.colourBlock, 1);
      RenderStateCache::setWorldMatrix(entry.transform);
      gRenderer->drawIndexedPrimitive(4, 0, indexCount / 3);
    }
    m_shader->endPass(p);
  }
  RenderStateCache::setVertexShader(nullptr);
  b->endPasses();
}

}  // namespace orka::tes2::geom
