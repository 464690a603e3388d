#pragma once
// Everything the AI knows about where units can go on the current level: the
// search maps (one per way of moving, a pyramid of levels), the search types
// with their strategic grids, the vehicles that name a search type, and the
// pool of A* search resources. Two faces: IAIPathfinding for the queries and
// searches, IAIPathfindingSetup for what the level's AI scripts configure,
// build, load and check. The grid shifts and cell sizes are shared by all map
// code. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/navigation/AStarEngine.h"
#include "ai/bot/navigation/AStarLocalSearch.h"
#include "ai/bot/navigation/AStarStrategicSearch.h"
#include "ai/bot/world/IAIPassability.h"
#include "ai/bot/world/MapPos.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class IRenderView;
}
namespace orka::tes2::geom {
class ITerrain;
}

namespace orka::ks::ai {

class BitMatrix;
class BlockMap;
class IPathMapScene;
class SearchMap;
class SearchTypeContext;
class StrategicGrid;

// --- Debug views: one object's AI mesh, three corners per triangle in the
// object's own space, and where the object stands. ---
struct AIMeshObject {
  tes2::Mat4 world;
  std::vector<tes2::Vec3> corners;
};
// --- end of debug views ---

// A named search map and how it is built.
struct SearchMapEntry {
  SearchMapEntry();
  ~SearchMapEntry();
  float brushRadius = 0.0f;  // in cells
  bool obstacleMode = false;
  AStarLocalSearch localSearch;
  AStarStrategicSearch strategicSearch;
  std::array<float, 2> sliceHeights{};
  std::vector<tes2::Vec2> spawnPoints;
  std::unique_ptr<SearchMap> localMap;
};

// A strategic grid over one search map at one level.
struct SearchType {
  SearchType();
  ~SearchType();
  int32_t searchMapIndex = 0;
  std::unique_ptr<SearchTypeContext> context;
  std::unique_ptr<StrategicGrid> grid;
  SearchMapEntry* searchMap = nullptr;
};

// A kind of vehicle the searches are made for; distinct from the AI
// settings' vehicle types. Without a search type it is not used.
struct PathfindingVehicle {
  std::string name;
  int32_t smoothing = 5;
  int32_t smoothingLevel = 0;
  SearchType* searchType = nullptr;
};

// The queries and searches. A vehicle id of -1 stands for no vehicle in
// particular: every position is valid and passable for it.
// isVehicleUsed and isPassable come with IAIPassability.
class IAIPathfinding : public IAIPassability {
 public:
  virtual int32_t getNumberOfSearchMaps() = 0;
  virtual int32_t getNumberOfSearchTypes() = 0;
  virtual int32_t getNumberOfVehicles() = 0;
  virtual int32_t getNumberOfSearches() = 0;
  // Empty outside the vehicles.
  virtual const std::string& getVehicleName(int32_t vehicle) = 0;
  virtual int32_t findVehicle(const std::string& name) = 0;
  virtual const std::string& getLocalMapName(int32_t vehicle) = 0;
  virtual const std::string& getStrategicMapName(int32_t vehicle) = 0;
  virtual int32_t getSmoothing(int32_t vehicle) = 0;
  virtual int32_t getSmoothingLevel(int32_t vehicle) = 0;
  virtual bool isInLocalArea(int32_t vehicle, const MapPos& a, const MapPos& b) = 0;
  virtual bool isInLocalAreaWorld(int32_t vehicle, const tes2::Vec3& a, const tes2::Vec3& b) = 0;
  virtual bool getLocalAreaBounds(int32_t vehicle, const tes2::Vec2& a, const tes2::Vec2& b, tes2::Vec2& maximum,
                                  tes2::Vec2& minimum, tes2::Vec2& centre) = 0;
  virtual bool getLocalAreaBoundsOf(int32_t vehicle, const tes2::Vec2& a, tes2::Vec2& maximum, tes2::Vec2& minimum,
                                    tes2::Vec2& centre) = 0;
  virtual int32_t getLevel(int32_t vehicle) = 0;
  virtual int32_t getLastLevel(int32_t vehicle) = 0;
  virtual bool walkLineOnLevel(int32_t vehicle, const tes2::Vec2& from, const tes2::Vec2& to, int32_t level,
                               tes2::Vec2& last) = 0;
  virtual bool walkLine(int32_t vehicle, const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& last) = 0;
  virtual bool findFirstPassableOnLevel(int32_t vehicle, const tes2::Vec2& from, const tes2::Vec2& to,
                                        tes2::Vec2& found, int32_t level) = 0;
  virtual bool findFirstPassable(int32_t vehicle, const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& found) = 0;
  virtual bool acquireSearch(int32_t& resource) = 0;
  // The caller's number becomes -1.
  virtual void releaseSearch(int32_t& resource) = 0;
  virtual bool findLocalPathRing(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to,
                                 float goalRadius, PathRing& ring, int32_t& written, bool& done) = 0;
  virtual bool findLocalPath(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to, float goalRadius,
                             int32_t count, MapPos* out, int32_t& written) = 0;
  virtual bool findLocalPathWorld(int32_t resource, int32_t vehicle, const tes2::Vec3& from, const tes2::Vec3& to,
                                  float goalRadius, int32_t count, MapPos* out, int32_t& written) = 0;
  // Time-sliced: call again with resume while it answers true with
  // stillRunning set; the path goes to result when it is found. circles (may
  // be null or empty) are areas the path keeps out of. budget is in seconds
  // and is decreased by the time spent.
  virtual bool runLocalSearch(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to,
                              float goalRadius, double& budget, PathVisitor* result, bool& stillRunning, bool resume,
                              const std::vector<AvoidCircle>* circles) = 0;
  virtual bool findStrategicPath(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to,
                                 int32_t count, MapPos* out, int32_t& written, float value) = 0;
  virtual bool findStrategicPathWorld(int32_t resource, int32_t vehicle, const tes2::Vec3& from, const tes2::Vec3& to,
                                      int32_t count, MapPos* out, int32_t& written, float value) = 0;
  virtual bool runStrategicSearch(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to,
                                  float value, double& budget, PathVisitor* result, bool& stillRunning,
                                  bool resume) = 0;
  virtual bool isSameStrategicArea(int32_t vehicle, const MapPos& a, const MapPos& b) = 0;
  virtual bool isPassableOnLevel(int32_t vehicle, const tes2::Vec2& point, int32_t level) = 0;
  virtual bool isCellPassableOnLevel(int32_t vehicle, const MapPos& pos, int32_t level) = 0;
  virtual bool isValidPosition(int32_t vehicle, const MapPos& pos) = 0;
  // mixed (may be null) receives the block's mixed flag.
  virtual int32_t getAreaCount(int32_t vehicle, const MapPos& pos, bool* mixed) = 0;
  virtual int32_t findArea(int32_t vehicle, int32_t first, const MapPos& pos) = 0;
  virtual bool getStrategicPosition(int32_t vehicle, const MapPos& pos, MapPos& out) = 0;
  virtual void getAreaPosition(MapPos& out, int32_t vehicle, const MapPos& pos, int32_t area) = 0;
  virtual bool getStrategicArea(int32_t vehicle, const MapPos& pos, MapPos& out) = 0;
  virtual bool isValidForAllVehicles(const MapPos& pos) = 0;
  virtual void getOwnAreaPosition(int32_t vehicle, const MapPos& pos, MapPos& out) = 0;
  virtual bool findNearestValidPosition(int32_t vehicle, const MapPos& pos, MapPos& out) = 0;
  virtual bool collectAreasInRadius(int32_t vehicle, const MapPos& pos, int32_t radius, std::vector<MapPos>& out) = 0;
  virtual int32_t getPathPoints(int32_t resource, int32_t count, MapPos* out) = 0;
  virtual void getLocalAreaBoundsOfCell(int32_t vehicle, const MapPos& pos, MapPos& minimum, MapPos& maximum) = 0;
  virtual SearchTypeContext* getTaskScheduler(int32_t vehicle) = 0;
  virtual int32_t findCoarsestPassableLevel(int32_t vehicle, MapPos& pos) = 0;
  virtual int32_t findCoarsestPassableLevelWorld(int32_t vehicle, const tes2::Vec3& pos) = 0;
  virtual bool reset() = 0;
  virtual uint32_t getDebugLevel() = 0;
};

// What the level's AI scripts configure, build, load and check. The create
// and validate operations answer a report text.
class IAIPathfindingSetup {
 public:
  virtual ~IAIPathfindingSetup() = default;
  virtual int32_t getNumberOfVehicles() = 0;
  virtual void setNumberOfSearches(int32_t count) = 0;
  // Refused with a message when the name cannot be a file name.
  virtual bool addSearchMap(const std::string& name, bool waterVehicle, float waterDepth, float maxSlopeDegrees,
                            float brushRadius, float sliceHeight1, float sliceHeight2, bool obstacleMode,
                            int32_t firstLevel = 0, int32_t lastLevel = 2) = 0;
  virtual bool addSearchType(const std::string& name, int32_t searchMap, int32_t level) = 0;
  virtual bool isVehicleUsed(int32_t vehicle) = 0;
  virtual void clearMaps() = 0;
  virtual void setSearchMapMaxSlope(int32_t searchMap, float value) = 0;
  virtual float getSearchMapMaxSlope(int32_t searchMap) = 0;
  virtual void setWaterDepth(int32_t searchMap, float value) = 0;
  virtual float getWaterDepth(int32_t searchMap) = 0;
  virtual void setWaterCutOffDepth(int32_t searchMap, float value) = 0;
  virtual float getWaterCutOffDepth(int32_t searchMap) = 0;
  virtual void setBrush(int32_t searchMap, float radius) = 0;
  virtual float getBrush(int32_t searchMap) = 0;
  virtual void setSmoothing(int32_t vehicle, int32_t value) = 0;
  virtual int32_t getSmoothing(int32_t vehicle) = 0;
  virtual void setSmoothingLevel(int32_t vehicle, int32_t level) = 0;
  virtual int32_t getSmoothingLevel(int32_t vehicle) = 0;
  virtual void setLocalLevelCost(int32_t vehicle, const std::vector<uint32_t>& costs) = 0;
  virtual void setMapSpawnPoints(int32_t searchMap, const std::vector<tes2::Vec2>& points) = 0;
  virtual bool loadMaps() = 0;
  virtual bool loadSearchMaps() = 0;
  virtual bool loadSearchTypes() = 0;
  virtual std::string createMaps(int32_t vehicle) = 0;
  virtual std::string createSearchMaps(int32_t vehicle) = 0;
  virtual std::string createSearchTypes(int32_t vehicle) = 0;
  virtual std::string createAllMaps() = 0;
  virtual std::string createAllSearchMaps() = 0;
  virtual std::string createAllSearchTypes() = 0;
  virtual std::string validateMaps() = 0;
  virtual void setPotentialObstacleScale(float scale) = 0;
  virtual float getPotentialObstacleScale() = 0;
  virtual void setPotentialObstacleRange(float range) = 0;
  virtual float getPotentialObstacleRange() = 0;
  virtual bool reset() = 0;
  virtual void setAIMeshDrawing(bool on) = 0;
  virtual bool getAIMeshDrawing() = 0;
  virtual void drawAIMeshes() = 0;
  // Bits 0 to 4: landscape, flooding, objects, triangle removal, object-local.
  virtual void setMapDrawingBit(int32_t bit, bool on) = 0;
  virtual bool getMapDrawingBit(int32_t bit) = 0;
  virtual void compileAIMeshes() = 0;
  virtual void setDebugLevel(uint32_t level) = 0;
  virtual uint32_t getDebugLevel() = 0;
};

class PathfindingMapManager : public IAIPathfinding, public IAIPathfindingSetup {
 public:
  static constexpr int32_t c_blockShift = 6;
  static constexpr int32_t c_blockSize = 1 << c_blockShift;
  static constexpr uint32_t c_defaultMapDrawing = 15;

  PathfindingMapManager();
  ~PathfindingMapManager() override;
  PathfindingMapManager(const PathfindingMapManager&) = delete;
  PathfindingMapManager& operator=(const PathfindingMapManager&) = delete;

  // --- IAIPathfinding ---
  int32_t getNumberOfSearchMaps() override { return int32_t(m_searchMaps.size()); }
  int32_t getNumberOfSearchTypes() override { return int32_t(m_searchTypes.size()); }
  int32_t getNumberOfVehicles() override { return int32_t(m_vehicles.size()); }
  bool isVehicleUsed(int32_t vehicle) override;
  int32_t getNumberOfSearches() override { return int32_t(m_numberOfSearches); }
  const std::string& getVehicleName(int32_t vehicle) override;
  int32_t findVehicle(const std::string& name) override;
  const std::string& getLocalMapName(int32_t vehicle) override;
  const std::string& getStrategicMapName(int32_t vehicle) override;
  int32_t getSmoothing(int32_t vehicle) override;
  int32_t getSmoothingLevel(int32_t vehicle) override;
  bool isInLocalArea(int32_t vehicle, const MapPos& a, const MapPos& b) override;
  bool isInLocalAreaWorld(int32_t vehicle, const tes2::Vec3& a, const tes2::Vec3& b) override;
  bool getLocalAreaBounds(int32_t vehicle, const tes2::Vec2& a, const tes2::Vec2& b, tes2::Vec2& maximum,
                          tes2::Vec2& minimum, tes2::Vec2& centre) override;
  bool getLocalAreaBoundsOf(int32_t vehicle, const tes2::Vec2& a, tes2::Vec2& maximum, tes2::Vec2& minimum,
                            tes2::Vec2& centre) override;
  int32_t getLevel(int32_t vehicle) override;
  int32_t getLastLevel(int32_t vehicle) override;
  bool walkLineOnLevel(int32_t vehicle, const tes2::Vec2& from, const tes2::Vec2& to, int32_t level,
                       tes2::Vec2& last) override;
  bool walkLine(int32_t vehicle, const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& last) override;
  bool findFirstPassableOnLevel(int32_t vehicle, const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& found,
                                int32_t level) override;
  bool findFirstPassable(int32_t vehicle, const tes2::Vec2& from, const tes2::Vec2& to, tes2::Vec2& found) override;
  bool acquireSearch(int32_t& resource) override;
  void releaseSearch(int32_t& resource) override;
  bool findLocalPathRing(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to, float goalRadius,
                         PathRing& ring, int32_t& written, bool& done) override;
  bool findLocalPath(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to, float goalRadius,
                     int32_t count, MapPos* out, int32_t& written) override;
  bool findLocalPathWorld(int32_t resource, int32_t vehicle, const tes2::Vec3& from, const tes2::Vec3& to,
                          float goalRadius, int32_t count, MapPos* out, int32_t& written) override;
  bool runLocalSearch(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to, float goalRadius,
                      double& budget, PathVisitor* result, bool& stillRunning, bool resume,
                      const std::vector<AvoidCircle>* circles) override;
  bool findStrategicPath(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to, int32_t count,
                         MapPos* out, int32_t& written, float value) override;
  bool findStrategicPathWorld(int32_t resource, int32_t vehicle, const tes2::Vec3& from, const tes2::Vec3& to,
                              int32_t count, MapPos* out, int32_t& written, float value) override;
  bool runStrategicSearch(int32_t resource, int32_t vehicle, const MapPos& from, const MapPos& to, float value,
                          double& budget, PathVisitor* result, bool& stillRunning, bool resume) override;
  bool isSameStrategicArea(int32_t vehicle, const MapPos& a, const MapPos& b) override;
  bool isPassableOnLevel(int32_t vehicle, const tes2::Vec2& point, int32_t level) override;
  bool isPassable(int32_t vehicle, const tes2::Vec2& point) override;
  bool isCellPassableOnLevel(int32_t vehicle, const MapPos& pos, int32_t level) override;
  bool isValidPosition(int32_t vehicle, const MapPos& pos) override;
  int32_t getAreaCount(int32_t vehicle, const MapPos& pos, bool* mixed) override;
  int32_t findArea(int32_t vehicle, int32_t first, const MapPos& pos) override;
  bool getStrategicPosition(int32_t vehicle, const MapPos& pos, MapPos& out) override;
  // False at the first vehicle whose strategic map has no area at pos; true
  // when none fails, also without vehicles.
  bool checkStrategicPositionForAll(const MapPos& pos) const;
  void getAreaPosition(MapPos& out, int32_t vehicle, const MapPos& pos, int32_t area) override;
  bool getStrategicArea(int32_t vehicle, const MapPos& pos, MapPos& out) override;
  bool isValidForAllVehicles(const MapPos& pos) override;
  void getOwnAreaPosition(int32_t vehicle, const MapPos& pos, MapPos& out) override;
  bool findNearestValidPosition(int32_t vehicle, const MapPos& pos, MapPos& out) override;
  bool collectAreasInRadius(int32_t vehicle, const MapPos& pos, int32_t radius, std::vector<MapPos>& out) override;
  int32_t getPathPoints(int32_t resource, int32_t count, MapPos* out) override;
  void getLocalAreaBoundsOfCell(int32_t vehicle, const MapPos& pos, MapPos& minimum, MapPos& maximum) override;
  SearchTypeContext* getTaskScheduler(int32_t vehicle) override;
  int32_t findCoarsestPassableLevel(int32_t vehicle, MapPos& pos) override;
  int32_t findCoarsestPassableLevelWorld(int32_t vehicle, const tes2::Vec3& pos) override;
  bool reset() override;
  uint32_t getDebugLevel() override { return m_debugLevel; }

  // --- IAIPathfindingSetup ---
  void setNumberOfSearches(int32_t count) override;
  bool addSearchMap(const std::string& name, bool waterVehicle, float waterDepth, float maxSlopeDegrees,
                    float brushRadius, float sliceHeight1, float sliceHeight2, bool obstacleMode,
                    int32_t firstLevel = 0, int32_t lastLevel = 2) override;
  bool addSearchType(const std::string& name, int32_t searchMap, int32_t level) override;
  void clearMaps() override;
  void setSearchMapMaxSlope(int32_t searchMap, float value) override;
  float getSearchMapMaxSlope(int32_t searchMap) override;
  void setWaterDepth(int32_t searchMap, float value) override;
  float getWaterDepth(int32_t searchMap) override;
  void setWaterCutOffDepth(int32_t searchMap, float value) override;
  float getWaterCutOffDepth(int32_t searchMap) override;
  void setBrush(int32_t searchMap, float radius) override;
  float getBrush(int32_t searchMap) override;
  void setSmoothing(int32_t vehicle, int32_t value) override;
  void setSmoothingLevel(int32_t vehicle, int32_t level) override;
  void setLocalLevelCost(int32_t vehicle, const std::vector<uint32_t>& costs) override;
  void setMapSpawnPoints(int32_t searchMap, const std::vector<tes2::Vec2>& points) override;
  bool loadMaps() override;
  bool loadSearchMaps() override;
  bool loadSearchTypes() override;
  std::string createMaps(int32_t vehicle) override;
  std::string createSearchMaps(int32_t vehicle) override;
  std::string createSearchTypes(int32_t vehicle) override;
  std::string createAllMaps() override;
  std::string createAllSearchMaps() override;
  std::string createAllSearchTypes() override;
  std::string validateMaps() override;
  void setPotentialObstacleScale(float scale) override { m_potentialObstacleScale = scale; }
  float getPotentialObstacleScale() override { return m_potentialObstacleScale; }
  void setPotentialObstacleRange(float range) override { m_potentialObstacleRange = range; }
  float getPotentialObstacleRange() override { return m_potentialObstacleRange; }
  void setAIMeshDrawing(bool on) override;
  bool getAIMeshDrawing() override { return m_aiMeshDrawing; }
  void drawAIMeshes() override;
  void setMapDrawingBit(int32_t bit, bool on) override;
  bool getMapDrawingBit(int32_t bit) override;
  void compileAIMeshes() override;
  void setDebugLevel(uint32_t level) override { m_debugLevel = level; }

  // Called by the AI main object each frame and on its debug draw.
  virtual void drawDebug(tes2::IRenderView* view);
  // How many bots the searches are shared among.
  virtual void setBotLoad(int /*load*/) {}

  // --- Debug views: the AI meshes of the world's objects. ---
  virtual void collectAIMeshes(std::vector<AIMeshObject>& /*out*/) {}
  // --- end of debug views ---

  // The current level's "Pathfinding/" folder.
  virtual std::string pathfindingFolder();

  const SearchMapEntry* getSearchMapEntry(int32_t index) const;
  const PathfindingVehicle* getVehicle(int32_t vehicle) const;
  // The free list of search resources, front first; whether one is in use.
  const std::deque<int32_t>& getFreeSearches() const { return m_freeSearches; }
  bool isSearchInUse(int32_t resource) const;
  const AStarEngine* getSearchEngine(int32_t resource) const;

 protected:
  // What the maps are built from: the level's terrain and its objects.
  virtual tes2::geom::ITerrain* terrain();
  virtual std::unique_ptr<IPathMapScene> makeScene();

 private:
  struct SearchResource {
    std::unique_ptr<AStarEngine> engine;
    bool inUse = false;
  };

  SearchType* typeOf(int32_t vehicle) const;
  BlockMap* levelMap(int32_t vehicle, int32_t level) const;
  bool insideGrid(int32_t x, int32_t z) const;
  bool validResource(int32_t resource) const;
  // The supercover walk: normal continues over passable cells, inverted
  // over blocked ones. last receives the last passable cell.
  bool walkCells(int32_t vehicle, int32_t level, const MapPos& from, const MapPos& to, bool inverted, MapPos& last,
                 bool& sawPassable);
  void buildSearchMap(SearchMapEntry& entry, int32_t recordedId, IPathMapScene& scene, const std::string& folder);
  bool runSearch(int32_t resource, const AStarSearch& problem, bool resume, double& budget, bool& stillRunning);
  MapPos nearestAreaPosition(SearchType& type, const MapPos& block, const MapPos& pos);

  std::vector<std::unique_ptr<SearchMapEntry>> m_searchMaps;
  std::vector<std::unique_ptr<SearchType>> m_searchTypes;
  std::vector<std::unique_ptr<PathfindingVehicle>> m_vehicles;
  float m_potentialObstacleScale = 1.0f;
  float m_potentialObstacleRange = 10.0f;
  uint32_t m_numberOfSearches = 0;
  std::deque<int32_t> m_freeSearches;
  std::vector<SearchResource> m_searches;
  bool m_aiMeshDrawing = false;
  uint32_t m_mapDrawing = c_defaultMapDrawing;
  uint32_t m_debugLevel = 0;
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

// The current level's folder as the game server names it; empty without one.
std::string aiLevelPath();

// The faces of the AI main object's pathfinding; null without one.
IAIPathfinding* getAIPathfinding();
IAIPathfindingSetup* getAIPathfindingSetup();

}  // namespace orka::ks::ai
