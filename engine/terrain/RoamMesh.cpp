#include "engine/terrain/RoamMesh.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/geom/IHeightMap.h"
#include "engine/rend/ITexture.h"
#include "engine/terrain/RoamWater.h"

namespace orka::tes2::geom {

namespace {

constexpr float c_morphRange = 0.001f;
constexpr float c_morphFactor = 1.0f / c_morphRange;
constexpr int32_t c_span = c_roamTileSpan;

// The non-negative remainder.
int32_t wrap(int32_t a, int32_t n) { return ((a % n) + n) % n; }

// trunc(v) as a whole number, values out of range kept at its ends (NaN at 0).
int64_t truncated(double v) {
  const double t = std::trunc(v);
  return t == t ? int64_t(std::clamp(t, -9.0e18, 9.0e18)) : 0;
}

// Tile-local corners of the two roots: A, P, Q.
constexpr int32_t c_rootA[6] = {0, 0, 0, c_span, c_span, 0};
constexpr int32_t c_rootB[6] = {c_span, c_span, c_span, 0, 0, c_span};

}  // namespace

void RoamParameters::update() {
  cellSize = worldSize / float(mapSize);
  invCellSize = 1.0f / cellSize;
  heightToGrid = heightScale / cellSize;
  radiusExtra = worldSize / float(c_roamTileSize) * 1.4142134f;
}

RoamMesh::RoamMesh() {
  m_batchVertices.resize(c_roamBatchVertices);
  m_batchIndexes.resize(c_roamBatchIndexes);
  m_gridCamera.setIdentity();
}

RoamMesh::~RoamMesh() { freeTiles(); }

void RoamMesh::refreshSamples() {
  // Asked anew each pass: the editor may load another map into the same object.
  m_samples = m_map ? m_map->getSamples() : nullptr;
  m_shift = m_map ? m_map->getLog2Size() : 0;
  if (m_shift < 0 || m_shift > 15) m_samples = nullptr, m_shift = 0;
  m_mask = (1 << m_shift) - 1;
}

int32_t RoamMesh::sample(int32_t x, int32_t z) const {
  if (m_samples) return m_samples[(size_t(z & m_mask) << m_shift) + size_t(x & m_mask)];
  return m_map ? m_map->getSample(x, z) : 0;
}

int32_t RoamMesh::tileIndexOf(int32_t column, int32_t row) const {
  return wrap(row, m_tilesPerSide) * m_tilesPerSide + wrap(column, m_tilesPerSide);
}

RoamTile& RoamMesh::tile(int32_t column, int32_t row) { return m_tiles[size_t(tileIndexOf(column, row))]; }

bool RoamMesh::allocate(IHeightMap* map, const RoamParameters& parameters, int32_t targetTriCount) {
  freeTiles();
  m_map = map;
  m_parameters = parameters;
  m_tilesPerSide = parameters.mapSize / c_span;
  m_poolSize = targetTriCount * 20;
  m_target = targetTriCount > 0 && targetTriCount < m_poolSize ? targetTriCount : m_poolSize;
  const size_t tiles = size_t(m_tilesPerSide) * size_t(m_tilesPerSide);
  try {
    m_nodes.resize(size_t(m_poolSize));
    m_tiles.resize(tiles);
    m_instances.resize(4 * tiles);
    m_grid.assign(9 * tiles, nullptr);
    m_visible.reserve(4 * tiles);
  } catch (const std::bad_alloc&) {
    freeTiles();
    return false;
  }
  m_freeNodes = m_poolSize;
  m_freeInstances = int32_t(m_instances.size());
  m_visible.clear();
  m_cameraColumn = m_cameraRow = 0;
  m_threshold = 0.06f;
  m_far = m_near = m_fovOverAspect = m_aspect = -1.0f;
  return true;
}

void RoamMesh::freeTiles() {
  for (RoamTile& t : m_tiles)
    if (t.texture) t.texture->release();
  m_tiles.clear();
  m_tiles.shrink_to_fit();
  m_nodes.clear();
  m_nodes.shrink_to_fit();
  m_instances.clear();
  m_instances.shrink_to_fit();
  m_grid.clear();
  m_grid.shrink_to_fit();
  m_visible.clear();
  m_freeNodes = 0;
  m_freeInstances = 0;
  m_tilesPerSide = 0;
}

bool RoamMesh::buildTiles(float waterLevel, float seaFloorLevel, TileTextureLoader loader, void* context) {
  refreshSamples();
  const int64_t water = truncated(waterLevel), floor = truncated(seaFloorLevel);
  const float heightScale = m_parameters.heightScale;
  for (int32_t i = 0; i < m_tilesPerSide; ++i) {
    for (int32_t j = 0; j < m_tilesPerSide; ++j) {
      RoamTile& t = tile(j, i);
      t.originX = c_span * j;
      t.originZ = c_span * i;
      t.status = RTDry;
      bool wet = false, aboveFloor = false;
      for (int32_t z = t.originZ; z < t.originZ + c_span; ++z)
        for (int32_t x = t.originX; x < t.originX + c_span; ++x) {
          const int64_t e = truncated(double(float(sample(x, z)) * heightScale));
          wet = wet || water >= e;
          aboveFloor = aboveFloor || e >= floor;
        }
      if (!aboveFloor) {
        t.status = RTEmpty;
        continue;
      }
      t.status = wet ? RTPartlyWet : RTDry;
      try {
        t.varianceA.assign(size_t(m_varianceLength), 0);
        t.varianceB.assign(size_t(m_varianceLength), 0);
      } catch (const std::bad_alloc&) {
        return false;
      }
      if (loader) t.texture = loader(context, j, i);
      computeVariances(t);
      t.loaded = true;
    }
  }
  return true;
}

uint32_t RoamMesh::varianceOf(std::vector<uint8_t>& out, int32_t ox, int32_t oz, int32_t ax, int32_t az, int32_t px,
                              int32_t pz, int32_t qx, int32_t qz, uint32_t k) {
  if (k >= uint32_t(m_varianceLength)) return 0;
  const int32_t mx = (px + qx) / 2, mz = (pz + qz) / 2;
  const int32_t average = (sample(ox + px, oz + pz) + sample(ox + qx, oz + qz)) / 2;
  uint32_t v = uint32_t(std::abs(sample(ox + mx, oz + mz) - average));
  v = std::max(v, varianceOf(out, ox, oz, mx, mz, ax, az, px, pz, 2 * k));
  v = std::max(v, varianceOf(out, ox, oz, mx, mz, qx, qz, ax, az, 2 * k + 1));
  out[k] = uint8_t(std::min<uint32_t>(v >> 8, 255));
  return v;
}

void RoamMesh::computeVariances(RoamTile& t) {
  if (t.varianceA.size() != size_t(m_varianceLength) || t.varianceB.size() != size_t(m_varianceLength)) return;
  refreshSamples();
  const int32_t* a = c_rootA;
  const int32_t* b = c_rootB;
  varianceOf(t.varianceA, t.originX, t.originZ, a[0], a[1], a[2], a[3], a[4], a[5], 1);
  varianceOf(t.varianceB, t.originX, t.originZ, b[0], b[1], b[2], b[3], b[4], b[5], 1);
}

void RoamMesh::resetFrustum() {
  const float cell = m_parameters.cellSize;
  m_frustum.setPerspective(m_fovOverAspect * m_aspect, m_aspect, m_near / cell, (m_near + m_far) / cell);
}

void RoamMesh::updateView(float fov, float aspect, float nearDistance, float farDistance) {
  bool changed = false;
  if (farDistance != m_far || nearDistance != m_near) {
    m_far = farDistance;
    m_near = nearDistance;
    const float cell = m_parameters.cellSize;
    const double r = std::trunc(double(farDistance + m_parameters.radiusExtra) / cell / c_roamTileSize) + 2.0;
    m_radius = r > double(m_tilesPerSide) || !(r == r) ? m_tilesPerSide : (r < 1.0 ? 1 : int32_t(r));
    if (m_radius == m_tilesPerSide) m_far = float(m_tilesPerSide * c_roamTileSize) * cell;
    changed = true;
  }
  const float quotient = aspect != 0.0f ? fov / aspect : fov;
  if (quotient != m_fovOverAspect || aspect != m_aspect) {
    m_fovOverAspect = quotient;
    m_aspect = aspect;
    changed = true;
  }
  if (changed) resetFrustum();
}

void RoamMesh::updateCamera(const Mat4& camera) {
  const Vec3 position = camera.row(3);
  const float inv = m_parameters.invCellSize;
  m_cameraX = position.x * inv;
  m_cameraZ = position.z * inv;
  // The tile span, not the vertex count: the window stays on the camera's tile
  // anywhere on the map, and the map repeats on the negative side too.
  const double column = std::floor(double(m_cameraX) / c_span), row = std::floor(double(m_cameraZ) / c_span);
  m_cameraColumn = int32_t(std::clamp(std::isfinite(column) ? column : 0.0, -1.0e8, 1.0e8));
  m_cameraRow = int32_t(std::clamp(std::isfinite(row) ? row : 0.0, -1.0e8, 1.0e8));
  m_gridCamera = camera;
  m_gridCamera.setRow(3, position * inv, 1.0f);
  m_cameraWorld = position;
}

RoamNode* RoamMesh::takeNode() {
  if (m_freeNodes <= 0) {
    m_exhausted = true;
    return nullptr;
  }
  RoamNode* node = &m_nodes[size_t(--m_freeNodes)];
  *node = RoamNode{};
  return node;
}

uint8_t RoamMesh::classify(int32_t ox, int32_t oz, const int32_t corners[6], float spread) const {
  uint32_t any = 0, all = 0x3F;
  for (int c = 0; c < 3; ++c) {
    const int32_t x = ox + corners[2 * c], z = oz + corners[2 * c + 1];
    const float y = float(sample(x, z)) * m_parameters.heightToGrid;
    for (float s : {-spread, spread}) {
      const Vec3 p(float(x), y + s, float(z));
      uint32_t code = 0;
      for (int n = 0; n < Frustum::PlaneCount; ++n)
        if (m_frustum.worldPlane(n).distance(p) > 0.0f) code |= 1u << n;
      any |= code;
      all &= code;
    }
  }
  if (any == 0) return 3;
  return all != 0 ? 0 : 1;
}

RoamTileInstance* RoamMesh::gridAt(int32_t column, int32_t row) {
  const int32_t side = 3 * m_tilesPerSide;
  return m_grid[size_t(wrap(row + m_tilesPerSide, side)) * size_t(side) +
                size_t(wrap(column + m_tilesPerSide, side))];
}

void RoamMesh::tessellate(RoamWater* water) {
  if (m_nodes.empty() || m_tilesPerSide == 0) return;
  refreshSamples();
  m_frustum.transform(m_gridCamera);
  m_freeNodes = m_poolSize;
  m_exhausted = false;
  m_freeInstances = int32_t(m_instances.size());
  std::fill(m_grid.begin(), m_grid.end(), nullptr);
  m_visible.clear();
  if (water) water->beginFrame();

  const int32_t side = 3 * m_tilesPerSide;
  const float cell = m_parameters.cellSize;
  for (int32_t i = m_cameraRow - m_radius; i < m_cameraRow + m_radius; ++i) {
    for (int32_t j = m_cameraColumn - m_radius; j < m_cameraColumn + m_radius; ++j) {
      RoamTileInstance* inst = m_freeInstances > 0 ? &m_instances[size_t(--m_freeInstances)] : nullptr;
      RoamTile& record = tile(j, i);
      bool visible = false;
      if (inst && record.status != RTEmpty && record.loaded && m_freeNodes >= 2) {
        RoamNode* a = takeNode();
        RoamNode* b = takeNode();
        a->base = b;
        b->base = a;
        *inst = RoamTileInstance{};
        inst->rootA = a;
        inst->rootB = b;
        inst->varianceA = record.varianceA.data();
        inst->varianceB = record.varianceB.data();
        inst->texture = record.texture;
        inst->status = record.status;
        inst->column = j;
        inst->row = i;
        inst->originX = c_span * j;
        inst->originZ = c_span * i;
        a->cull = classify(inst->originX, inst->originZ, c_rootA, float(inst->varianceA[1]));
        b->cull = classify(inst->originX, inst->originZ, c_rootB, float(inst->varianceB[1]));
        visible = a->cull != 0 || b->cull != 0;
      }
      if (visible) {
        const float dx = std::max({float(inst->originX) - m_cameraX, 0.0f, m_cameraX - float(inst->originX + c_span)});
        const float dz = std::max({float(inst->originZ) - m_cameraZ, 0.0f, m_cameraZ - float(inst->originZ + c_span)});
        inst->distance = std::sqrt(dx * dx + dz * dz) * cell;
        m_visible.push_back(inst);
        m_grid[size_t(wrap(i + m_tilesPerSide, side)) * size_t(side) + size_t(wrap(j + m_tilesPerSide, side))] = inst;
        if (water && record.status == RTPartlyWet) water->addTile(j, i);
      } else {
        if (water && water->isTileVisible(j, i, m_frustum)) water->addTile(j, i);
        if (inst) ++m_freeInstances;
      }
    }
  }

  for (RoamTileInstance* t : m_visible) {
    RoamTileInstance* n;
    t->rootA->left = (n = gridAt(t->column - 1, t->row)) ? n->rootB : nullptr;
    t->rootB->left = (n = gridAt(t->column + 1, t->row)) ? n->rootA : nullptr;
    t->rootA->right = (n = gridAt(t->column, t->row - 1)) ? n->rootB : nullptr;
    t->rootB->right = (n = gridAt(t->column, t->row + 1)) ? n->rootA : nullptr;
  }

  for (RoamTileInstance* t : m_visible) {
    if (m_exhausted) break;
    const int32_t* a = c_rootA;
    const int32_t* b = c_rootB;
    process(*t, t->rootA, t->varianceA, 1, a[0], a[1], a[2], a[3], a[4], a[5]);
    process(*t, t->rootB, t->varianceB, 1, b[0], b[1], b[2], b[3], b[4], b[5]);
  }

  const int32_t used = (m_poolSize - m_freeNodes) / 2;
  m_threshold = std::max(m_minThreshold, (m_threshold + m_threshold * float(used) / float(m_target)) / 2.0f);
}

void RoamMesh::process(RoamTileInstance& t, RoamNode* node, const uint8_t* variance, uint32_t k, int32_t ax,
                       int32_t az, int32_t px, int32_t pz, int32_t qx, int32_t qz) {
  if (m_exhausted) return;
  const int32_t mx = (px + qx) / 2, mz = (pz + qz) / 2;
  const float dx = float(t.originX + mx) - m_cameraX, dz = float(t.originZ + mz) - m_cameraZ;
  const float e = float(variance[k]) + m_varianceBias;
  const float error = e * e / (dx * dx + dz * dz);
  const float d = error - m_threshold;
  node->morph = d < 0.0f ? 0.0f : (d <= c_morphRange ? d * c_morphFactor : 1.0f);
  if (!node->first && node->cull != 0 && error >= m_threshold) split(node);
  if (!node->first) return;
  if (node->cull != 1 || k > 512) {
    node->first->cull = node->second->cull = node->cull;
  } else {
    const int32_t first[6] = {mx, mz, ax, az, px, pz};
    const int32_t second[6] = {mx, mz, qx, qz, ax, az};
    node->first->cull = classify(t.originX, t.originZ, first, float(variance[2 * k]));
    node->second->cull = classify(t.originX, t.originZ, second, float(variance[2 * k + 1]));
  }
  if (k >= uint32_t(m_varianceLength / 2)) return;
  process(t, node->first, variance, 2 * k, mx, mz, ax, az, px, pz);
  process(t, node->second, variance, 2 * k + 1, mx, mz, qx, qz, ax, az);
}

bool RoamMesh::makeChildren(RoamNode* node) {
  RoamNode* first = takeNode();
  RoamNode* second = takeNode();
  for (RoamNode* c : {first, second}) {
    c->cull = 1;
    c->morph = 1.0f;
  }
  first->base = node->left;
  second->base = node->right;
  first->left = second;
  second->right = first;
  node->first = first;
  node->second = second;
  // The outer neighbours now border a child instead.
  if (RoamNode* l = node->left) {
    if (l->base == node) l->base = first;
    else if (l->left == node) l->left = first;
    else if (l->right == node) l->right = first;
  }
  if (RoamNode* r = node->right) {
    if (r->base == node) r->base = second;
    else if (r->right == node) r->right = second;
    else if (r->left == node) r->left = second;
  }
  return true;
}

bool RoamMesh::split(RoamNode* node) {
  if (node->first) return true;
  if (node->base && node->base->base != node && !split(node->base)) return false;
  RoamNode* base = node->base;
  // A diamond is split whole or not at all.
  if (m_freeNodes < (base ? 4 : 2)) {
    m_exhausted = true;
    return false;
  }
  makeChildren(node);
  if (base) {
    makeChildren(base);
    node->first->right = base->second;
    base->second->left = node->first;
    node->second->left = base->first;
    base->first->right = node->second;
  } else {
    node->second->left = nullptr;
    node->first->right = nullptr;
  }
  return true;
}

// A vertex of the walk: its grid position and height and, once written to
// the current batch, its index there.
struct RoamMesh::Corner {
  int32_t x = 0, z = 0;
  float y = 0.0f;
  uint32_t generation = 0;
  uint16_t index = 0;
};

struct RoamMesh::EmitState {
  const RoamTileInstance* tile = nullptr;
  RoamTexturing texturing;
  IRoamBatchSink* sink = nullptr;
  uint32_t generation = 1;
  uint32_t vertexCount = 0, indexCount = 0;
  bool stopped = false;
};

bool RoamMesh::flush(EmitState& s) {
  bool go = true;
  if (s.indexCount > 0) go = s.sink->batch(m_batchVertices.data(), s.vertexCount, m_batchIndexes.data(), s.indexCount);
  ++s.generation;
  s.vertexCount = s.indexCount = 0;
  if (!go) s.stopped = true;
  return go;
}

bool RoamMesh::put(EmitState& s, Corner* c) {
  if (c->generation == s.generation) return true;
  const RoamTexturing& t = s.texturing;
  RoamVertex& v = m_batchVertices[s.vertexCount];
  v.x = float(s.tile->originX + c->x);
  v.y = c->y;
  v.z = float(s.tile->originZ + c->z);
  v.diffuse = 0xFFFFFFFFu;
  v.u0 = float(c->x) * t.texScale + t.texOffset;
  v.v0 = float(c->z) * t.texScale + t.texOffset;
  v.u1 = float(c->x) * t.detailTexScale;
  v.v1 = float(c->z) * t.detailTexScale;
  c->index = uint16_t(s.vertexCount++);
  c->generation = s.generation;
  return true;
}

bool RoamMesh::triangle(EmitState& s, const RoamNode* node, Corner* a, Corner* p, Corner* q) {
  // A batch that could not take three more vertices goes out first; the
  // corners are written again into the next one.
  if ((s.vertexCount + 3 > c_roamBatchVertices || s.indexCount + 3 > c_roamBatchIndexes) && !flush(s)) return false;
  put(s, a);
  put(s, p);
  put(s, q);
  const_cast<RoamNode*>(node)->firstIndex = s.indexCount;
  m_batchIndexes[s.indexCount++] = a->index;
  m_batchIndexes[s.indexCount++] = p->index;
  m_batchIndexes[s.indexCount++] = q->index;
  return true;
}

void RoamMesh::walk(EmitState& s, const RoamNode* node, Corner* a, Corner* p, Corner* q) {
  if (s.stopped || !node || node->cull == 0) return;
  if (!node->first) {
    triangle(s, node, a, p, q);
    return;
  }
  const int32_t ox = s.tile->originX, oz = s.tile->originZ;
  Corner m;
  m.x = (p->x + q->x) / 2;
  m.z = (p->z + q->z) / 2;
  const int32_t average = (sample(ox + p->x, oz + p->z) + sample(ox + q->x, oz + q->z)) / 2;
  float morph = node->morph;
  // Both halves of a diamond give their shared midpoint one height.
  if (node->base && node->base->base == node) morph = (morph + node->base->morph) * 0.5f;
  m.y = float(average) + float(sample(ox + m.x, oz + m.z) - average) * morph;
  walk(s, node->first, &m, a, p);
  walk(s, node->second, &m, q, a);
}

void RoamMesh::emit(const RoamTileInstance& instance, bool rootB, const RoamTexturing& texturing,
                    IRoamBatchSink& sink) {
  const RoamNode* root = rootB ? instance.rootB : instance.rootA;
  if (!root) return;
  refreshSamples();
  EmitState s;
  s.tile = &instance;
  s.texturing = texturing;
  s.sink = &sink;
  const int32_t* c = rootB ? c_rootB : c_rootA;
  Corner corners[3];
  for (int i = 0; i < 3; ++i) {
    corners[i].x = c[2 * i];
    corners[i].z = c[2 * i + 1];
    corners[i].y = float(sample(instance.originX + corners[i].x, instance.originZ + corners[i].z));
    put(s, &corners[i]);
  }
  walk(s, root, &corners[0], &corners[1], &corners[2]);
  if (!s.stopped) flush(s);
}

}  // namespace orka::tes2::geom
