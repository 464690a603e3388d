#include "ai/bot/world/AIMeshCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>

#include "ai/bot/core/CheckAllocation.h"
#include "engine/core/Debug.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/StandardMeshTemplate.h"
#include "engine/io/StreamHolder.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"
#include "platform/sys/Path.h"

namespace orka::ks::ai {

namespace {

constexpr const char* c_folder = "AIMeshes/";
constexpr uint32_t c_triangleBytes = 36;
constexpr size_t c_maxTriangles = 65535;

void meshError(const std::string& text) { ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << text; }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

void putFloat(std::vector<uint8_t>& out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(bits >> (8 * i)));
}

float getFloat(const uint8_t* in) {
  const uint32_t bits = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

}  // namespace

// --- The cache ---

AIMeshCache::~AIMeshCache() { releaseAll(); }

tes2::geom::ICollisionMesh* AIMeshCache::findMesh(const std::string& name) {
  auto [it, inserted] = m_meshes.try_emplace(name);
  Entry& entry = it->second;
  if (inserted) {
    auto* meshTemplate = checkAllocation(new (std::nothrow) tes2::geom::StandardMeshTemplate());
    if (!meshTemplate) return nullptr;
    meshTemplate->setName(name);
    meshTemplate->setFile(name);
    meshTemplate->setPath(c_folder);
    // A failed name is remembered: it is not loaded again.
    if (!meshTemplate->load()) {
      meshTemplate->release();
      return nullptr;
    }
    tes2::geom::IGeometry* instance = meshTemplate->newGeometry();  // "mem err" without the pool
    if (!instance) {
      meshTemplate->release();
      return nullptr;
    }
    entry = {meshTemplate, instance};
  }
  return tes2::queryAs<tes2::geom::ICollisionMesh>(entry.instance, tes2::geom::IID_ICollisionMesh);
}

tes2::geom::ICollisionMesh* AIMeshCache::findMeshForObject(tes2::world::IObject* object) {
  const std::string geometry = geometryNameOf(object);
  return geometry.empty() ? nullptr : findMesh(aiMeshNameOf(geometry));
}

bool AIMeshCache::releaseAll() {
  for (auto& [name, entry] : m_meshes) {
    if (entry.instance) entry.instance->release();
    if (entry.meshTemplate) entry.meshTemplate->release();
  }
  m_meshes.clear();
  return true;
}

std::string aiMeshNameOf(const std::string& geometryName) {
  const size_t cut = geometryName.rfind('_');
  return (cut == std::string::npos ? geometryName : geometryName.substr(0, cut)) + "_a1";
}

std::string geometryNameOf(tes2::world::IObject* object) {
  auto* geometry = object ? static_cast<tes2::geom::IGeometry*>(
                                object->getComponent(tes2::world::CIGeometry, tes2::world::CIGeometry))
                          : nullptr;
  tes2::geom::IGeometryTemplate* geometryTemplate = geometry ? geometry->getTemplate() : nullptr;
  return geometryTemplate ? geometryTemplate->getName() : std::string();
}

// --- ".aim" files ---

bool convertAIMesh(const std::string& smFileName, IAIMeshManager& meshes) {
  const std::string base = smFileName.size() >= 3 ? smFileName.substr(0, smFileName.size() - 3) : smFileName;
  tes2::geom::ICollisionMesh* mesh = meshes.findMesh(base);
  if (!mesh) {
    meshError(std::string(c_folder) + smFileName + ": the mesh does not load; no AI mesh written");
    return false;
  }
  const size_t triangles = size_t(std::max(mesh->getFaceCount(), 0));
  // The count is 16 bits: a larger mesh would be cut to an arbitrary part of its shape.
  if (triangles > c_maxTriangles) {
    meshError(std::string(c_folder) + smFileName + ": " + std::to_string(triangles) +
              " triangles are more than an AI mesh holds (65535); no AI mesh written");
    return false;
  }
  const tes2::geom::CollisionVertex* vertices = mesh->getVertices();
  const tes2::geom::CollisionMeshFace* faces = mesh->getFaces();
  const size_t vertexCount = size_t(std::max(mesh->getVertexCount(), 0));
  std::vector<uint8_t> data{uint8_t(triangles & 0xFF), uint8_t(triangles >> 8)};
  data.reserve(2 + triangles * c_triangleBytes);
  for (size_t t = 0; t < triangles; ++t) {
    for (uint16_t v : {faces[t].vertex[0], faces[t].vertex[1], faces[t].vertex[2]}) {
      const tes2::Vec3 p = v < vertexCount ? vertices[v].position : tes2::Vec3();
      putFloat(data, p.x);
      putFloat(data, p.y);
      putFloat(data, p.z);
    }
  }
  const std::string path = std::string(c_folder) + base + ".aim";
  tes2::io::StreamHolder file;
  if (!file.open(path, 0, 2, 0) || file.write(data.data(), uint32_t(data.size())) != data.size()) {
    meshError(path + " cannot be written");
    return false;
  }
  return true;
}

void compileAIMeshes() {
  if (!IAIMeshManager::instance()) checkAllocation(new (std::nothrow) AIMeshCache());  // stays registered
  IAIMeshManager* meshes = IAIMeshManager::instance();
  std::vector<std::string> names;
  std::error_code error;
  const std::string folder = orka::platform::resolvePath("AIMeshes");
  if (std::filesystem::is_directory(folder, error)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file(error) && name.size() > 3 && lower(name.substr(name.size() - 3)) == ".sm")
        names.push_back(name);
    }
  }
  if (names.empty()) {
    std::cout << "No *.sm files in AIMeshes directory!\n" << std::flush;
    return;
  }
  std::sort(names.begin(), names.end());
  if (!meshes) return;
  for (const std::string& name : names) convertAIMesh(name, *meshes);
}

bool readAIMesh(const std::string& geometryName, AIMeshTriangles& out) {
  out.corners.clear();
  const std::string path = std::string(c_folder) + aiMeshNameOf(geometryName) + ".aim";
  tes2::io::StreamHolder file;
  if (!file.open(path, 2, 0, 0)) return false;
  const uint32_t size = file.getSize();
  uint8_t head[2] = {};
  if (size < 2 || file.read(head, 2) != 2) {
    meshError(path + ": shorter than its triangle count");
    return false;
  }
  const uint32_t count = uint32_t(head[0]) | uint32_t(head[1]) << 8;
  if (size < 2 + count * c_triangleBytes) {
    meshError(path + ": " + std::to_string(count) + " triangles do not fit its " + std::to_string(size) + " bytes");
    return false;
  }
  std::vector<uint8_t> data(size_t(count) * c_triangleBytes);
  if (!data.empty() && file.read(data.data(), uint32_t(data.size())) != data.size()) {
    meshError(path + ": cannot be read");
    return false;
  }
  out.corners.reserve(size_t(count) * 3);
  for (size_t i = 0; i < data.size(); i += 12)
    out.corners.emplace_back(getFloat(&data[i]), getFloat(&data[i + 4]), getFloat(&data[i + 8]));
  return true;
}

}  // namespace orka::ks::ai
