#pragma once
// The template of one kind of tree, read from "TreeMesh/<file>.tm" (version 3)
// on the first geometry request and unloaded when the last tree goes: one
// vertex and one index block, four lists of texture ranges (view-dependent,
// trunk, sprites, unused), a collision sub-object, the tree's colours, its
// sway settings and an optional billboard texture.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/geom/TreeSway.h"

namespace orka::tes2 {
class IIndexBlock;
class IShaderProgram;
class ITexture;
class IVertexBlock;
}  // namespace orka::tes2

namespace orka::tes2::io {
class IBasicStream;
}

namespace orka::tes2::geom {

constexpr InterfaceId IID_ITreeMeshTemplate = 0xe1e1e7fb;
constexpr ClassId CLSID_TreeMeshTemplate = 0x12f55800;
constexpr uint32_t c_treeVertexFormat = 0x2451;
constexpr uint32_t c_treeVertexBytes = 44;

class TreeMeshGeometry;

struct TreeTextureRange {
  uint32_t firstIndex = 0;
  uint32_t triangleCount = 0;
  std::string textureName;
  ITexture* texture = nullptr;  // counted
};

// Width and height of one view in pixels, and the number of views.
struct BillboardResolution {
  uint32_t width = 128, height = 128, views = 8;
};

class TreeMeshTemplate : public RefCounted<IGeometryTemplate, IFileTemplate, IScalable, IScriptWriter> {
 public:
  enum RangeList { ViewRanges = 0, TrunkRanges = 1, SpriteRanges = 2, UnusedRanges = 3 };

  TreeMeshTemplate();

  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_TreeMeshTemplate; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  IGeometry* createGeometry() override;
  void setUsed(bool used) override { m_used = used; }
  bool isUsed() override { return m_used; }
  bool setFile(const std::string& file) override {
    m_file = file;
    return true;
  }
  const std::string& getFile() const { return m_file; }
  void setScale(const Vec3& scale) override { m_scale = scale; }
  Vec3 getScale() override { return m_scale; }
  bool writeScript(io::IBasicStream* out) override;

  void setAlphaTestDistance(float v) { m_alphaTestDistance = v; }
  float getAlphaTestDistance() const { return m_alphaTestDistance; }
  // Loads the billboard texture at once when the mesh is loaded.
  void setBillboard(bool on);
  bool getBillboard() const { return m_billboard; }
  void setBillboardResolution(const BillboardResolution& r) { m_billboardResolution = r; }
  const BillboardResolution& getBillboardResolution() const { return m_billboardResolution; }
  void setBillboardDistance(float v) { m_billboardDistance = v; }
  float getBillboardDistance() const { return m_billboardDistance; }
  void setColor(const Vec3& v) { m_color = v; }
  const Vec3& getColor() const { return m_color; }
  void setLightColor(const Vec3& v) { m_lightColor = v; }
  const Vec3& getLightColor() const { return m_lightColor; }
  void setShadowColor(const Vec3& v) { m_shadowColor = v; }
  const Vec3& getShadowColor() const { return m_shadowColor; }
  void setSpecularColor(const Vec3& v) { m_specularColor = v; }
  const Vec3& getSpecularColor() const { return m_specularColor; }
  void setSpecularPower(float v) { m_specularPower = v; }
  float getSpecularPower() const { return m_specularPower; }
  void setGradiantFactor(float v) { m_gradiantFactor = v; }
  float getGradiantFactor() const { return m_gradiantFactor; }
  void setSwayEnable(bool on) { m_swayEnable = on; }
  bool getSwayEnable() const { return m_swayEnable; }
  void setMergeable(bool on) { m_mergeable = on; }
  bool getMergeable() const { return m_mergeable; }
  void setShadowAmbient(const Vec3& v) { m_shadowAmbient = v; }
  const Vec3& getShadowAmbient() const { return m_shadowAmbient; }
  // Never set by a command; kept so a push can be switched per kind of tree.
  bool getSwayForceEnable() const { return m_swayForceEnable; }
  TreeSwaySettings& swaySettings() { return m_sway; }

  void reloadBillboardTexture();
  bool reload();

  bool load();
  void unload();
  // The .tm contents; false, with a log message, when they are not a valid file.
  bool read(io::IBasicStream* stream);
  bool isLoaded() const { return m_loaded; }

  // Called by a tree on its last release.
  void removeInstance(TreeMeshGeometry* tree);
  size_t getInstanceCount() const { return m_instances.size(); }

  const std::vector<TreeTextureRange>& getRanges(RangeList list) const { return m_ranges[list]; }
  uint32_t getBillboardViews() const { return m_billboardViews; }
  const BoundingBox& getBounds() const { return m_bounds; }
  const BoundingBox& getGradientBounds() const { return m_gradientBounds; }
  const Vec3& getCentre() const { return m_centre; }
  float getHorizontalExtent() const { return m_horizontalExtent; }
  float getHalfHeight() const { return m_halfHeight; }
  IVertexBlock* getVertexBlock() const { return m_vertexBlock; }
  IIndexBlock* getIndexBlock() const { return m_indexBlock; }
  IShaderProgram* getSpriteShader() const { return m_spriteShader; }
  IShaderProgram* getSpriteFogShader() const { return m_spriteFogShader; }
  ITexture* getBillboardTexture() const { return m_billboardTexture; }
  std::string billboardTextureName() const;
  uint32_t getIndexCount() const { return uint32_t(m_indexes.size()); }

  ICollisionGeometry* getCollisionGeometry() const { return m_collision; }
  ICollisionMesh* getCollisionMesh() const { return m_collisionMesh; }
  int32_t getCurrentCollisionLod() const { return m_collisionLod; }
  void setCurrentCollisionLod(int32_t lod) { m_collisionLod = lod; }

 protected:
  ~TreeMeshTemplate() override;

 private:
  bool checkRanges() const;
  void loadBillboardTexture();
  void releaseDevice();

  std::string m_name;
  std::string m_file;
  bool m_used = true;
  bool m_loaded = false;
  std::vector<TreeMeshGeometry*> m_instances;
  std::vector<TreeTextureRange> m_ranges[4];
  BoundingBox m_bounds;
  BoundingBox m_gradientBounds;
  Vec3 m_centre;
  float m_horizontalExtent = 0.0f;
  float m_halfHeight = 0.0f;
  uint32_t m_billboardViews = 1;
  float m_alphaTestDistance = 10000.0f;
  float m_billboardDistance = 10000.0f;
  bool m_billboard = false;
  BillboardResolution m_billboardResolution;
  Vec3 m_scale{1.0f, 1.0f, 1.0f};
  Vec3 m_color{1.0f, 1.0f, 1.0f};
  Vec3 m_lightColor{1.0f, 1.0f, 1.0f};
  Vec3 m_shadowColor{0.3f, 0.3f, 0.3f};
  Vec3 m_specularColor{0.2f, 0.2f, 0.0f};
  float m_specularPower = 10.0f;
  float m_gradiantFactor = 1.0f;
  Vec3 m_shadowAmbient{0.0f, 0.0f, 0.0f};
  bool m_mergeable = false;
  bool m_swayEnable = false;
  bool m_swayForceEnable = false;
  TreeSwaySettings m_sway;
  std::vector<uint8_t> m_vertices;
  std::vector<uint16_t> m_indexes;
  IVertexBlock* m_vertexBlock = nullptr;
  IIndexBlock* m_indexBlock = nullptr;
  IShaderProgram* m_spriteShader = nullptr;
  IShaderProgram* m_spriteFogShader = nullptr;
  ITexture* m_billboardTexture = nullptr;
  ICollisionGeometry* m_collision = nullptr;
  ICollisionMesh* m_collisionMesh = nullptr;
  int32_t m_collisionLod = 0;
};

}  // namespace orka::tes2::geom
