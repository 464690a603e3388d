#pragma once
// The template of a skinned mesh: a StandardMesh template that also holds a
// skin and, when the first geometry binds a skeleton, prepares its lods once
// for hardware skinning (converted 64-byte vertices and a bone palette per
// lod, moved by vertex-shader constants) or for software skinning (one
// dynamic block per pass that every material of a lod addresses).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/geom/AnimatedMeshInterfaces.h"
#include "engine/geom/StandardMeshTemplate.h"

namespace orka::tes2 {
class IShaderProgram;
}

namespace orka::tes2::geom {

class AnimatedMeshGeometry;
class Skin;
struct SkinVertex;

// The palette a vertex shader can hold: constants 12 on, three per bone.
constexpr int c_maxPaletteBones = 28;
constexpr uint32_t c_skinningVertexFormat = 0x804851;
constexpr uint32_t c_skinningVertexStride = 64;

class AnimatedMeshTemplate final : public StandardMeshTemplate, public ISkinnedTemplate {
 public:
  AnimatedMeshTemplate();

  uint32_t addRef() override { return StandardMeshTemplate::addRef(); }
  uint32_t release() override { return StandardMeshTemplate::release(); }
  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_AnimatedMeshTemplate; }
  void setSkin(const std::string& file) override { m_skinFile = file; }

  bool isAnimated() const override { return true; }
  // Reads the file and the skin again; the skinning is prepared anew at the next draw.
  bool reload() override;
  IGeometry* newGeometry() override;

  // Called by a geometry binding a skeleton; the work is done once.
  void prepareSkinning(const Skeleton* skeleton, AnimatedMeshGeometry* geometry);
  // The positions of every vertex of every lod; false for skinned templates.
  bool getVertexData(std::vector<Vec3>& out);

  const std::string& getSkinFile() const { return m_skinFile; }
  Skin* getSkin() const { return m_skin.get(); }
  // The bone count of the skeleton the skin was bound to; a skeleton with fewer cannot drive it.
  int32_t getBoundBoneCount() const { return m_boundBoneCount; }
  bool isHardwareReady() const { return m_hardwareReady; }
  bool isSkinningPrepared() const { return m_skinningPrepared; }
  IShaderProgram* getShadowVertexShader() const { return m_shadowVertexShader; }
  // Pass 0 draws, pass 1 casts shadows.
  IVertexBlock* getDynamicBlock(int pass) const { return m_dynamicBlocks[pass & 1]; }
  uint32_t getSkinnedBytes(int lod) const { return m_skinnedBytes[size_t(lod)]; }
  const std::vector<int32_t>& getUsedSkinVertices(int lod) const { return m_usedSkinVertices[size_t(lod)]; }
  const std::vector<uint16_t>& getBonePalette(int lod) const { return m_bonePalettes[size_t(lod)]; }

 protected:
  ~AnimatedMeshTemplate() override;
  bool readLod(io::IBasicStream* stream, StandardMeshLod& lod, int index) override;

 private:
  void prepareSoftware();
  // Back to the state before the first skeleton was bound.
  void resetSkinning();
  void remapLevel(int level);
  // False when a lod's palette cannot fit the vertex shader.
  bool collectPalettes(const std::vector<SkinVertex>& skinVertices);
  void prepareHardware(const Skeleton& skeleton, AnimatedMeshGeometry& geometry);
  int convertMaterial(StandardMeshMaterial& material, int level, const std::vector<SkinVertex>& skinVertices,
                      const Skeleton& skeleton, BoundingBox& box);

  std::array<IVertexBlock*, 2> m_dynamicBlocks{};  // counted
  std::array<uint32_t, c_maxLods> m_skinnedBytes{};
  std::array<std::vector<int32_t>, c_maxLods> m_usedSkinVertices;
  std::string m_skinFile;
  std::unique_ptr<Skin> m_skin;
  IShaderProgram* m_shadowVertexShader = nullptr;  // counted
  bool m_hardwareReady = false;
  bool m_skinningPrepared = false;
  int32_t m_boundBoneCount = 0;
  std::array<std::vector<uint16_t>, c_maxLods> m_bonePalettes;
};

}  // namespace orka::tes2::geom
