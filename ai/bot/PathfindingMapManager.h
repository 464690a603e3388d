#pragma once
// The pathfinding maps, as far as the AI main object drives them; inert until
// the pathfinding lands. The grid shifts and scale factors are shared by all
// map code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class IRenderView;
}

namespace orka::ks::ai {

// --- Debug views: one object's AI mesh, three corners per triangle in the
// object's own space, and where the object stands. ---
struct AIMeshObject {
  tes2::Mat4 world;
  std::vector<tes2::Vec3> corners;
};
// --- end of debug views ---


// A kind of vehicle the searches are made for; distinct from the AI
// settings' vehicle types.
struct PathfindingVehicle {
  std::string name;
  bool inUse = false;
  std::string localMapName;
  std::string strategicMapName;
  int32_t minSmoothingLevel = 0;
  int32_t maxSmoothingLevel = 0;
};

// Counts and names of the pathfinding.
class IAIPathfinding {
 public:
  virtual ~IAIPathfinding() = default;
  virtual int32_t getNSearchMaps() { return 0; }
  virtual int32_t getNSearchTypes() { return 0; }
  virtual int32_t getNVehicles() { return 0; }
  virtual int32_t numAStarResources() { return 0; }
  // Null outside the vehicles.
  virtual const PathfindingVehicle* getVehicle(int32_t /*index*/) { return nullptr; }
  // Whether a vehicle of the search type may stand at the map-plane point
  // (world x, world z); nothing is passable without maps.
  virtual bool isPassable(int32_t /*searchType*/, const tes2::Vec2& /*point*/) { return false; }
};

// Building, loading and tuning of the search maps. The create and validate
// operations answer a report text.
class IAIPathfindingMaps {
 public:
  virtual ~IAIPathfindingMaps() = default;
  virtual void addSearchMap(const std::string& /*name*/, int32_t /*localResolution*/,
                            int32_t /*strategicResolution*/) {}
  virtual bool addSearchType(const std::string& /*name*/, int32_t /*mapIndex*/, int32_t /*value*/) { return false; }
  virtual void clearMaps() {}
  virtual void numAStarResources(int32_t /*count*/) {}
  virtual void setMapSpawnPoints(int32_t /*mapIndex*/, const std::vector<tes2::Pos3>& /*positions*/) {}
  virtual int32_t getNMapVehicles() { return 0; }
  virtual bool isVehicleInUse(int32_t /*vehicle*/) { return false; }
  virtual void setSmoothing(int32_t /*vehicle*/, float /*value*/) {}
  virtual float getSmoothing(int32_t /*vehicle*/) { return 0.0f; }
  virtual void setSmoothingLevel(int32_t /*vehicle*/, int32_t /*level*/) {}
  virtual int32_t getSmoothingLevel(int32_t /*vehicle*/) { return 0; }
  virtual void setLocalLevelCost(int32_t /*vehicle*/, const std::vector<float>& /*costs*/) {}
  virtual std::string createMaps(int32_t /*vehicle*/) { return {}; }
  virtual std::string createSearchMaps(int32_t /*vehicle*/) { return {}; }
  virtual std::string createSearchTypes(int32_t /*vehicle*/) { return {}; }
  virtual std::string createAllMaps() { return {}; }
  virtual std::string createAllSearchMaps() { return {}; }
  virtual std::string createAllSearchTypes() { return {}; }
  virtual std::string validateMaps() { return {}; }
  virtual void loadMaps() {}
  virtual void loadSearchMaps() {}
  virtual void loadSearchTypes() {}
};

// The manager answers both faces; inert, with no maps and no vehicles.
class PathfindingMapManager : public IAIPathfinding, public IAIPathfindingMaps {
 public:
  ~PathfindingMapManager() override = default;
  using IAIPathfinding::numAStarResources;
  using IAIPathfindingMaps::numAStarResources;
  virtual void reset() {}
  virtual void drawDebug(tes2::IRenderView* /*view*/) {}
  // How many bots the searches are shared among.
  virtual void setBotLoad(int /*load*/) {}

  // --- Debug views: the AI meshes of the world's objects. ---
  virtual void collectAIMeshes(std::vector<AIMeshObject>& /*out*/) {}
  // --- end of debug views ---
};

struct PathfindingGrid {
  std::array<uint32_t, 3> width{};
  std::array<uint32_t, 3> size{};
  std::array<uint32_t, 3> mask{};
  std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
  std::array<float, 3> inverseScale{1.0f, 1.0f, 1.0f};
};

// Widths for x, y and z: each width w gives the size 1 << (w mod 32) and the
// mask size - 1.
void setPathfindingGridShifts(uint32_t xBits, uint32_t yBits, uint32_t zBits);
// Cell sizes in world units per axis; each reciprocal is 1.0 / size in double,
// stored as float.
void setPathfindingCellSizes(float sizeX, float sizeY, float sizeZ);
const PathfindingGrid& getPathfindingGrid();

// The faces of the AI main object's pathfinding; null without one.
IAIPathfinding* getAIPathfinding();
IAIPathfindingMaps* getAIPathfindingMaps();

}  // namespace orka::ks::ai
