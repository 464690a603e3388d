// Drawing the patch terrain: the patches in reach of a view, their detail
// levels, stitching and cache slots, batched by texture tile.
#include <algorithm>
#include <cmath>

#include "engine/rend/AppServices.h"
#include "engine/rend/Frustum.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/ShadowTextures.h"
#include "engine/terrain/DeviceValues.h"
#include "engine/terrain/PatchCellGeometry.h"
#include "engine/terrain/PatchTerrain.h"
#include "engine/terrain/PatchTerrainGeometry.h"
#include "engine/terrain/WaterGeometry.h"

namespace orka::tes2::geom {

namespace {

// The renderer's lod hint, read by the streaming textures a cell binds: 0 .. 1 while a cell draws, -1 after.
void setTextureLodHint(float hint) {
  if (gRenderer) gRenderer->setCurrentLodFactor(hint);
}

float clampedTan(float angle) { return std::tan(std::clamp(angle, -1000.0f, 1000.0f)); }

// floor(v * inverseSpacing) >> 4, kept inside int range.
int32_t patchNumber(float v, float inverseSpacing) {
  double samples = std::floor(double(v) * double(inverseSpacing));
  if (!(samples > -1073741824.0)) samples = -1073741824.0;
  if (!(samples < 1073741824.0)) samples = 1073741824.0;
  return int32_t(samples) >> 4;
}

// Stage 1 adds the detail texture, repeating, on the second coordinate set.
void setDetailStage(ITexture* detail) {
  rend::setTextureStageColorOp(1, c_opAddSigned, c_argTexture, c_argCurrent);
  RenderStateCache::setTextureCoordIndex(1, 1);
  RenderStateCache::setTextureAddressModes(1, c_addressWrap, c_addressWrap, c_addressClamp);
  RenderStateCache::setTexture(1, detail);
}

bool sphereInFrustum(const Frustum& frustum, const Vec3& centre, float radius) {
  for (int i = 0; i < Frustum::PlaneCount; ++i)
    if (frustum.worldPlane(i).distance(centre) > radius) return false;
  return true;
}

}  // namespace

PatchTerrainGeometry::ViewRange PatchTerrainGeometry::viewRange(IRenderView* view) {
  ViewRange range;
  range.camera = view->getCameraMatrix().row(3);
  range.fov = view->getFov();
  const float A = clampedTan(range.fov * 0.5f), B = clampedTan(range.fov * view->getAspect() * 0.5f);
  // The distance from the eye to a corner of the far plane.
  range.reach = view->getFar() * std::sqrt(A * A + B * B + 1.0f);
  range.lodDistanceSquared = m_owner->lodDistance * m_owner->lodDistance;
  return range;
}

float PatchTerrainGeometry::fadeFor(const Vec3& eye, const PatchRecord& record) {
  const float factor = m_textureLodFactor * m_textureLodFactor;
  float fade = ((eye - record.centre).lengthSquared() - record.radius * record.radius) / factor;
  return std::clamp(fade, 0.0f, 1.0f);
}

void PatchTerrainGeometry::gatherCells(IRenderView* view, const ViewRange& range, float reach, const Vec3& around,
                                       bool nearTest, float nearRadius, TerrainCells* out, int32_t forcedLevel) {
  const float W = m_water->waterLevel;
  const Frustum& frustum = view->getFrustum();
  const int32_t x0 = patchNumber(around.x - reach, m_inverseSpacing), x1 = patchNumber(around.x + reach, m_inverseSpacing);
  const int32_t z0 = patchNumber(around.z - reach, m_inverseSpacing), z1 = patchNumber(around.z + reach, m_inverseSpacing);
  const float patchWorld = 16.0f * m_sampleSpacing;
  for (int32_t z = z0; z <= z1; ++z) {
    for (int32_t x = x0; x <= x1; ++x) {
      const int32_t wx = x & m_patchMask, wz = z & m_patchMask;
      PatchRecord& p = patch(wx, wz);
      if (W != 0.0f && p.maxY <= W - 10.0f) continue;
      const Vec3 offset(float(x - wx) * patchWorld, 0.0f, float(z - wz) * patchWorld);
      const Vec3 centre = p.centre + offset;
      if (!sphereInFrustum(frustum, centre, p.radius)) continue;
      if (nearTest && !(std::sqrt((around - centre).lengthSquared()) < p.radius + nearRadius + std::sqrt(offset.lengthSquared()))) continue;
      int32_t level = forcedLevel;
      if (level < 0) {
        float l = (centre - range.camera).lengthSquared() * range.fov / range.lodDistanceSquared * 3.0f;
        level = l >= 3.0f || !(l >= 0.0f) ? (l >= 3.0f ? 3 : 0) : int32_t(l);
      }
      CellSlot* slot = m_caches[level]->acquire(&p, x, z, level);
      if (out) {
        out->slots.push_back(slot);
        continue;
      }
      TerrainTile& t = tile(wx >> m_patchesPerTileShift, wz >> m_patchesPerTileShift);
      if (!t.queued) {
        t.queued = true;
        t.drawList = nullptr;
        t.nextQueued = m_queuedTiles;
        m_queuedTiles = &t;
      }
      slot->nextInTile = t.drawList;
      t.drawList = slot;
    }
  }
}

void PatchTerrainGeometry::stitchAndFill() {
  const uint32_t F = m_caches[0]->getFrame();
  PatchCellCache::FillArguments a;
  a.patchMask = m_patchMask;
  a.inverseSamplesPerTile = m_inverseSamplesPerTile;
  a.detailScale = m_owner->detailTexScale;
  for (TerrainTile* t = m_queuedTiles; t; t = t->nextQueued) {
    a.tileOriginX = t->originX;
    a.tileOriginZ = t->originZ;
    for (CellSlot* d = t->drawList; d; d = d->nextInTile) {
      uint16_t bits = 0;
      PatchRecord& px = patch((d->x + 1) & m_patchMask, d->z & m_patchMask);
      if (CellSlot* i = px.slots[px.currentLevel]; i && i->lastUsed == F)
        bits |= d->level < i->level ? 1 : (i->level < d->level ? 4 : 0);
      PatchRecord& pz = patch(d->x & m_patchMask, (d->z + 1) & m_patchMask);
      if (CellSlot* i = pz.slots[pz.currentLevel]; i && i->lastUsed == F)
        bits |= d->level < i->level ? 2 : (i->level < d->level ? 8 : 0);
      const uint16_t code = uint16_t(bits | ((1 << d->level) << 8));
      const PatchCellGeometry* g = cellGeometry(code);
      d->code = code;
      if (!g) continue;
      // A neighbour that changed level changes the code: the slot is refilled.
      if (d->geometry != g) d->geometry = nullptr;
      PatchCellCache::fill(d, g, *this, a);
    }
  }
}

void PatchTerrainGeometry::setTerrainPassStates() {
  if (!m_owner->cullBackFaces) RenderStateCache::setCullMode(c_cullNone);
  RenderStateCache::setTextureFactor(Color32{0xFFFFFFFFu});
  rend::setTextureStageAlphaOp(0, c_opSelectArg1, c_argTextureFactor, c_argCurrent);
  rend::setTextureStageAlphaOp(1, c_opSelectArg1, c_argTextureFactor, c_argCurrent);
  RenderStateCache::setBlendFactors(c_blendSourceAlpha, c_blendInverseSourceAlpha);
  RenderStateCache::setAlphaBlendEnable(false);
  RenderStateCache::setAlphaTestEnable(false);
  rend::setTextureStageColorOp(0, c_opSelectArg1, c_argTexture, c_argDiffuse);
  RenderStateCache::setLightingEnable(false);
  RenderStateCache::setTextureAddressModes(0, c_addressClamp, c_addressClamp, c_addressClamp);
  if (m_detailTexture) {
    setDetailStage(m_detailTexture);
    rend::setTextureStageColorOp(2, c_opDisable, c_argTexture, c_argCurrent);
    rend::setTextureStageAlphaOp(2, c_opDisable, c_argTexture, c_argCurrent);
  } else {
    rend::setTextureStageColorOp(1, c_opDisable, c_argTexture, c_argCurrent);
    rend::setTextureStageAlphaOp(1, c_opDisable, c_argTexture, c_argCurrent);
  }
}

void PatchTerrainGeometry::render(IRenderView* view, bool geometryOnly) {
  if (!view || m_patches.empty()) return;
  for (auto& c : m_caches) c->advanceFrame();
  const ViewRange range = viewRange(view);
  gatherCells(view, range, range.reach, range.camera, false, 0.0f, nullptr, -1);
  stitchAndFill();

  RenderStateCache::pushStates();
  RenderStateCache::setWorldMatrix(m_sampleToWorld);
  if (!geometryOnly) setTerrainPassStates();
  RenderStateCache::setMipmapBias(1, -1.5f);
  for (TerrainTile* t = m_queuedTiles; t;) {
    TerrainTile* next = t->nextQueued;
    t->queued = false;
    t->nextQueued = nullptr;
    if (!geometryOnly) RenderStateCache::setTexture(0, t->texture ? t->texture : m_defaultTexture);
    for (CellSlot* e = t->drawList; e; e = e->nextInTile) {
      setTextureLodHint(e->level == 0 ? 0.0f : fadeFor(range.camera, *e->patch));
      PatchCellCache::draw(e);
    }
    t = next;
  }
  m_queuedTiles = nullptr;
  setTextureLodHint(-1.0f);
  m_waterDrawn = false;
  RenderStateCache::popStates();
}

void PatchTerrainGeometry::collectVisibleTiles(IRenderView* view, bool, std::vector<TerrainTile*>& out) {
  if (!view || m_patches.empty()) return;
  const ViewRange range = viewRange(view);
  gatherCells(view, range, range.reach, range.camera, false, 0.0f, nullptr, -1);
  for (TerrainTile* t = m_queuedTiles; t;) {
    TerrainTile* next = t->nextQueued;
    t->queued = false;
    t->nextQueued = nullptr;
    out.push_back(t);
    t = next;
  }
  m_queuedTiles = nullptr;
}

void PatchTerrainGeometry::collectCellsNear(IRenderView* view, TerrainCellRequest* request) {
  if (!view || !request || m_patches.empty()) return;
  const ViewRange range = viewRange(view);
  const float reach = request->radius * std::sqrt(2.0f);
  gatherCells(view, range, reach, request->sourcePosition, true, reach, &request->cells, -1);
}

void PatchTerrainGeometry::drawCollectedCells(TerrainCells* cells, ITerrainProjector* projector, bool) {
  if (!cells || !projector) return;
  RenderStateCache::pushStates();
  RenderStateCache::setWorldMatrix(m_sampleToWorld);
  for (CellSlot* slot : cells->slots) {
    if (!slot->patch) continue;
    bool inside = true;
    for (int i = 0; i < 6 && inside; ++i) {
      Vec3 n;
      float d = 0.0f;
      projector->getClipPlane(i, n, d);
      inside = dot(n, slot->patch->centre) + d <= slot->patch->radius;
    }
    if (!inside) continue;
    setTextureLodHint(slot->level == 0 ? 0.0f : fadeFor(projector->getPosition(), *slot->patch));
    PatchCellCache::draw(slot);
  }
  setTextureLodHint(-1.0f);
  RenderStateCache::popStates();
}

void PatchTerrainGeometry::renderAtLevel(IRenderView* view, bool, int32_t level) {
  if (!view || m_patches.empty()) return;
  level = std::clamp(level, 0, 3);
  for (auto& c : m_caches) c->advanceFrame();
  const ViewRange range = viewRange(view);
  // The requested level's cache: its blocks fit that level's cells.
  gatherCells(view, range, range.reach, range.camera, false, 0.0f, nullptr, level);
  const PatchCellGeometry* g = cellGeometry(uint16_t((1 << level) << 8));
  PatchCellCache::FillArguments a;
  a.patchMask = m_patchMask;
  a.inverseSamplesPerTile = m_inverseSamplesPerTile;
  a.detailScale = m_owner->detailTexScale;
  for (TerrainTile* t = m_queuedTiles; t;) {
    TerrainTile* next = t->nextQueued;
    t->queued = false;
    t->nextQueued = nullptr;
    a.tileOriginX = t->originX;
    a.tileOriginZ = t->originZ;
    RenderStateCache::pushStates();
    RenderStateCache::setWorldMatrix(m_sampleToWorld);
    RenderStateCache::setLightingEnable(false);
    RenderStateCache::setTextureAddressModes(0, c_addressClamp, c_addressClamp, c_addressClamp);
    if (m_detailTexture) {
      setDetailStage(m_detailTexture);
      RenderStateCache::setTextureFilter(1, 2, 2, gameDisplay().getMipFilter());
    }
    RenderStateCache::setTexture(0, t->texture ? t->texture : m_defaultTexture);
    for (CellSlot* e = t->drawList; e; e = e->nextInTile) {
      if (e->geometry != g) e->geometry = nullptr;
      e->code = g->getCode();
      PatchCellCache::fill(e, g, *this, a);
      PatchCellCache::draw(e);
    }
    RenderStateCache::popStates();
    t = next;
  }
  m_queuedTiles = nullptr;
}

void PatchTerrainGeometry::collectShadowPatches(IRenderView*, ShadowTextureEntry& entry) {
  entry.patches.clear();
  if (!entry.caster || m_patches.empty()) return;
  // The light is steep (its vertical part at least 0.8): the shadow falls
  // within twice the caster's radius of its foot.
  const Vec3 centre = entry.caster->getPosition();
  const float reach = 2.0f * entry.radius;
  const int32_t x0 = patchNumber(centre.x - reach, m_inverseSpacing), x1 = patchNumber(centre.x + reach, m_inverseSpacing);
  const int32_t z0 = patchNumber(centre.z - reach, m_inverseSpacing), z1 = patchNumber(centre.z + reach, m_inverseSpacing);
  for (int32_t z = z0; z <= z1; ++z)
    for (int32_t x = x0; x <= x1; ++x)
      entry.patches.push_back(uint32_t((z & m_patchMask) << 16 | (x & m_patchMask)));
}

void PatchTerrainGeometry::drawShadowPatches(const std::vector<uint32_t>& patches, IRenderView*, int) {
  if (m_patches.empty()) return;
  RenderStateCache::pushStates();
  RenderStateCache::setWorldMatrix(m_sampleToWorld);
  for (uint32_t number : patches) {
    const int32_t x = int32_t(number & 0xFFFF), z = int32_t(number >> 16);
    if (x > m_patchMask || z > m_patchMask) continue;
    PatchRecord& p = patch(x, z);
    const int32_t level = std::clamp(p.currentLevel, 0, 3);
    // Only the cells the terrain drew this frame: off-screen ground takes no shadow.
    const CellSlot* slot = p.slots[level];
    if (!slot || slot->patch != &p || slot->lastUsed != m_caches[level]->getFrame() || !slot->geometry) continue;
    PatchCellCache::draw(slot);
  }
  RenderStateCache::popStates();
}

void PatchTerrainGeometry::renderWater(IRenderView* view, bool geometryOnly) {
  if (geometryOnly || !view || m_water->waterLevel == 0.0f) {
    m_waterDrawn = false;
    return;
  }
  const float far = view->getFar();
  if (far < 200.0f) view->setFar(200.0f);
  m_water->cull(view);
  m_waterDrawn = true;
  RenderStateCache::pushStates();
  m_water->draw(view);
  RenderStateCache::popStates();
  if (far < 200.0f) view->setFar(far);
}

}  // namespace orka::tes2::geom
