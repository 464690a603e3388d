// The tree renderer's billboard generation: a tree photographed from
// billboardResolution views around it, each folded into one column of a
// texture saved as billboardPath/<name>.tga.
#include <algorithm>
#include <cmath>

#include "engine/geom/GeomUtil.h"
#include "engine/core/ClassManager.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/TreeMeshGeometry.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/RenderView.h"

namespace orka::tes2::geom {

namespace {

constexpr InterfaceId IID_IRenderView = 500030;
constexpr float c_degrees = 0.017453292f;

// Through the class registry, as every render view and memory texture is made.
template <class T>
T* create(ClassId classId, InterfaceId iid) {
  return g_classManager ? static_cast<T*>(g_classManager->createInstance(classId, iid, nullptr)) : nullptr;
}

IRenderView* createOrthoView(float width, float height) {
  IRenderView* view = g_classManager ? static_cast<IRenderView*>(g_classManager->createInstanceByName(
                                            "orka.tes2.rend.RenderView.Standard", IID_IRenderView, nullptr))
                                     : nullptr;
  // Without the renderer's modules registered the classes are still ours to make.
  if (!view) view = new RenderView();
  view->setProjectionType(1);
  view->setNear(0.01f);
  view->setFar(500.0f);
  view->setOrthoWidth(width);
  view->setOrthoHeight(height);
  return view;
}

void setCaptureStates() {
  RenderStateCache::setLightingEnable(false);
  RenderStateCache::setSpecularEnable(false);
  RenderStateCache::setFogEnable(false);
  RenderStateCache::setCullMode(1);
  RenderStateCache::setDepthWriteEnable(false);
  RenderStateCache::setAlphaTestEnable(false);
  RenderStateCache::setBlendFactors(5, 6);
  rend::setTextureStageColorOp(0, 4, 2, 3);  // texture x texture factor
  rend::setTextureStageAlphaOp(0, 4, 2, 3);
  rend::setTextureStageColorOp(1, 1, 2, 1);  // off
}

// The drawer of the alpha pass: every range of the tree in one pass of its
// own, so that each leaf multiplies what is there by its own transparency
// whatever states the tree set for the range.
class CaptureDrawer final : public IRenderContext, public IRangePassOverride {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }  // lives on the capture's stack
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IRangePassOverride) return static_cast<IRangePassOverride*>(this);
    return iid == IID_IBase ? static_cast<IRenderContext*>(this) : nullptr;
  }
  uint32_t getContextType() override { return c_billboardContext; }
  uint32_t getRangePassCount(ITexture*) override { return 1; }
  void beginRangePass(uint32_t) override {
    RenderStateCache::setAlphaBlendEnable(true);
    RenderStateCache::setBlendFactors(9, 1);  // destination colour, zero
    rend::setTextureStageAlphaOp(0, 2, 2 | 0x10, 0);  // the complement of the texture alpha
    RenderStateCache::setAlphaTestEnable(false);
  }
  void endRangePass(uint32_t) override {}
};

}  // namespace

void foldBillboardColumn(const uint8_t* capture, int32_t pitch, uint32_t width, uint32_t height, uint8_t* billboard,
                         int32_t billboardPitch, uint32_t column) {
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* from = capture + size_t(y) * size_t(pitch);
    uint8_t* to = billboard + size_t(y) * size_t(billboardPitch) + size_t(column) * width * 4;
    for (uint32_t x = 0; x < width; ++x, from += 4, to += 4) {
      const uint32_t alpha = 255u - from[3];
      for (int c = 0; c < 3; ++c) to[c] = alpha ? uint8_t(std::min(255u, from[c] * 255u / alpha)) : from[c];
      to[3] = uint8_t(alpha);
    }
  }
}

bool TreeRenderer::generateBillboard(TreeMeshTemplate* treeTemplate) {
  if (!treeTemplate || !treeTemplate->getBillboard()) return false;
  IRenderer* renderer = gRenderer;
  if (!renderer || !gTextureManager) {
    ORKA_GEOM_ERROR << "createBillboards: no renderer to draw " << treeTemplate->getName();
    return false;
  }
  const bool sway = m_swayEnable;
  treeTemplate->setBillboard(false);
  m_swayEnable = false;
  auto* tree = static_cast<TreeMeshGeometry*>(treeTemplate->createGeometry());
  const BillboardResolution resolution = treeTemplate->getBillboardResolution();
  const uint32_t w = resolution.width, h = resolution.height, n = resolution.views;
  IRenderView* view = nullptr;
  IMemoryTexture2D* billboard = nullptr;
  ITexture* target = nullptr;
  ITexture* depth = nullptr;
  ITexture* copy = nullptr;
  bool ok = tree && w && h && n && uint64_t(w) * n <= 16384 && h <= 16384;
  if (ok) {
    tree->setScale({1.0f, 1.0f, 1.0f});
    tree->setTransform(nullptr);
    view = createOrthoView(2.0f * treeTemplate->getHorizontalExtent(), 2.0f * treeTemplate->getHalfHeight());
    billboard = create<IMemoryTexture2D>(CLSID_MemoryTexture2D, IID_IMemoryTexture2D);
    if (!billboard) billboard = new MemoryTexture2D();
    ok = view && billboard && billboard->create(n * w, h, 1, TF_ARGB_8888);
  }
  if (ok) {
    target = renderer->createTexture(w, h, 1, TF_ARGB_8888, 1, "", nullptr);
    depth = renderer->createDepthTexture(w, h, TF_DEPTH_24_8, MultiSampleMode(0), 0, nullptr);
    copy = renderer->createTexture(w, h, 1, TF_ARGB_8888, 8, "", nullptr);
    ok = target && depth && copy;
  }
  if (ok) {
    ITexture* previousColour = nullptr;
    ITexture* previousDepth = nullptr;
    renderer->getRenderTarget(&previousColour, &previousDepth);  // not counted
    // The console command runs between frames: without a scene of its own the device would drop every draw.
    renderer->beginScene();
    renderer->setRenderTarget(target, depth);
    setCaptureStates();
    const float radius = 2.0f * tree->getBoundingBox().radius;
    const float centreY = treeTemplate->getCentre().y;
    ColorBytes& lit = tree->litColor();
    const ColorBytes kept = lit;
    lit = ColorBytes();
    CaptureDrawer alphaPass;
    TextureLock out;
    billboard->lock(nullptr, TF_ARGB_8888, 0, out, 0);
    for (uint32_t i = 0; i < n && ok; ++i) {
      const float theta = (float(i) + 0.5f) * 360.0f / float(n) * c_degrees;
      Mat4 camera;
      camera.lookAt({radius * std::sin(theta), centreY, radius * std::cos(theta)}, {0.0f, centreY, 0.0f},
                    {0.0f, 1.0f, 0.0f});
      view->setCameraMatrix(camera);
      renderer->clear(3, 0xff000000u, 1.0f, 0);
      RenderStateCache::setColorWrite(7);  // red, green, blue
      tree->draw(view, nullptr, false, true);
      RenderStateCache::setColorWrite(8);  // alpha
      tree->draw(view, &alphaPass, false, true);
      RenderStateCache::setColorWrite(15);
      setCaptureStates();
      renderer->copyTextureSurface(target, copy);
      if (m_captureHook) m_captureHook(copy, i);
      auto* pixels = static_cast<ITexture2D*>(copy->queryInterface(IID_ITexture2D));
      TextureLock in;
      if (pixels && out.data && pixels->lock(nullptr, TF_ARGB_8888, 0, in, 1) && in.data) {
        foldBillboardColumn(static_cast<const uint8_t*>(in.data), in.pitch, w, h, static_cast<uint8_t*>(out.data),
                            out.pitch, i);
        pixels->unlock(0);
      } else {
        ok = false;
      }
    }
    billboard->unlock(0);
    lit = kept;
    renderer->setRenderTarget(previousColour, previousDepth);
    renderer->endScene();
  }
  const std::string file = m_billboardPath + "/" + treeTemplate->getName() + ".tga";
  if (ok) ok = gTextureManager->saveTexture(file, billboard);
  if (!ok) ORKA_GEOM_ERROR << "createBillboards: " << file << " could not be made";
  releaseAndClear(copy);
  releaseAndClear(depth);
  releaseAndClear(target);
  releaseAndClear(billboard);
  releaseAndClear(view);
  if (tree) tree->release();
  m_swayEnable = sway;
  treeTemplate->setBillboard(true);
  treeTemplate->reloadBillboardTexture();
  return ok;
}

}  // namespace orka::tes2::geom
