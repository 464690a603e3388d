#pragma once
// The AI's simplified meshes: standard meshes under "AIMeshes/" named after
// an object's geometry with the ending "_a1". The cache loads each once and
// remembers a name that failed; the ".aim" files that compileAIMeshes writes
// hold the same triangles as a flat list (a 16-bit count, then three corners
// of three floats per triangle, little-endian), which the AI reads back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ai/bot/core/AISingleInstance.h"
#include "engine/core/Vec.h"

namespace orka::tes2::geom {
class ICollisionMesh;
class IGeometry;
class StandardMeshTemplate;
}  // namespace orka::tes2::geom

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks::ai {

// The single mesh manager: the most recently made cache.
class IAIMeshManager : public AISingleInstance<IAIMeshManager> {
 public:
  virtual ~IAIMeshManager() = default;
  // The collision mesh of "AIMeshes/<name>.sm", or null.
  virtual tes2::geom::ICollisionMesh* findMesh(const std::string& name) = 0;
  // The mesh of the object's geometry name up to its last '_' with "_a1".
  virtual tes2::geom::ICollisionMesh* findMeshForObject(tes2::world::IObject* object) = 0;
  virtual bool releaseAll() = 0;

 protected:
  IAIMeshManager() : AISingleInstance<IAIMeshManager>(this) {}
};

class AIMeshCache final : public IAIMeshManager {
 public:
  AIMeshCache() = default;
  ~AIMeshCache() override;
  AIMeshCache(const AIMeshCache&) = delete;
  AIMeshCache& operator=(const AIMeshCache&) = delete;

  tes2::geom::ICollisionMesh* findMesh(const std::string& name) override;
  tes2::geom::ICollisionMesh* findMeshForObject(tes2::world::IObject* object) override;
  bool releaseAll() override;
  size_t size() const { return m_meshes.size(); }

 private:
  struct Entry {
    tes2::geom::StandardMeshTemplate* meshTemplate = nullptr;
    tes2::geom::IGeometry* instance = nullptr;  // null when the load failed
  };
  std::map<std::string, Entry> m_meshes;
};

// "tank_hull_m1" -> "tank_hull_a1"; a name without '_' stays whole before "_a1".
std::string aiMeshNameOf(const std::string& geometryName);
// The geometry name of the object's geometry component; empty without one.
std::string geometryNameOf(tes2::world::IObject* object);

// Triangles of an ".aim" file, three corners each, in file order.
struct AIMeshTriangles {
  std::vector<tes2::Vec3> corners;
  size_t count() const { return corners.size() / 3; }
};

// Converts "AIMeshes/<name>" (ending ".sm") into "AIMeshes/<base>.aim"
// through the manager; false, with a message, when the mesh does not load,
// has more triangles than the file's count can hold, or the file cannot be made.
bool convertAIMesh(const std::string& smFileName, IAIMeshManager& meshes);
// Converts every "AIMeshes/*.sm" of the working folder (the folder and the
// ending in any case), making a cache when none is registered.
void compileAIMeshes();
// Reads "AIMeshes/<aiMeshNameOf(geometryName)>.aim" through the file manager;
// false for a missing file, and with a message for one shorter than its count asks.
bool readAIMesh(const std::string& geometryName, AIMeshTriangles& out);

}  // namespace orka::ks::ai
