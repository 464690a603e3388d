#pragma once
// Fills a search map from the loaded level: terrain, water and a damaging
// ground material decide where the vehicle may stand; objects are cut at the
// vehicle's heights and their outlines widened by its footprint; the ground
// under objects that cover it is opened again; cells out of reach of the seed
// points are closed; the coarser levels follow from level 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/navigation/BitMatrix.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::tes2::geom {
class ICollisionMesh;
}

namespace orka::ks::ai {

class SearchMap;

// The build passes.
enum SearchMapBuildFlag : int32_t {
  c_buildLandscape = 1,
  c_buildFlooding = 2,
  c_buildObjects = 4,
  c_buildGroundOpening = 8,
  c_buildObjectImages = 0x10,
};

// A cover polygon of an AI object, in the object's own frame.
struct CoverPolygon {
  std::vector<tes2::Vec3> vertices;
  tes2::Vec3 normal;
  tes2::Vec3 reference;  // the mean of the vertices
};

// One object of the level as the builder reads it, with its child chain.
struct PathMapObject {
  std::string templateName;
  bool obstacle = false;   // an obstacle template's object
  bool lodHolder = false;  // answers the level-of-detail interface
  uint32_t informationTypes = 0;  // of its AI component; bit n for type n
  bool mobile = false;            // its AI component has a Mobile plug-in
  std::vector<CoverPolygon> cover;
  tes2::Mat4 transform;  // translation in the last row
  float radius = 0.0f;
  // Held while the build runs; null when there is none.
  tes2::geom::ICollisionMesh* collisionMesh = nullptr;
  tes2::geom::ICollisionMesh* aiMesh = nullptr;
  std::vector<PathMapObject> children;

  tes2::Vec3 position() const { return transform.row(3); }
};

// What the builder reads of the level besides the terrain.
class IPathMapScene {
 public:
  virtual ~IPathMapScene() = default;
  // The terrain material that damages; -1 for none.
  virtual int32_t damagingMaterial() = 0;
  // The level's objects in the object table's order.
  virtual std::vector<PathMapObject> objects() = 0;
};

// The running program's level: the game server's damaging material and the
// object manager's objects with their AI components and meshes.
std::unique_ptr<IPathMapScene> makeWorldPathMapScene();

class SearchMapBuilder {
 public:
  SearchMapBuilder(SearchMap& map, IPathMapScene& scene);

  // footprint: the vehicle's disk (BitMatrix::disk); seeds: map-plane points
  // (x, z) every free cell must be reachable from; sliceHeights: the heights
  // above an object's lowest vertex at which it is cut.
  void build(const BitMatrix& footprint, const std::vector<tes2::Vec2>& seeds,
             const std::vector<float>& sliceHeights, int32_t flags, bool obstacleMode);

  // Draws one object's cut outline into the object layer (footprint null:
  // only the cells it touches).
  void rasterizeObject(const PathMapObject& object, const std::vector<float>& sliceHeights,
                       const BitMatrix* footprint);
  // Sets (value 1) or clears the cells of a world segment in the object layer.
  void stampSegment(const tes2::Vec3& p, const tes2::Vec3& q, const BitMatrix* footprint, uint32_t value);

  const BitMatrix& objectLayer() const { return m_layer; }

 private:
  void clearLevels();
  void landscapePass(const BitMatrix& footprint);
  bool pointPasses(float x, float z) const;
  void objectPass(const BitMatrix& footprint, const std::vector<float>& sliceHeights, bool obstacleMode);
  void groundOpeningPass();
  void copyLayerToLevel0();
  void floodPass(const std::vector<tes2::Vec2>& seeds);
  void pyramidPass();

  SearchMap& m_map;
  IPathMapScene& m_scene;
  int32_t m_flags = 0;
  int32_t m_forbiddenMaterial = -1;
  BitMatrix m_layer;
  std::vector<PathMapObject> m_objects;         // the scene's, during a build
  std::vector<const PathMapObject*> m_drawn;    // for the ground opening
};

}  // namespace orka::ks::ai
