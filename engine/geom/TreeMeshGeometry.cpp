#include "engine/geom/TreeMeshGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ConsoleCommand.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/GeomUtil.h"
#include "engine/geom/ITerrain.h"
#include "engine/geom/ProcessRandom.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/io/IStream.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8.h"

namespace orka::tes2::geom {

namespace {

constexpr float c_tinySquared = 1.4210855e-14f;

Color32 deviceColor(const ColorBytes& c) { return Color32::fromBytes(c.r, c.g, c.b, c.a); }

void scaleBox(BoundingBox& box, const Vec3& factor) {
  box.min = {box.min.x * factor.x, box.min.y * factor.y, box.min.z * factor.z};
  box.max = {box.max.x * factor.x, box.max.y * factor.y, box.max.z * factor.z};
  box.updateRadii();
}

}  // namespace

TreeMeshGeometry::TreeMeshGeometry(TreeMeshTemplate* treeTemplate)
    : m_template(treeTemplate), m_transform(&Mat4::identity()) {
  m_template->addRef();
  m_bounds = m_template->getBounds();
  m_bounds.updateRadii();
  m_gradient = m_template->getGradientBounds();
  m_scale = m_template->getScale();
  m_maxScale = std::max({m_scale.x, m_scale.y, m_scale.z});
  setColor(m_template->getColor());
  Vec3 varied = m_scale;
  for (float* axis : {&varied.x, &varied.y, &varied.z})
    *axis -= float(processRand() % 255) * 0.6f / 255.0f * 0.3f;
  setScale(varied);
  if (TreeRenderer* renderer = treeRenderer()) renderer->addTree(this);
  updateBillboardColor();
}

TreeMeshGeometry::~TreeMeshGeometry() {
  if (TreeRenderer* renderer = treeRenderer()) renderer->removeTree(this);
  m_template->removeInstance(this);
  m_template->release();
}

IBase* TreeMeshGeometry::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IGeometry:
    case IID_ITreeGeometry:
    case IID_IGeometryDraw:
      return static_cast<IGeometry*>(this);
    case IID_IScalable:
      return static_cast<IScalable*>(this);
    case IID_ICollisionGeometry:
      return static_cast<ICollisionGeometry*>(this);
    case IID_IScriptWriter:
      return static_cast<IScriptWriter*>(this);
    case IID_ICollisionMesh:
      return static_cast<ICollisionMesh*>(this);
    default:
      return nullptr;
  }
}

IGeometryTemplate* TreeMeshGeometry::getTemplate() { return m_template; }

void TreeMeshGeometry::setColor(const Vec3& c) {
  m_base.r = uint8_t(c.x * 255.0f);
  m_base.g = uint8_t(c.y * 255.0f);
  m_base.b = uint8_t(c.z * 255.0f);
}

Vec3 TreeMeshGeometry::getColor() const { return {m_base.r / 255.0f, m_base.g / 255.0f, m_base.b / 255.0f}; }

void TreeMeshGeometry::updateBillboardColor() {
  TreeRenderer* renderer = treeRenderer();
  const Vec3 scale = renderer ? renderer->getBillboardLightScale() : Vec3(0.5f, 0.5f, 0.5f);
  m_billboardColor = {m_lit.r / 255.0f * scale.x, m_lit.g / 255.0f * scale.y, m_lit.b / 255.0f * scale.z};
}

void TreeMeshGeometry::setLighting(float intensity) {
  Vec3 ambient = gTerrain ? gTerrain->getShadowAmbient() : Vec3();
  const Vec3& own = m_template->getShadowAmbient();
  const float base[3] = {float(m_base.r), float(m_base.g), float(m_base.b)};
  const float a[3] = {ambient.x, ambient.y, ambient.z};
  const float extra[3] = {own.x, own.y, own.z};
  uint8_t* lit[3] = {&m_lit.r, &m_lit.g, &m_lit.b};
  for (int c = 0; c < 3; ++c) {
    const float jitter = float(processRand() % 8) - 4.0f;
    const float v = (intensity + a[c]) / 255.0f * std::max(0.0f, base[c] + jitter) + extra[c];
    *lit[c] = uint8_t(std::clamp(v, 0.0f, 255.0f));
  }
  updateBillboardColor();
}

void TreeMeshGeometry::setScale(const Vec3& s) {
  const Vec3 factor{s.x / m_scale.x, s.y / m_scale.y, s.z / m_scale.z};
  scaleBox(m_bounds, factor);
  scaleBox(m_gradient, factor);
  m_scale = s;
  m_maxScale = std::max({s.x, s.y, s.z});
  updateWorld();
}

void TreeMeshGeometry::setTransform(const Mat4* transform) {
  m_transform = transform ? transform : &Mat4::identity();
  updateWorld();
}

void TreeMeshGeometry::updateWorld() {
  const Mat4& t = *m_transform;
  Vec2 facing{t.at(2, 0), t.at(2, 2)};
  if (facing.lengthSquared() < c_tinySquared) {
    facing = {0.0f, 0.0f};
  } else {
    facing *= 1.0f / std::sqrt(facing.lengthSquared());
  }
  m_facing = facing;
  m_world = t;
  const float scale[3] = {m_scale.x, m_scale.y, m_scale.z};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m_world.at(r, c) = t.at(r, c) * scale[r];
  m_billboardBase = t.row(3) + Vec3(0.0f, m_template->getBounds().min.y * m_scale.y, 0.0f);
  m_billboardExtents = {m_template->getHorizontalExtent() * m_scale.x, m_template->getHalfHeight() * m_scale.y, 0.0f};
  m_gradientCentre = (m_gradient.min + m_gradient.max) * 0.5f;
  const Vec3 extent = m_gradient.max - m_gradient.min;
  m_gradientInverseExtent = {extent.x != 0.0f ? 1.0f / extent.x : 1.0f, extent.y != 0.0f ? 1.0f / extent.y : 1.0f,
                             extent.z != 0.0f ? 1.0f / extent.z : 1.0f};
  const float radius = m_gradient.centreRadius;
  if (radius == 0.0f) return;
  // The light direction in the tree's frame (rotation only), with the transpose
  // of the orthonormal part undone by the scale.
  TreeRenderer* renderer = treeRenderer();
  const Vec3 light = renderer ? renderer->getLightDirection() : Vec3(0.0f, -1.0f, 0.0f);
  Vec3 local{light.x * m_world.at(0, 0) + light.y * m_world.at(0, 1) + light.z * m_world.at(0, 2),
             light.x * m_world.at(1, 0) + light.y * m_world.at(1, 1) + light.z * m_world.at(1, 2),
             light.x * m_world.at(2, 0) + light.y * m_world.at(2, 1) + light.z * m_world.at(2, 2)};
  const Vec3 rowLengths{m_world.row(0).lengthSquared(), m_world.row(1).lengthSquared(), m_world.row(2).lengthSquared()};
  if (rowLengths.x > 0.0f) local.x /= rowLengths.x;
  if (rowLengths.y > 0.0f) local.y /= rowLengths.y;
  if (rowLengths.z > 0.0f) local.z /= rowLengths.z;
  const Vec3 l = local * (radius * m_template->getGradiantFactor());
  m_gradientPoint = {m_gradientCentre.x + l.x, m_gradientCentre.y + l.y, m_gradientCentre.z + l.z, 1.0f};
  const Vec3 span{2.0f * l.x * m_gradientInverseExtent.x, 2.0f * l.y * m_gradientInverseExtent.y,
                  2.0f * l.z * m_gradientInverseExtent.z};
  const float length = std::sqrt(span.lengthSquared());
  m_gradientInverseLength = length > 0.0f ? 1.0f / length : 0.0f;
}

float TreeMeshGeometry::bearingFraction(const Vec3& camera) const {
  const Vec3 p = m_transform->row(3);
  Vec2 d{camera.x - p.x, camera.z - p.z};
  if (d.lengthSquared() < c_tinySquared) {
    d = {0.0f, 0.0f};
  } else {
    d *= 1.0f / std::sqrt(d.lengthSquared());
  }
  const float f = 0.25f - (d.x * m_facing.x + d.y * m_facing.y) * 0.249975f;
  const float side = d.x * m_transform->at(0, 0) + d.y * m_transform->at(0, 2);
  return side < 0.0f ? 1.0f - f : f;
}

uint32_t TreeMeshGeometry::viewIndex(float fraction) const {
  const uint32_t views = std::max<uint32_t>(1, m_template->getBillboardViews());
  return std::min(uint32_t(std::max(0.0f, fraction * float(views))), views - 1);
}

bool TreeMeshGeometry::render(IRenderView* view, IRenderContext* drawer) {
  // The shadow textures draw their casters at once, as the ray tracer's view does.
  if (drawer && (drawer->getContextType() == c_visibilityContext || drawer->getContextType() == c_shadowContext)) {
    const uint8_t alpha = m_lit.a;
    m_lit.a = 255;
    draw(view, drawer, false);
    m_lit.a = alpha;
    return true;
  }
  TreeRenderer* renderer = treeRenderer();
  return renderer && renderer->queueTree(this, view, drawer);
}

void TreeMeshGeometry::drawGeometry(IRenderView* view, IBase* parameter) { render(view, renderContextOf(parameter)); }

namespace {

void drawRanges(const std::vector<TreeTextureRange>& ranges, uint32_t view, IRangePassOverride* passes) {
  for (const TreeTextureRange& range : ranges) {
    RenderStateCache::setTexture(0, range.texture);
    const uint32_t first = range.firstIndex + range.triangleCount * 3 * view;
    if (!passes) {
      gRenderer->drawIndexedPrimitive(PrimitiveType(4), first, range.triangleCount);
      continue;
    }
    const uint32_t count = passes->getRangePassCount(range.texture);
    for (uint32_t pass = 0; pass < count; ++pass) {
      passes->beginRangePass(pass);
      gRenderer->drawIndexedPrimitive(PrimitiveType(4), first, range.triangleCount);
      passes->endRangePass(pass);
    }
  }
}

}  // namespace

void TreeMeshGeometry::setSpriteConstants(IRenderView* view, const Mat4& world, bool capture) {
  d3d8::IDirect3DDevice8* device = RenderStateCache::getDirect3DDevice();
  if (!device || !view) return;
  Mat4 worldView, worldViewProjection, transposed;
  worldView.multiplyFull(world, view->getViewMatrix());
  worldViewProjection.multiplyFull(worldView, view->getProjectionMatrix());
  transposed.transpose(worldViewProjection);
  device->SetVertexShaderConstant(0, transposed.m, 4);
  // A capture lights the sprites evenly: the billboard is lit when drawn.
  const Vec3 light = capture ? Vec3(1, 1, 1) : m_template->getLightColor();
  const Vec3 shadow = capture ? Vec3(1, 1, 1) : m_template->getShadowColor();
  const float constants[] = {
      m_scale.x, m_scale.y, m_scale.z, 0.0f,
      m_billboardColor.x, m_billboardColor.y, m_billboardColor.z, 1.0f,
      m_gradientPoint.x, m_gradientPoint.y, m_gradientPoint.z, m_gradientPoint.w,
      m_gradientInverseLength, 0.0f, 0.0f, 0.0f,
      light.x, light.y, light.z, 1.0f,
      shadow.x, shadow.y, shadow.z, 1.0f,
      m_gradientCentre.x, m_gradientCentre.y, m_gradientCentre.z, 1.0f,
      m_gradientInverseExtent.x, m_gradientInverseExtent.y, m_gradientInverseExtent.z, 0.0f,
      0.0f, 0.5f, 1.0f, 2.0f,
      RenderStateCache::getFogEndMirror(),
      1.0f / std::max(1e-3f, RenderStateCache::getFogEndMirror() - RenderStateCache::getFogStartMirror()), 0.0f, 0.0f,
  };
  device->SetVertexShaderConstant(4, constants, 10);
}

void TreeMeshGeometry::draw(IRenderView* view, IRenderContext* drawer, bool sway, bool capture) {
  IRenderer* renderer = gRenderer;
  TreeRenderer* trees = treeRenderer();
  Mat4 world = m_world;
  const Vec3 camera = view ? view->getCameraMatrix().row(3) : Vec3();
  if (sway && trees && view) {
    const Vec3 offset = camera - m_transform->row(3);
    const float distance2 = offset.lengthSquared();
    const float d = trees->getSwayDistance();
    if (distance2 <= d * d) {
      TreeSwaySettings& settings = m_template->swaySettings();
      settings.setEnable(trees->getSwayEnable() && m_template->getSwayEnable());
      settings.setForceEnable(trees->getSwayForceEnable() && m_template->getSwayForceEnable());
      const float fadeLength = trees->getSwayFadeFraction() * d;
      const float fade = fadeLength > 0.0f ? std::clamp((d * d - distance2) / (fadeLength * fadeLength), 0.0f, 1.0f)
                                           : 1.0f;
      m_sway.evaluate(trees->getTime(), settings, fade);
      Mat4 tilt;
      tilt.makeRotationX(swayOutput().angleX);
      tilt.rotateZ(swayOutput().angleZ);
      Mat4 turned;
      turned.multiplyRotation(tilt, m_world);
      for (int r = 0; r < 3; ++r) world.setRow(r, turned.row(r), 0.0f);
    }
  }
  if (!renderer || !m_template->getVertexBlock() || !m_template->getIndexBlock()) return;
  auto* passes = drawer ? queryAs<IRangePassOverride>(drawer, IID_IRangePassOverride) : nullptr;
  renderer->setVertexBlock(m_template->getVertexBlock(), 0);
  renderer->setIndexBlock(m_template->getIndexBlock(), 0);
  RenderStateCache::setWorldMatrix(world);
  RenderStateCache::setTextureFactor(deviceColor(m_lit));
  const bool opaque = m_lit.a == 255;
  if (!opaque) RenderStateCache::setAlphaBlendEnable(true);
  drawRanges(m_template->getRanges(TreeMeshTemplate::TrunkRanges), 0, passes);
  if (!opaque) RenderStateCache::setAlphaBlendEnable(false);
  const uint32_t v = view ? viewIndex(bearingFraction(camera)) : 0;
  RenderStateCache::setCullMode(1);
  RenderStateCache::setAlphaBlendEnable(true);
  RenderStateCache::setDepthWriteEnable(false);
  RenderStateCache::setAlphaTestEnable(true);
  drawRanges(m_template->getRanges(TreeMeshTemplate::ViewRanges), v, passes);
  RenderStateCache::setAlphaTestEnable(false);
  RenderStateCache::setDepthWriteEnable(true);
  RenderStateCache::setAlphaBlendEnable(false);
  RenderStateCache::setCullMode(3);
  if (trees && trees->getSpritesEnable() && !m_template->getRanges(TreeMeshTemplate::SpriteRanges).empty()) {
    IShaderProgram* shader = RenderStateCache::getFogEnableMirror() ? m_template->getSpriteFogShader()
                                                                     : m_template->getSpriteShader();
    if (shader) setSpriteConstants(view, world, capture);
    RenderStateCache::setDepthWriteEnable(false);
    RenderStateCache::setAlphaTestEnable(true);
    RenderStateCache::setAlphaTestFunc(5);
    RenderStateCache::setAlphaTestRef(0);
    RenderStateCache::setAlphaBlendEnable(true);
    if (shader) RenderStateCache::setVertexShaderObject(shader);
    drawRanges(m_template->getRanges(TreeMeshTemplate::SpriteRanges), v, passes);
    if (shader) RenderStateCache::setVertexShaderObject(nullptr);
    RenderStateCache::setDepthWriteEnable(true);
    RenderStateCache::setAlphaBlendEnable(false);
    RenderStateCache::setAlphaTestEnable(false);
  }
}

void TreeMeshGeometry::applySwayForce(float force) {
  TreeRenderer* renderer = treeRenderer();
  m_sway.applySwayForce(force, renderer ? renderer->getTime() : 0.0f, m_template->swaySettings());
}

void TreeMeshGeometry::applySway(const Vec2& direction, float force) {
  TreeRenderer* renderer = treeRenderer();
  m_sway.applySway(direction, *m_transform, force, renderer ? renderer->getTime() : 0.0f,
                   m_template->swaySettings());
}

bool TreeMeshGeometry::intersectLine(bool twoSided, const Mat4&, const Vec3& start, const Vec3& displacement,
                                     Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth,
                                     float& outDistance, int32_t* material) {
  ICollisionGeometry* collision = m_template->getCollisionGeometry();
  return collision && collision->intersectLine(twoSided, m_world, start, displacement, outNormal, outPoint, outSlope,
                                               outDepth, outDistance, material);
}

bool TreeMeshGeometry::writeScript(io::IBasicStream* out) {
  std::string text;
  if (m_scale.x != 1.0f || m_scale.y != 1.0f || m_scale.z != 1.0f)
    text += "Object.geometry.scale " + vectorText(m_scale) + "\n";
  const Vec3 colour = getColor();
  if (colour.x != 1.0f || colour.y != 1.0f || colour.z != 1.0f)
    text += "Object.geometry.color " + vectorText(colour) + "\n";
  if (text.empty()) return true;
  return out && out->write(text.data(), uint32_t(text.size())) == text.size();
}

// One collision sub-object: one level while the template has it.
ICollisionMesh* TreeMeshGeometry::collisionMesh() const { return m_template->getCollisionMesh(); }
int32_t TreeMeshGeometry::getLodCount() { return collisionMesh() ? 1 : 0; }
int32_t TreeMeshGeometry::getLod() { return m_template->getCurrentCollisionLod(); }
void TreeMeshGeometry::setLod(int32_t index) {
  const int32_t count = getLodCount();
  if (index < 0 || index >= count) {
    ORKA_GEOM_ERROR << "Cannot set lod " << index << " that exceeds the total number of lods " << count;
    return;
  }
  m_template->setCurrentCollisionLod(index);
}
int32_t TreeMeshGeometry::getVertexCount() { return collisionMesh() ? collisionMesh()->getVertexCount() : 0; }
const CollisionVertex* TreeMeshGeometry::getVertices() {
  return collisionMesh() ? collisionMesh()->getVertices() : nullptr;
}
int32_t TreeMeshGeometry::getFaceCount() { return collisionMesh() ? collisionMesh()->getFaceCount() : 0; }
const CollisionMeshFace* TreeMeshGeometry::getFaces() { return collisionMesh() ? collisionMesh()->getFaces() : nullptr; }

}  // namespace orka::tes2::geom
