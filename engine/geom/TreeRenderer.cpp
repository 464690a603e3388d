#include "engine/geom/TreeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/geom/GeomLog.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/TreeMeshGeometry.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/iofile/PathSafety.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/RenderStateCache.h"
#include "platform/d3d8/D3D8.h"
#include "engine/rend/ITexture.h"

namespace orka::tes2::geom {

namespace {

constexpr float c_halfPi = 1.5707963f;
constexpr uint32_t c_billboardVertexFormat = 0x2541;
constexpr uint32_t c_blendSourceAlpha = 5, c_blendInverseSourceAlpha = 6;
constexpr uint32_t c_opDisable = 1, c_opSelect = 2, c_opModulate = 4, c_opModulate2x = 5, c_opBlendDiffuseAlpha = 12;
constexpr uint32_t c_argDiffuse = 0, c_argCurrent = 1, c_argTexture = 2, c_argFactor = 3;
constexpr uint32_t c_addressWrap = 1, c_addressClamp = 3;

uint32_t argb(const Vec3& colour, uint8_t alpha) {
  auto channel = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
  return uint32_t(alpha) << 24 | channel(colour.x) << 16 | channel(colour.y) << 8 | channel(colour.z);
}

}  // namespace

TreeRenderer* treeRenderer() {
  return g_treeRenderer ? static_cast<TreeRenderer*>(static_cast<ITreeRenderer*>(g_treeRenderer.get())) : nullptr;
}

TreeRenderer::TreeRenderer() = default;

TreeRenderer::~TreeRenderer() {
  if (m_billboardBlock) m_billboardBlock->release();
  if (m_billboardShader) m_billboardShader->release();
}

IBase* TreeRenderer::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_ITreeRenderer ? static_cast<ITreeRenderer*>(this) : nullptr;
}

void TreeRenderer::init() {
  if (gRenderer) {
    gRenderer->beginBlockCluster("Dynamic:128", 0, 0, "");
    m_billboardBlock = gRenderer->createVertexBlock(2, c_billboardVertexFormat, 0);
    gRenderer->endBlockCluster();
    if (gRenderer->getVertexShaderVersion() > 0x100ffff)
      m_billboardShader = gRenderer->createVertexShader("Shaders/Tree/Billboard", {c_billboardVertexFormat});
  }
  m_initialised = true;
}

void TreeRenderer::render(bool flush) {
  if (!m_initialised) init();
  if (flush) {
    drawQueues();
  } else {
    m_billboards.clear();
    m_meshes.clear();
  }
}

void TreeRenderer::addTree(TreeMeshGeometry* tree) { m_trees.push_back(tree); }

void TreeRenderer::removeTree(TreeMeshGeometry* tree) {
  auto it = std::find(m_trees.begin(), m_trees.end(), tree);
  if (it == m_trees.end()) {
    ORKA_GEOM_ERROR << "Couldn't find treemesh in list";
    return;
  }
  m_trees.erase(it);
  // A tree may go while queued for the current view.
  m_meshes.erase(std::remove(m_meshes.begin(), m_meshes.end(), tree), m_meshes.end());
  m_billboards.erase(std::remove_if(m_billboards.begin(), m_billboards.end(),
                                    [tree](const QueuedBillboard& b) { return b.tree == tree; }),
                     m_billboards.end());
}

BillboardFade TreeRenderer::chooseFade(float dist, float d, float fadeScale, bool newFunction) {
  BillboardFade out;
  out.billboard = true;
  if (d == 0.0f) {
    out.drawMesh = false;
    return out;
  }
  const float fade = d * fadeScale;
  if (dist < d - fade) {
    out.billboard = false;
    return out;
  }
  const float t = fade > 0.0f ? std::clamp((dist - (d - fade)) / fade, 0.0f, 1.0f) : 1.0f;
  const bool near = dist < d;
  out.drawMesh = near;
  if (newFunction) {
    const float a = t * c_halfPi;
    out.billboardAlpha = std::sin(a);
    if (near) out.meshAlpha = std::cos(a);
  } else {
    out.billboardAlpha = t;
    if (near) out.meshAlpha = 1.0f - t * t * t;
  }
  return out;
}

BillboardColumns TreeRenderer::billboardColumns(float fraction, uint32_t views, uint32_t columns) {
  const float f = fraction * float(std::max<uint32_t>(1, views));
  const float g = std::floor(f);
  const float h = f - g;
  BillboardColumns out;
  out.blend = uint8_t((h > 0.5f ? 1.5f - h : 0.5f - h) * 255.0f);
  const uint32_t count = std::max<uint32_t>(1, columns);
  int column = h > 0.5f ? int(g) : int(g) - 1;
  if (column < 0) column += int(count);
  out.u1 = float(column) / float(count);
  return out;
}

bool TreeRenderer::queueTree(TreeMeshGeometry* tree, IRenderView* view, IRenderContext* drawer) {
  if (!m_enable) return false;
  if (view != m_view || drawer != m_drawer) {
    drawQueues();
    m_view = view;
    m_drawer = drawer;
  }
  BillboardFade choice;
  TreeMeshTemplate* treeTemplate = tree->treeTemplate();
  if (treeTemplate->getBillboard()) {
    const float d = treeTemplate->getBillboardDistance() * tree->getMaxScale() * m_billboardDistanceScale;
    const Vec3 camera = view ? view->getCameraMatrix().row(3) : Vec3();
    const Vec3 p = tree->position();
    const float dx = camera.x - p.x, dz = camera.z - p.z;
    const float dist = std::sqrt(dx * dx + dz * dz) * (view ? view->getInverseZoom() : 1.0f);
    choice = chooseFade(dist, d, m_billboardFadeScale, m_useNewBillboardFadeFunc);
    if (choice.billboard && treeTemplate->getBillboardTexture())
      m_billboards.push_back({tree, uint8_t(choice.billboardAlpha * 255.0f)});
  }
  const bool drawMesh = choice.drawMesh;
  const float meshAlpha = choice.meshAlpha;
  if (!drawMesh) return false;
  tree->litColor().a = uint8_t(meshAlpha * 255.0f);
  m_meshes.push_back(tree);
  return true;
}

void TreeRenderer::drawQueues() {
  if (!m_view) {
    m_billboards.clear();
    m_meshes.clear();
    return;
  }
  for (uint32_t stage : {0u, 1u}) RenderStateCache::setMipmapBias(stage, m_mipmapBias);
  if (!m_billboards.empty()) drawBillboards();
  setTreeStates();
  for (TreeMeshGeometry* tree : m_meshes) {
    if (gRenderer) {
      const Vec3 offset = m_view->getCameraMatrix().row(3) - tree->position();
      gRenderer->setCurrentLodFactor(std::min(1.0f, offset.lengthSquared() * 4e-6f));
    }
    tree->draw(m_view, m_drawer, true);
  }
  m_meshes.clear();
  if (gRenderer) gRenderer->setCurrentLodFactor(-1.0f);
  for (uint32_t stage : {0u, 1u}) RenderStateCache::setMipmapBias(stage, 0.0f);
}

void TreeRenderer::setTreeStates() {
  RenderStateCache::setBlendFactors(c_blendSourceAlpha, c_blendInverseSourceAlpha);
  RenderStateCache::setLightingEnable(true);
  RenderStateCache::setSpecularEnable(false);
  RenderStateCache::setAlphaTestFunc(5);  // greater
  RenderStateCache::setAlphaTestRef(0);
  // Each tree's lit colour, whose alpha is its fade, is the texture factor.
  rend::setTextureStageColorOp(0, c_opModulate2x, c_argTexture, c_argDiffuse);
  rend::setTextureStageAlphaOp(0, c_opModulate, c_argTexture, c_argDiffuse);
  rend::setTextureStageColorOp(1, c_opModulate, c_argFactor, c_argCurrent);
  rend::setTextureStageAlphaOp(1, c_opModulate, c_argFactor, c_argCurrent);
  rend::setTextureStageColorOp(2, c_opDisable, c_argTexture, c_argCurrent);
}

void TreeRenderer::billboardQuad(const QueuedBillboard& entry, const Vec2& side, bool withShader,
                                 BillboardVertex out[6]) const {
  TreeMeshGeometry* tree = entry.tree;
  TreeMeshTemplate* treeTemplate = tree->treeTemplate();
  const Vec3 e = tree->billboardExtents();
  const Vec3 base = tree->billboardBase();
  const Vec3 w{side.x * e.x, 0.0f, -side.y * e.x};
  const Vec3 up = tree->ownerTransform().row(1) * (e.y * 2.0f);
  const uint32_t n = std::max<uint32_t>(1, treeTemplate->getBillboardViews());
  const uint32_t columns = std::max<uint32_t>(1, treeTemplate->getBillboardResolution().views);
  const float s = 1.0f / float(columns);
  const Vec3 camera = m_view ? m_view->getCameraMatrix().row(3) : Vec3();
  const BillboardColumns at = billboardColumns(tree->bearingFraction(camera), n, columns);
  const uint8_t blend = at.blend;
  const float u1 = at.u1, u2 = u1 + s, u3 = u2 + s;
  const uint32_t colour1 = argb(tree->billboardColor(), withShader ? entry.alpha : blend);
  const uint32_t colour2 = argb({0.0f, 0.0f, 0.0f}, withShader ? blend : 0);
  const Vec3 corners[6] = {base - w, base - w + up, base + w, base - w + up, base + w + up, base + w};
  const float us[6][2] = {{u2, u3}, {u2, u3}, {u1, u2}, {u2, u3}, {u1, u2}, {u1, u2}};
  const float vs[6] = {1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
  for (int i = 0; i < 6; ++i) {
    out[i].position = corners[i];
    out[i].colour1 = colour1;
    out[i].colour2 = colour2;
    out[i].u1 = us[i][0];
    out[i].u2 = us[i][1];
    out[i].v1 = out[i].v2 = vs[i];
  }
}

void TreeRenderer::drawBillboards() {
  const Mat4& v = m_view->getViewMatrix();
  const float a = std::clamp(std::atan2(v.at(2, 2), v.at(2, 0)) + c_halfPi, -1000.0f, 1000.0f);
  const Vec2 side{std::cos(a), std::sin(a)};
  const bool withShader = m_billboardShader != nullptr;
  RenderStateCache::setLightingEnable(false);
  RenderStateCache::setSpecularEnable(false);
  RenderStateCache::setCullMode(1);
  RenderStateCache::setAlphaTestEnable(true);
  RenderStateCache::setAlphaBlendEnable(true);
  RenderStateCache::setBlendFactors(c_blendSourceAlpha, c_blendInverseSourceAlpha);
  RenderStateCache::setDepthWriteEnable(false);
  for (uint32_t stage : {0u, 1u})
    RenderStateCache::setTextureAddressModes(stage, c_addressWrap, c_addressClamp, c_addressClamp);
  if (!withShader) {
    // The first view, blended into the second by the diffuse alpha, lit by the diffuse colour.
    rend::setTextureStageColorOp(0, c_opSelect, c_argTexture, c_argCurrent);
    rend::setTextureStageAlphaOp(0, c_opSelect, c_argTexture, c_argCurrent);
    rend::setTextureStageColorOp(1, c_opBlendDiffuseAlpha, c_argTexture, c_argCurrent);
    rend::setTextureStageAlphaOp(1, c_opBlendDiffuseAlpha, c_argTexture, c_argCurrent);
    rend::setTextureStageColorOp(2, c_opModulate2x, c_argCurrent, c_argDiffuse);
    rend::setTextureStageAlphaOp(2, c_opSelect, c_argCurrent, c_argDiffuse);
    rend::setTextureStageColorOp(3, c_opDisable, c_argTexture, c_argCurrent);
  }
  if (withShader) {
    RenderStateCache::setVertexShaderObject(m_billboardShader);
    if (d3d8::IDirect3DDevice8* device = RenderStateCache::getDirect3DDevice()) {
      Mat4 viewProjection, transposed;
      viewProjection.multiplyFull(m_view->getViewMatrix(), m_view->getProjectionMatrix());
      transposed.transpose(viewProjection);
      device->SetVertexShaderConstant(0, transposed.m, 4);
    }
  }
  std::vector<BillboardVertex> batch;
  size_t i = 0;
  while (i < m_billboards.size()) {
    ITexture* texture = m_billboards[i].tree->treeTemplate()->getBillboardTexture();
    batch.clear();
    // Consecutive trees sharing a texture go in one draw.
    for (; i < m_billboards.size() && m_billboards[i].tree->treeTemplate()->getBillboardTexture() == texture; ++i) {
      BillboardVertex quad[6];
      billboardQuad(m_billboards[i], side, withShader, quad);
      batch.insert(batch.end(), quad, quad + 6);
    }
    RenderStateCache::setTexture(0, texture);
    RenderStateCache::setTexture(1, texture);
    if (gRenderer)
      gRenderer->drawPrimitiveUP(4, uint32_t(batch.size() / 3), c_billboardVertexFormat, batch.data());
  }
  if (withShader) RenderStateCache::setVertexShaderObject(nullptr);
  RenderStateCache::setDepthWriteEnable(true);
  RenderStateCache::setAlphaTestEnable(false);
  RenderStateCache::setAlphaBlendEnable(false);
  m_billboards.clear();
}

void TreeRenderer::setLightDirection(const Vec3& v) {
  m_lightDirection = v;
  for (TreeMeshGeometry* tree : m_trees) tree->setScale(tree->getScale());
}

bool TreeRenderer::setBillboardPath(const std::string& path) {
  // Billboard generation writes below this folder: it stays inside the game's tree.
  if (!path.empty() && !io::isPathInsideGameTree(path)) {
    ORKA_GEOM_ERROR << "treeRenderer.billboardPath: " << path << " is outside the game's folders";
    return false;
  }
  m_billboardPath = path;
  return true;
}

void TreeRenderer::setBillboardLightScale(const Vec3& v) {
  m_billboardLightScale = v;
  for (TreeMeshGeometry* tree : m_trees) tree->updateBillboardColor();
}

}  // namespace orka::tes2::geom
