#include "engine/geom/StandardMeshTemplate.h"

#include "engine/core/ClassManager.h"
#include "engine/core/MemoryAccounting.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/MeshModule.h"
#include "engine/io/StreamHolder.h"
#include "engine/core/ByteOrder.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/StreamUtil.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"

namespace orka::tes2::geom {

int32_t g_simplifyMeshes = 0;
bool g_forceSwSkinning = false;
int32_t g_drawCollisionLods = -1;

StandardMeshMaterial::~StandardMeshMaterial() {
  if (subShader) subShader->release();
  if (vertexBlock) vertexBlock->release();
  if (indexBlock) indexBlock->release();
  if (shadowIndexBlock) shadowIndexBlock->release();
}

StandardMeshTemplate::StandardMeshTemplate() {
  setTextureFadeMaxDist(200.0f);
  for (int i = 0; i < c_maxLods; ++i) m_lodDistances[i] = float(i) * 150.0f;
  if (gRenderer) {
    m_globalClusterName = gRenderer->getGlobalClusterName();
    m_shadowClusterName = m_globalClusterName;
  }
}

StandardMeshTemplate::~StandardMeshTemplate() {
  if (!m_name.empty())
    memoryAccounting().remove("StandardMeshTemplate", "StandardMeshTemplate", m_name, int32_t(sizeof *this));
  unload();
  m_shadowLods.clear();
  releaseCollision();
  releaseDebugBlocks();
  if (m_lightmapTexture) m_lightmapTexture->release();
}

IBase* StandardMeshTemplate::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case 2:
    case IID_IGeometryTemplate:
    case IID_IStandardMeshTemplate: return static_cast<IGeometryTemplate*>(this);
    case IID_IFileTemplate: return static_cast<IFileTemplate*>(this);
    case IID_IScalable: return static_cast<IScalable*>(this);
    case IID_IScriptWriter: return static_cast<IScriptWriter*>(this);
    default: return nullptr;
  }
}

void StandardMeshTemplate::setName(const std::string& name) {
  if (!m_name.empty())
    memoryAccounting().remove("StandardMeshTemplate", "StandardMeshTemplate", m_name, int32_t(sizeof *this));
  m_name = name;
  if (!m_name.empty())
    memoryAccounting().add("StandardMeshTemplate", "StandardMeshTemplate", m_name, int32_t(sizeof *this));
}

IGeometry* StandardMeshTemplate::createGeometry() {
  if (!m_loaded && !load()) return nullptr;
  return newGeometry();
}

void StandardMeshTemplate::setLodDistance(int32_t index, float distance) {
  if (index >= 0 && index < c_maxLods) m_lodDistances[index] = distance;
}

float StandardMeshTemplate::getLodDistance(int32_t index) const {
  if (index < 0 || index >= getLodCount()) return 0.0f;
  return m_lodDistances[index];
}

bool StandardMeshTemplate::reload() {
  unload();
  return load();
}

void StandardMeshTemplate::setTextureFadeMaxDist(float d) {
  m_textureFadeMaxDist = d;
  m_textureFadeInverseSquare = 1.0f / (d * d);
}

std::string StandardMeshTemplate::getPath() const { return m_path ? *m_path : c_standardMeshPrefix; }

bool StandardMeshTemplate::load() {
  if (!openAndRead() || !bindShaders()) return false;
  m_loaded = true;
  if (m_builder) m_builder->release();
  m_builder = nullptr;
  if (gShaderManager)
    m_builder = queryAs<IStandardMeshSubShaderBuilder>(gShaderManager->getSubShaderBuilder("StandardMesh"),
                                                       IID_IStandardMeshSubShaderBuilder);
  if (m_builder) m_builder->addRef();
  return true;
}

void StandardMeshTemplate::unload() {
  m_lods.clear();
  m_flagTable.clear();
  if (m_builder) m_builder->release();
  m_builder = nullptr;
  m_loaded = false;
}

bool StandardMeshTemplate::openAndRead() {
  io::StreamHolder holder;
  if (!holder.open(getPath() + m_file + ".sm", 2, 0, 0)) return false;
  return read(holder.get());
}

bool StandardMeshTemplate::read(io::IBasicStream* stream) {
  if (!readHeader(stream) || !readCollisionMeshes(stream) || !readLods(stream)) return false;
  if (m_version > 8) {
    uint32_t hasShadow = 0;
    if (io::StreamUtil::read(stream, &hasShadow, 4) != 4) {
      ORKA_GEOM_ERROR << m_file << ".sm ends before its shadow lods";
      return false;
    }
    hasShadow = getLE32(reinterpret_cast<const uint8_t*>(&hasShadow));
    if (hasShadow && !readShadowLods(stream)) return false;
    if (!readPortalMesh(stream)) return false;
  }
  if (m_hasObjectLightmap && gTextureManager) {
    const std::string name = "Texture/ObjectLightmaps/" + m_name + ".tga";
    if (io::g_fileManager && io::g_fileManager->exists(name)) {
      if (ITexture* texture = gTextureManager->getTexture(name)) {
        if (m_lightmapTexture) m_lightmapTexture->release();
        m_lightmapTexture = texture;
      }
    }
  }
  return true;
}

void StandardMeshTemplate::releaseCollision() {
  for (auto& entry : m_collisionMeshes)
    if (entry.first) entry.first->release();
  m_collisionMeshes.clear();
  if (m_portalMesh) m_portalMesh->release();
  m_portalMesh = nullptr;
  m_portalIntersection = nullptr;
}

void StandardMeshTemplate::releaseDebugBlocks() {
  if (m_debugBlocks.vertices) m_debugBlocks.vertices->release();
  if (m_debugBlocks.indexes) m_debugBlocks.indexes->release();
  m_debugBlocks = CollisionDebugBlocks{};
}

bool StandardMeshTemplate::bindShaders() {
  m_transparencyClass = 1;
  m_flagTable.clear();
  const bool classify = g_simplifyMeshes == 0 || isAnimated();
  for (size_t l = 0; l < m_lods.size(); ++l) {
    for (size_t i = 0; i < m_lods[l].size(); ++i) {
      StandardMeshMaterial& material = *m_lods[l][i];
      IShader* shader = nullptr;
      if (gShaderManager) {
        shader = !material.name.empty() && material.name[0] == '/'
                     ? gShaderManager->getShader(material.name.substr(1))
                     : gShaderManager->getShader("StandardMesh/" + m_file + "/" + material.name);
      }
      if (material.subShader) material.subShader->release();
      material.subShader = shader;
      if (!classify) continue;
      if ((shader && shader->isTranslucent()) || (material.flags & c_fadeInMaterial)) m_transparencyClass = 2;
      if (!isAnimated() && (material.flags & 1)) m_flagTable[{int(l), int(i)}] = shader;
    }
  }
  return true;
}

}  // namespace orka::tes2::geom
