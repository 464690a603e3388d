#pragma once
// Draws the trees of a view together: per tree it chooses, by distance, the
// mesh, a camera-facing billboard or both while one fades into the other,
// batches the billboards of one texture into one draw, and keeps the clock of
// tree sway. It also photographs a tree from several sides into its billboard
// texture. The "TreeRenderer" singleton; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/core/Vec.h"
#include "engine/geom/GeometryModule.h"

namespace orka::tes2 {
class IRenderView;
class IVertexBlock;
class IShaderProgram;
class ITexture;
}  // namespace orka::tes2

namespace orka::tes2::geom {

class IRenderContext;
class TreeMeshGeometry;
class TreeMeshTemplate;

class ITreeRenderer : public IBase {};

// One corner of a billboard quad as the dynamic block holds it (format 0x2541).
struct BillboardVertex {
  Vec3 position;
  uint32_t colour1 = 0;  // ARGB
  uint32_t colour2 = 0;
  float u1 = 0.0f, v1 = 0.0f, u2 = 0.0f, v2 = 0.0f;
};

// What a tree at a distance shows: its mesh, its billboard, or both fading.
struct BillboardFade {
  bool drawMesh = true;
  bool billboard = false;
  float meshAlpha = 1.0f;
  float billboardAlpha = 1.0f;
};

// The two billboard columns a bearing falls between: u of the first and the
// share of it (0..255).
struct BillboardColumns {
  float u1 = 0.0f;
  uint8_t blend = 0;
};

class TreeRenderer final : public RefCounted<ITreeRenderer> {
 public:
  TreeRenderer();

  IBase* queryInterface(InterfaceId iid) override;

  void init();
  // flush false drops the queues without drawing.
  void render(bool flush);
  void addTree(TreeMeshGeometry* tree);
  void removeTree(TreeMeshGeometry* tree);
  // False when the tree's mesh is not to be drawn.
  bool queueTree(TreeMeshGeometry* tree, IRenderView* view, IRenderContext* drawer);
  void advanceTime(float seconds) { m_time += seconds; }
  float getTime() const { return m_time; }

  void setEnable(bool on) { m_enable = on; }
  bool getEnable() const { return m_enable; }
  void setSpritesEnable(bool on) { m_spritesEnable = on; }
  bool getSpritesEnable() const { return m_spritesEnable; }
  void setSwayEnable(bool on) { m_swayEnable = on; }
  bool getSwayEnable() const { return m_swayEnable; }
  void setSwayForceEnable(bool on) { m_swayForceEnable = on; }
  bool getSwayForceEnable() const { return m_swayForceEnable; }
  void setSwayDistance(float v) { m_swayDistance = v; }
  float getSwayDistance() const { return m_swayDistance; }
  void setSwayFadeFraction(float v) { m_swayFadeFraction = v; }
  float getSwayFadeFraction() const { return m_swayFadeFraction; }
  void setLightDirection(const Vec3& v);
  const Vec3& getLightDirection() const { return m_lightDirection; }
  // Must lie inside the game's folders; another path is refused with a message.
  bool setBillboardPath(const std::string& path);
  const std::string& getBillboardPath() const { return m_billboardPath; }
  void setBillboardDistanceScale(float v) { m_billboardDistanceScale = v; }
  float getBillboardDistanceScale() const { return m_billboardDistanceScale; }
  void setBillboardFadeScale(float v) { m_billboardFadeScale = v; }
  float getBillboardFadeScale() const { return m_billboardFadeScale; }
  void setBillboardLightScale(const Vec3& v);
  const Vec3& getBillboardLightScale() const { return m_billboardLightScale; }
  void setUseNewBillboardFadeFunc(bool on) { m_useNewBillboardFadeFunc = on; }
  bool getUseNewBillboardFadeFunc() const { return m_useNewBillboardFadeFunc; }
  void setMipmapBias(float v) { m_mipmapBias = v; }
  float getMipmapBias() const { return m_mipmapBias; }
  void setTextureLodBias(float v) { m_textureLodBias = v; }
  float getTextureLodBias() const { return m_textureLodBias; }

  // Writes billboardPath/<name>.tga for a template with a billboard.
  bool generateBillboard(TreeMeshTemplate* treeTemplate);
  // Called with each view's copied capture before it is folded into the
  // billboard; tests put known pixels there (the headless device draws none).
  using CaptureHook = void (*)(ITexture* capture, uint32_t view);
  void setCaptureHook(CaptureHook hook) { m_captureHook = hook; }

  struct QueuedBillboard {
    TreeMeshGeometry* tree;
    uint8_t alpha;
  };
  // dist is the horizontal camera distance, d the billboard distance.
  static BillboardFade chooseFade(float dist, float d, float fadeScale, bool newFunction);
  // fraction: the bearing as a share of a full turn; views in the tree, columns in the texture.
  static BillboardColumns billboardColumns(float fraction, uint32_t views, uint32_t columns);

  const std::vector<QueuedBillboard>& billboardQueue() const { return m_billboards; }
  const std::vector<TreeMeshGeometry*>& meshQueue() const { return m_meshes; }
  size_t getTreeCount() const { return m_trees.size(); }
  // The six corners of one tree's billboard; withShader puts the view blend in colour 2.
  void billboardQuad(const QueuedBillboard& entry, const Vec2& side, bool withShader, BillboardVertex out[6]) const;

 protected:
  ~TreeRenderer() override;

 private:
  void drawQueues();
  void drawBillboards();
  void setTreeStates();

  bool m_enable = true;
  bool m_spritesEnable = true;
  bool m_swayEnable = false;
  bool m_swayForceEnable = true;
  float m_swayDistance = 40.0f;
  float m_swayFadeFraction = 0.7f;
  Vec3 m_lightDirection{0.0f, -1.0f, 0.0f};
  std::string m_billboardPath;
  float m_billboardDistanceScale = 1.0f;
  float m_billboardFadeScale = 0.5f;
  Vec3 m_billboardLightScale{0.5f, 0.5f, 0.5f};
  bool m_useNewBillboardFadeFunc = true;
  float m_mipmapBias = 0.0f;
  float m_textureLodBias = 1.9f;
  float m_time = 0.0f;
  std::vector<TreeMeshGeometry*> m_trees;
  std::vector<QueuedBillboard> m_billboards;
  std::vector<TreeMeshGeometry*> m_meshes;
  IRenderView* m_view = nullptr;
  IRenderContext* m_drawer = nullptr;
  IVertexBlock* m_billboardBlock = nullptr;
  IShaderProgram* m_billboardShader = nullptr;
  bool m_initialised = false;
  CaptureHook m_captureHook = nullptr;
};

// One captured view (w x h, 32-bit BGRA rows of pitch bytes) into column
// `column` of the billboard (rows of billboardPitch bytes): the alpha, which
// holds what the leaves let through, is turned over, and the colour is
// divided by it, so that blending with it gives back the captured colour.
void foldBillboardColumn(const uint8_t* capture, int32_t pitch, uint32_t width, uint32_t height, uint8_t* billboard,
                         int32_t billboardPitch, uint32_t column);

// The singleton seen as its class, or null.
TreeRenderer* treeRenderer();

}  // namespace orka::tes2::geom
