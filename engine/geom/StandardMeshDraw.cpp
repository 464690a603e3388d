// Drawing a standard mesh geometry: lod choice, the two material passes, the
// shadow and visibility contexts and the collision debug view.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/geom/GeomLog.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/StandardMeshGeometry.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RenderStateCache.h"

namespace orka::tes2::geom {

bool g_objectBlend = false;
bool g_objectOpaque = true;
bool g_brightnessBelow255 = false;
bool g_environmentMapsOff = false;
int32_t g_drawPhase = 0;

namespace {

uint8_t clampByte(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f)); }

}  // namespace

void StandardMeshGeometry::drawMaterial(const StandardMeshMaterial& material, bool withPasses) {
  gRenderer->setVertexBlock(material.vertexBlock, 0);
  gRenderer->setIndexBlock(material.indexBlock, 0);
  if (!withPasses || !material.subShader) {
    gRenderer->drawIndexedPrimitive(material.primitiveType, 0, 0);
    return;
  }
  const int passes = material.subShader->getPassCount();
  for (int pass = 0; pass < passes; ++pass) {
    material.subShader->beginPass(pass);
    gRenderer->drawIndexedPrimitive(material.primitiveType, 0, 0);
    material.subShader->endPass(pass);
  }
}

void StandardMeshGeometry::render(IRenderView* view, IRenderContext* context) {
  if (context && context->getContextType() == c_shadowContext) {
    drawShadow();
    return;
  }
  if (IStandardMeshRenderer* renderer = standardMeshRenderer()) renderer->queueGeometry(this, view, context);
}

int StandardMeshGeometry::draw(IRenderView* view, IRenderContext* context) {
  if (!gRenderer) return 0;
  if (!context) return drawFull(view);
  const uint32_t type = context->getContextType();
  if (type == c_shadowContext) {
    drawShadow();
  } else if (type == c_visibilityContext) {
    drawVisibility();
  } else {
    ORKA_GEOM_ERROR << type << " Context not implemented";
  }
  return 0;
}

void StandardMeshGeometry::drawShadow() {
  if (!gRenderer || m_template->getVersion() <= 8) return;
  if (!m_template->getHasDynamicShadow() && !m_template->isAnimated()) return;
  const auto& shadows = m_template->getShadowLods();
  if (shadows.empty()) return;
  RenderStateCache::setWorldMatrix(worldMatrix());
  for (const auto& material : shadows.back()) drawMaterial(*material, false);
}

void StandardMeshGeometry::drawVisibility() {
  const auto& lods = m_template->getLods();
  if (lods.empty()) return;
  RenderStateCache::setWorldMatrix(worldMatrix());
  for (const auto& material : lods[0])
    if (!(material->flags & c_fadeInMaterial)) drawMaterial(*material, true);
}

int StandardMeshGeometry::drawFull(IRenderView* view) {
  if (g_drawCollisionLods >= 0 && !m_template->getCollisionMeshes().empty()) {
    drawCollisionView();
    return 0;
  }
  const auto& lods = m_template->getLods();
  if (lods.empty()) return 0;
  const int last = int(lods.size()) - 1;
  float m = 0.0f;
  int lod = 0;
  if (forcedLod() != -1) {
    lod = std::min(forcedLod(), last);
  } else if (!hasOwnFieldOfView() && view) {
    const Vec3 offset = m_transform->row(3) - view->getCameraMatrix().row(3);
    m = offset.lengthSquared() / m_maxScale - m_radius * m_radius;
    // The view keeps no distance factor of its own. (The renderer's current lod
    // factor is the texture lod hint, not a distance scale.)
    const float k = 1.0f;
    const float percent = gRenderer->getGlobalLodPercent();
    const bool radiusRule = !m_template->isAnimated() && gRenderer->getGlobalLodRadius() > m_radius;
    float s = 1.0f;
    if (radiusRule) s = m_radius / (gRenderer->getGlobalLodRadiusScaleFactor() * m_template->getCullFactor());
    for (int i = last; i >= 0; --i) {
      const float d = m_template->getLodDistance(i);
      if (percent * d * d * s * k < m) {
        lod = i;
        break;
      }
    }
    if (radiusRule && lod == last) {
      const float d = m_template->getLodDistance(lod);
      if (percent * (d * d + 2500.0f) * s * k < m) {
        m_lastLod = -1;
        return -1;
      }
    }
  }
  if (m_template->hasObjectLightmap()) lod = 0;
  m_lastLod = lod;
  // The streaming textures this object binds keep fewer mip levels the farther it is.
  gRenderer->setCurrentLodFactor(std::min(m * 0.000004f, 1.0f));

  if (hasOwnFieldOfView()) RenderStateCache::setProjectionMatrix(m_ownProjection);
  RenderStateCache::setWorldMatrix(worldMatrix());
  IStandardMeshSubShaderBuilder* builder = m_template->getSubShaderBuilder();
  if (builder) {
    builder->setTransparentBlend(true);
    builder->setLightmap(m_template->getLightmapTexture() ? m_template->getLightmapTexture() : m_lightmap);
  }
  g_objectBlend = m_alpha != 255;
  g_brightnessBelow255 = m_brightness < 255.0f;

  const Vec3 terrainAmbient = gTerrain ? gTerrain->getShadowAmbient() : Vec3(0, 0, 0);
  const Vec3& ambient = m_template->getShadowAmbient();
  const Color32 objectColour = Color32::fromBytes(clampByte(ambient.x + terrainAmbient.x + m_brightness),
                                                  clampByte(ambient.y + terrainAmbient.y + m_brightness),
                                                  clampByte(ambient.z + terrainAmbient.z + m_brightness), m_alpha);
  const float fade = m_template->getTextureFadeMaxDist();
  const float alphaLod = m_template->getAlphaLodDistance();
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && g_drawPhase == 0) break;
    for (const auto& material : lods[size_t(lod)]) {
      IShader* shader = material->subShader;
      if (!shader) continue;
      const bool fadeIn = (material->flags & c_fadeInMaterial) != 0;
      if (!fadeIn && int(shader->isTranslucent()) != pass) continue;
      Color32 colour = objectColour;
      if (pass == 1) {
        if (builder) builder->setTransparentBlend(m <= alphaLod * alphaLod);
        if (fadeIn) {
          const float a = std::clamp(m, 0.0f, fade * fade) * m_template->getTextureFadeInverseSquare() * 255.0f;
          colour = Color32::fromBytes(255, 255, 255, clampByte(a));
        }
      } else {
        if (fadeIn) continue;
        if (g_drawPhase == 1 && m_alpha == 255) continue;
      }
      RenderStateCache::setTextureFactorDirect(colour);
      drawMaterial(*material, true);
    }
  }
  if (hasOwnFieldOfView() && view) RenderStateCache::setProjectionMatrix(view->getProjectionMatrix());
  gRenderer->setCurrentLodFactor(-1.0f);
  return lod;
}

void StandardMeshGeometry::drawCollisionView() {
  const auto& meshes = m_template->getCollisionMeshes();
  const int32_t number = g_drawCollisionLods;
  if (number >= int32_t(meshes.size()) || !meshes[size_t(number)].second) return;
  auto& blocks = m_template->collisionDebugBlocks();
  if (blocks.vertices && blocks.lod != number) {
    blocks.vertices->release();
    if (blocks.indexes) blocks.indexes->release();
    blocks = StandardMeshTemplate::CollisionDebugBlocks{};
  }
  ICollisionMesh* mesh = meshes[size_t(number)].second;
  if (!blocks.vertices) {
    const int32_t vertexCount = mesh->getVertexCount();
    const int32_t faceCount = mesh->getFaceCount();
    const CollisionVertex* points = mesh->getVertices();
    const CollisionMeshFace* faces = mesh->getFaces();
    if (vertexCount <= 0 || faceCount <= 0 || !points || !faces) return;
    std::vector<float> vertices(size_t(vertexCount) * 8, 0.0f);
    for (int32_t i = 0; i < vertexCount; ++i) {
      vertices[size_t(i) * 8] = points[i].position.x;
      vertices[size_t(i) * 8 + 1] = points[i].position.y;
      vertices[size_t(i) * 8 + 2] = points[i].position.z;
    }
    std::vector<uint16_t> indexes;
    for (int32_t f = 0; f < faceCount; ++f) {
      const uint16_t a = faces[f].vertex[0], b = faces[f].vertex[1], c = faces[f].vertex[2];
      if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
      const Vec3 pa = points[a].position, pb = points[b].position, pc = points[c].position;
      Vec3 normal = cross(pa - pb, pb - pc);
      const float length = std::sqrt(normal.lengthSquared());
      if (length > 0.0f) normal = normal * (1.0f / length);
      for (uint16_t corner : {a, b, c}) {
        vertices[size_t(corner) * 8 + 3] = normal.x;
        vertices[size_t(corner) * 8 + 4] = normal.y;
        vertices[size_t(corner) * 8 + 5] = normal.z;
      }
      indexes.insert(indexes.end(), {c, b, a});
    }
    gRenderer->beginBlockCluster("Dynamic:256", 0, 0, "");
    blocks.vertices = gRenderer->createVertexBlock(4, 1041, uint32_t(vertexCount));
    blocks.indexes = gRenderer->createIndexBlock(4, false, uint32_t(indexes.size()));
    gRenderer->endBlockCluster();
    if (blocks.vertices) blocks.vertices->write(vertices.data(), 0, 0);
    if (blocks.indexes) blocks.indexes->write(indexes.data(), 0, 0);
    blocks.lod = number;
    blocks.indexCount = uint32_t(indexes.size());
  }
  RenderStateCache::setWorldMatrix(worldMatrix());
  gRenderer->setVertexBlock(blocks.vertices, 0);
  gRenderer->setIndexBlock(blocks.indexes, 0);
  RenderStateCache::setLightingEnable(true);
  RenderStateCache::setAlphaBlendEnable(false);
  RenderStateCache::setDepthWriteEnable(true);
  RenderStateCache::setTexture(0, nullptr);
  gRenderer->drawIndexedPrimitive(4, 0, 0);
}

}  // namespace orka::tes2::geom
