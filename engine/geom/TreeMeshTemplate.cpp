#include "engine/geom/TreeMeshTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/ClassManager.h"
#include "engine/geom/BinaryStream.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/GeomUtil.h"
#include "engine/geom/TreeMeshGeometry.h"
#include "engine/geom/TreeRenderer.h"
#include "engine/io/IStream.h"
#include "engine/io/StreamHolder.h"
#include "engine/io/StreamUtil.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderProgram.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ITextureManager.h"

namespace orka::tes2::geom {

namespace {

constexpr int32_t c_treeMeshVersion = 3;

bool readRangeList(BinaryReader& in, std::vector<TreeTextureRange>& list) {
  // A record takes at least its three words.
  int32_t count = in.count(12, "texture ranges");
  if (!in.ok()) return false;
  list.resize(size_t(count));
  for (TreeTextureRange& range : list) {
    range.firstIndex = uint32_t(in.i32());
    range.triangleCount = uint32_t(in.i32());
    int32_t length = in.count(1, "texture name");
    if (!in.ok()) return false;
    range.textureName.resize(size_t(length));
    if (length > 0 && !in.bytes(range.textureName.data(), uint32_t(length))) return false;
  }
  return in.ok();
}

}  // namespace

TreeMeshTemplate::TreeMeshTemplate() = default;

TreeMeshTemplate::~TreeMeshTemplate() {
  unload();
  releaseAndClear(m_billboardTexture);
}

IBase* TreeMeshTemplate::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case 2:
    case IID_IGeometryTemplate:
    case IID_ITreeMeshTemplate:
      return static_cast<IGeometryTemplate*>(this);
    case IID_IScriptWriter:
      return static_cast<IScriptWriter*>(this);
    case IID_IScalable:
      return static_cast<IScalable*>(this);
    case IID_IFileTemplate:
      return static_cast<IFileTemplate*>(this);
    default:
      return nullptr;
  }
}

IGeometry* TreeMeshTemplate::createGeometry() {
  if (!m_loaded && !load()) return nullptr;
  auto* tree = new TreeMeshGeometry(this);
  m_instances.push_back(tree);
  return tree;
}

void TreeMeshTemplate::removeInstance(TreeMeshGeometry* tree) {
  auto it = std::find(m_instances.begin(), m_instances.end(), tree);
  if (it == m_instances.end()) return;
  m_instances.erase(it);
  if (m_instances.empty()) unload();
}

bool TreeMeshTemplate::writeScript(io::IBasicStream* out) {
  const std::string line = "GeometryTemplate.create TreeMesh " + m_name + "\n";
  return io::StreamUtil::write(out, line.data(), uint32_t(line.size())) == line.size();
}

void TreeMeshTemplate::setBillboard(bool on) {
  m_billboard = on;
  if (m_loaded && on) loadBillboardTexture();
}

std::string TreeMeshTemplate::billboardTextureName() const {
  TreeRenderer* renderer = treeRenderer();
  return (renderer ? renderer->getBillboardPath() : std::string()) + "/" + m_name;
}

void TreeMeshTemplate::loadBillboardTexture() {
  if (!gTextureManager) return;
  releaseAndClear(m_billboardTexture);
  // Billboards hold their views side by side: mipmaps would bleed them together.
  // An override, so the level the options chose stays for every other texture.
  gTextureManager->setSkipMipmapsOverride(0);
  m_billboardTexture = gTextureManager->getTexture(billboardTextureName());
  gTextureManager->setSkipMipmapsOverride(-1);
}

void TreeMeshTemplate::reloadBillboardTexture() {
  if (gTextureManager) gTextureManager->unload(billboardTextureName());
  releaseAndClear(m_billboardTexture);
  if (m_billboard) loadBillboardTexture();
}

bool TreeMeshTemplate::reload() {
  unload();
  bool ok = load();
  reloadBillboardTexture();
  return ok;
}

bool TreeMeshTemplate::load() {
  io::StreamHolder file;
  if (!file.open("TreeMesh/" + m_file + ".tm", 2, 0, 0)) {
    ORKA_GEOM_ERROR << "TreeMesh file \"" << m_file << "\" not found";
    return false;
  }
  if (!read(file.get())) {
    unload();
    return false;
  }
  IRenderer* renderer = gRenderer;
  if (renderer) {
    renderer->beginBlockCluster("TreeMesh/" + m_name + "/BlockCluster", 0, 0, "");
    if (!m_vertices.empty() && !m_indexes.empty()) {
      m_vertexBlock = renderer->createVertexBlock(0x11, c_treeVertexFormat, uint32_t(m_vertices.size() / c_treeVertexBytes));
      m_indexBlock = renderer->createIndexBlock(0x11, false, uint32_t(m_indexes.size()));
    }
    renderer->endBlockCluster();
    if (m_vertexBlock) m_vertexBlock->write(m_vertices.data(), 0, uint32_t(m_vertices.size()));
    fillIndexBlock(m_indexBlock, m_indexes);
  }
  if (m_vertices.empty() || m_indexes.empty())
    ORKA_GEOM_ERROR << "TreeMesh file \"" << m_file << "\" contains 0 triangles!";
  if (!m_ranges[SpriteRanges].empty() && renderer) {
    m_spriteShader = renderer->createVertexShader("Shaders/Tree/Sprite", {c_treeVertexFormat});
    m_spriteFogShader = renderer->createVertexShader("Shaders/Tree/SpriteFog", {c_treeVertexFormat});
  }
  if (gTextureManager)
    for (auto& list : m_ranges)
      for (TreeTextureRange& range : list) range.texture = gTextureManager->getTexture(range.textureName);
  m_centre = (m_bounds.min + m_bounds.max) * 0.5f;
  m_bounds.updateRadii();
  m_gradientBounds.updateRadii();
  m_horizontalExtent = std::max({std::fabs(m_bounds.min.x), std::fabs(m_bounds.min.z), std::fabs(m_bounds.max.x),
                                 std::fabs(m_bounds.max.z)});
  m_halfHeight = (m_bounds.max.y - m_bounds.min.y) * 0.5f;
  if (m_billboard) loadBillboardTexture();
  m_loaded = true;
  return true;
}

bool TreeMeshTemplate::read(io::IBasicStream* stream) {
  BinaryReader in(stream);
  const int32_t version = in.i32();
  in.i32();  // carries nothing
  if (!in.ok() || version != c_treeMeshVersion) {
    ORKA_GEOM_ERROR << "TreeMesh file \"" << m_file << "\" has version " << version << ", not "
                    << c_treeMeshVersion;
    return false;
  }
  const int32_t views = in.i32();
  m_bounds.min = in.vec3();
  m_bounds.max = in.vec3();
  m_gradientBounds.min = in.vec3();
  m_gradientBounds.max = in.vec3();
  if (in.ok() && views < 1) in.fail("billboard view count below 1");
  m_billboardViews = uint32_t(views);
  for (auto& list : m_ranges)
    if (!readRangeList(in, list)) break;
  const int32_t classId = in.i32();
  if (in.ok() && classId != 0) {
    IBase* object = g_classManager ? g_classManager->createInstance(ClassId(classId), IID_ICollisionGeometry, nullptr)
                                   : nullptr;
    m_collision = static_cast<ICollisionGeometry*>(object);
    auto* serial = m_collision ? static_cast<ISerializable*>(m_collision->queryInterface(IID_ISerializable)) : nullptr;
    if (!serial || !serial->read(stream)) {
      in.fail("collision sub-object of class " + std::to_string(classId) + " cannot be read");
    } else {
      m_collisionMesh = static_cast<ICollisionMesh*>(m_collision->queryInterface(IID_ICollisionMesh));
    }
  }
  const int32_t vertexCount = in.count(c_treeVertexBytes, "vertices");
  if (in.ok()) {
    m_vertices.resize(size_t(vertexCount) * c_treeVertexBytes);
    in.bytes(m_vertices.data(), uint32_t(m_vertices.size()));
  }
  const int32_t indexCount = in.count(2, "index values");
  if (in.ok()) {
    m_indexes.resize(size_t(indexCount));
    for (uint16_t& index : m_indexes) index = in.u16();
  }
  if (in.ok()) {
    for (uint16_t index : m_indexes)
      if (index >= uint32_t(vertexCount)) {
        in.fail("index value " + std::to_string(index) + " past " + std::to_string(vertexCount) + " vertices");
        break;
      }
  }
  if (in.ok() && !checkRanges()) in.fail("a texture range lies past the index values");
  if (!in.ok()) {
    ORKA_GEOM_ERROR << "TreeMesh file \"" << m_file << "\" refused: " << in.error();
    return false;
  }
  return true;
}

bool TreeMeshTemplate::checkRanges() const {
  const uint64_t indexCount = m_indexes.size();
  for (int list = 0; list < 4; ++list) {
    // Lists 1 and 3 hold one block per view; the others are drawn from their first index.
    const uint64_t blocks = (list == ViewRanges || list == SpriteRanges) ? m_billboardViews : 1;
    for (const TreeTextureRange& range : m_ranges[list])
      if (uint64_t(range.firstIndex) + uint64_t(range.triangleCount) * 3 * blocks > indexCount) return false;
  }
  return true;
}

void TreeMeshTemplate::releaseDevice() {
  releaseAndClear(m_vertexBlock);
  releaseAndClear(m_indexBlock);
  releaseAndClear(m_spriteShader);
  releaseAndClear(m_spriteFogShader);
}

void TreeMeshTemplate::unload() {
  for (auto& list : m_ranges) {
    for (TreeTextureRange& range : list) releaseAndClear(range.texture);
    list.clear();
  }
  releaseDevice();
  m_collisionMesh = nullptr;  // a view of m_collision
  releaseAndClear(m_collision);
  m_vertices.clear();
  m_indexes.clear();
  m_collisionLod = 0;
  m_loaded = false;
}

}  // namespace orka::tes2::geom
