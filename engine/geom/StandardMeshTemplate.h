#pragma once
// The template of a static multi-lod mesh read from a ".sm" file (versions 8
// to 10): lods of materials in renderer blocks, shadow lods, collision lods
// and an optional portal mesh. Shared by every object showing the mesh; the
// per-object part is StandardMeshGeometry. The animated mesh template derives
// from it and replaces the lod reader (isAnimated true, block usage 12).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/geom/StandardMeshInterfaces.h"

namespace orka::tes2 {
class IIndexBlock;
class IShader;
class IVertexBlock;
}  // namespace orka::tes2

namespace orka::tes2::geom {

class StandardMeshGeometry;

struct StandardMeshMaterial {
  StandardMeshMaterial() = default;
  ~StandardMeshMaterial();
  StandardMeshMaterial(const StandardMeshMaterial&) = delete;
  StandardMeshMaterial& operator=(const StandardMeshMaterial&) = delete;

  std::string name;
  IShader* subShader = nullptr;  // counted
  uint32_t primitiveType = 4;
  IVertexBlock* vertexBlock = nullptr;  // counted
  IIndexBlock* indexBlock = nullptr;    // counted
  std::vector<uint8_t> vertexData;      // only between reading and block filling
  std::vector<uint8_t> indexData;
  uint8_t reserved[12] = {};
  uint32_t vertexFormat = 0;
  uint32_t stride = 0;
  uint32_t vertexCount = 0;
  uint32_t flags = 0;  // bit 0: flag table; bit 2: fade-in material
  uint32_t indexCount = 0;
  // Animated templates only: the software path's second index block and, per
  // vertex, its used-skin-vertex slot (-1: none), position, normal and uv.
  IIndexBlock* shadowIndexBlock = nullptr;  // counted
  std::vector<int32_t> skinSlots;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
};

constexpr uint32_t c_fadeInMaterial = 4;
constexpr int c_maxLods = 10;

using StandardMeshLod = std::vector<std::unique_ptr<StandardMeshMaterial>>;

struct MaterialHeader;

class StandardMeshTemplate : public RefCounted<IGeometryTemplate, IFileTemplate, IScalable, IScriptWriter> {
 public:
  StandardMeshTemplate();

  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_StandardMeshTemplate; }
  void setName(const std::string& name) override;
  const std::string& getName() override { return m_name; }
  IGeometry* createGeometry() override;
  void setUsed(bool used) override { m_used = used; }
  bool isUsed() override { return m_used; }
  bool setFile(const std::string& file) override {
    m_file = file;
    return true;
  }
  void setScale(const Vec3& scale) override { m_scale = scale; }
  Vec3 getScale() override { return m_scale; }
  bool writeScript(io::IBasicStream*) override { return false; }

  const std::string& getFile() const { return m_file; }
  int32_t getLodCount() const { return int32_t(m_lods.size()); }
  // Index 10 or more changes nothing.
  void setLodDistance(int32_t index, float distance);
  float getLodDistance(int32_t index) const;
  // The array entry whatever the lod count (the console's view); 0 past the array.
  float getLodDistanceEntry(int32_t index) const { return index >= 0 && index < c_maxLods ? m_lodDistances[index] : 0.0f; }
  virtual bool reload();
  void setTextureFadeMaxDist(float d);
  float getTextureFadeMaxDist() const { return m_textureFadeMaxDist; }
  float getTextureFadeInverseSquare() const { return m_textureFadeInverseSquare; }
  void setAlphaLodDistance(float d) { m_alphaLodDistance = d; }
  float getAlphaLodDistance() const { return m_alphaLodDistance; }
  void setAlphaTestValue(float v) { m_alphaTestValue = v; }
  float getAlphaTestValue() const { return m_alphaTestValue; }
  void setTriangleSortLodDistance(float d) { m_triangleSortLodDistance = d; }
  float getTriangleSortLodDistance() const { return m_triangleSortLodDistance; }
  void setShadowClusterName(const std::string& name) { m_shadowClusterName = name; }
  const std::string& getShadowClusterName() const { return m_shadowClusterName; }
  void setHasDynamicShadow(bool on) { m_hasDynamicShadow = on; }
  bool getHasDynamicShadow() const { return m_hasDynamicShadow; }
  void setShadowAmbient(const Vec3& v) { m_shadowAmbient = v; }
  const Vec3& getShadowAmbient() const { return m_shadowAmbient; }
  void setCullFactor(float f) { m_cullFactor = f; }
  float getCullFactor() const { return m_cullFactor; }
  void setPath(const std::string& path) { m_path = path; }
  std::string getPath() const;

  bool load();
  void unload();
  bool read(io::IBasicStream* stream);
  bool openAndRead();
  virtual bool isAnimated() const { return false; }
  bool bindShaders();
  // Null, with "mem err", without the geometry pool.
  virtual IGeometry* newGeometry();
  // Called by a geometry's last release; nothing to do here.
  virtual void geometryReleased(IGeometry*) {}

  bool isLoaded() const { return m_loaded; }
  uint32_t getVersion() const { return m_version; }
  const BoundingBox& getBounds() const { return m_bounds; }
  float getRadius() const { return m_radius; }
  int32_t getTransparencyClass() const { return m_transparencyClass; }
  const std::vector<StandardMeshLod>& getLods() const { return m_lods; }
  const std::vector<StandardMeshLod>& getShadowLods() const { return m_shadowLods; }
  bool hasObjectLightmap() const { return m_hasObjectLightmap; }
  ITexture* getLightmapTexture() const { return m_lightmapTexture; }
  const std::string& getGlobalClusterName() const { return m_globalClusterName; }
  IStandardMeshSubShaderBuilder* getSubShaderBuilder() const { return m_builder; }

  // Collision lods; an absent entry is a pair of nulls.
  const std::vector<std::pair<ICollisionGeometry*, ICollisionMesh*>>& getCollisionMeshes() const {
    return m_collisionMeshes;
  }
  int32_t getCurrentCollisionLod() const { return m_currentCollisionLod; }
  void setCurrentCollisionLod(int32_t lod) { m_currentCollisionLod = lod; }
  IPortalMesh* getPortalMesh() const { return m_portalMesh; }
  IPortalIntersection* getPortalIntersection() const { return m_portalIntersection; }
  // The materials with flag bit 0, by (lod, material), with their sub-shader (not counted).
  const std::map<std::pair<int, int>, IShader*>& getFlagTable() const { return m_flagTable; }

  // Debug blocks of the collision view, owned here so every geometry shares them.
  struct CollisionDebugBlocks {
    IVertexBlock* vertices = nullptr;
    IIndexBlock* indexes = nullptr;
    int32_t lod = -1;
    uint32_t indexCount = 0;
  };
  CollisionDebugBlocks& collisionDebugBlocks() { return m_debugBlocks; }

 protected:
  ~StandardMeshTemplate() override;

  bool readHeader(io::IBasicStream* stream);
  bool readCollisionMeshes(io::IBasicStream* stream);
  bool readLods(io::IBasicStream* stream);
  virtual bool readLod(io::IBasicStream* stream, StandardMeshLod& lod, int index);
  bool readShadowLods(io::IBasicStream* stream);
  bool readShadowLod(io::IBasicStream* stream, StandardMeshLod& lod);
  bool readPortalMesh(io::IBasicStream* stream);
  // Reads the material header; false on a short read.
  static bool readMaterialHeader(io::IBasicStream* stream, StandardMeshMaterial& material);
  void fillBlocks(StandardMeshLod& lod);
  void fillMergedBlocks(StandardMeshLod& lod);
  void releaseCollision();
  void releaseDebugBlocks();

  std::string m_name;
  std::string m_file;
  std::optional<std::string> m_path;
  bool m_used = true;
  bool m_loaded = false;
  uint32_t m_version = 0;
  BoundingBox m_bounds;
  float m_radius = 0.0f;
  int32_t m_transparencyClass = 1;
  std::vector<StandardMeshLod> m_lods;
  float m_lodDistances[c_maxLods];
  std::vector<StandardMeshLod> m_shadowLods;
  bool m_hasObjectLightmap = false;
  ITexture* m_lightmapTexture = nullptr;
  float m_textureFadeMaxDist = 0.0f;
  float m_textureFadeInverseSquare = 0.0f;
  float m_alphaLodDistance = 100.0f;
  float m_triangleSortLodDistance = 10.0f;
  float m_alphaTestValue = 0.0f;
  bool m_hasDynamicShadow = false;
  Vec3 m_shadowAmbient{0.0f, 0.0f, 0.0f};
  float m_cullFactor = 0.03f;
  Vec3 m_scale{1.0f, 1.0f, 1.0f};
  std::string m_shadowClusterName;
  std::string m_globalClusterName;
  std::string m_workingPath;
  std::vector<std::pair<ICollisionGeometry*, ICollisionMesh*>> m_collisionMeshes;
  int32_t m_currentCollisionLod = 0;
  IPortalMesh* m_portalMesh = nullptr;
  IPortalIntersection* m_portalIntersection = nullptr;
  IStandardMeshSubShaderBuilder* m_builder = nullptr;
  std::map<std::pair<int, int>, IShader*> m_flagTable;
  CollisionDebugBlocks m_debugBlocks;
  // Lod skipping and merged mode state of the current read.
  bool m_skipLod = false;
  uint32_t m_lastVertexCount = 0;
  uint32_t m_mergedStride = 0;
  uint32_t m_mergedFormat = 0;
};

}  // namespace orka::tes2::geom
