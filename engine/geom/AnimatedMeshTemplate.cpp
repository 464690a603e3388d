#include "engine/geom/AnimatedMeshTemplate.h"

#include "engine/geom/GeomLog.h"
#include "engine/geom/MeshModule.h"
#include "engine/geom/Skin.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/geom/VertexBytes.h"

namespace orka::tes2::geom {

float g_animatedMeshDiffuseFactor = 1.0f;
Vec3 g_animatedMeshAmbientColor{0.3f, 0.3f, 0.3f};

AnimatedMeshTemplate::AnimatedMeshTemplate() = default;

AnimatedMeshTemplate::~AnimatedMeshTemplate() { resetSkinning(); }

void AnimatedMeshTemplate::resetSkinning() {
  if (m_shadowVertexShader) m_shadowVertexShader->release();
  m_shadowVertexShader = nullptr;
  for (IVertexBlock*& block : m_dynamicBlocks) {
    if (block) block->release();
    block = nullptr;
  }
  m_skinnedBytes.fill(0);
  for (auto& used : m_usedSkinVertices) used.clear();
  for (auto& palette : m_bonePalettes) palette.clear();
  m_skin.reset();
  m_hardwareReady = false;
  m_skinningPrepared = false;
  m_boundBoneCount = 0;
}

bool AnimatedMeshTemplate::reload() {
  // The reloaded lods hold the file's 32-byte vertices again: the converted
  // 64-byte blocks and the palettes made for them no longer match.
  resetSkinning();
  return StandardMeshTemplate::reload();
}

IBase* AnimatedMeshTemplate::queryInterface(InterfaceId iid) {
  if (iid == IID_ISkinnedTemplate) return static_cast<ISkinnedTemplate*>(this);
  return StandardMeshTemplate::queryInterface(iid);
}

bool AnimatedMeshTemplate::readLod(io::IBasicStream* stream, StandardMeshLod& lod, int index) {
  const bool ok = StandardMeshTemplate::readLod(stream, lod, index);
  if (!m_skin) {
    if (m_skinFile.empty()) ORKA_GEOM_ERROR << "setSkin not used on geometrytemplate " << m_name;
    bool loaded = false;
    auto skin = std::make_unique<Skin>(m_skinFile, loaded, nullptr);
    // A refused skin is tried again with the next lod.
    if (loaded) m_skin = std::move(skin);
  }
  return ok;
}

bool AnimatedMeshTemplate::getVertexData(std::vector<Vec3>& out) {
  if (!m_skinningPrepared && !load()) return false;
  if (m_skin) return false;
  for (StandardMeshLod& lod : m_lods) {
    for (auto& material : lod) {
      IVertexBlock* block = material->vertexBlock;
      void* data = nullptr;
      const uint64_t bytes = uint64_t(material->vertexCount) * 32;
      if (!block || bytes > block->getSize() || !block->lock(&data, 0, uint32_t(bytes))) {
        ORKA_GEOM_ERROR << "lock vertexbuffer fails 1";
        return false;
      }
      if (!data) {
        block->unlock(false);
        ORKA_GEOM_ERROR << "lock vertexbuffer fails 2";
        return false;
      }
      const auto* vertex = static_cast<const uint8_t*>(data);
      for (uint32_t i = 0; i < material->vertexCount; ++i, vertex += 32) out.push_back(readVec3At(vertex));
      block->unlock(false);
    }
  }
  if (out.empty()) {
    ORKA_GEOM_ERROR << "getVertexData sz=0 " << m_name << " m_lodBlocks.size()=" << m_lods.size();
    return false;
  }
  return true;
}

}  // namespace orka::tes2::geom
