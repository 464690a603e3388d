#pragma once
// A bot's paths: four caches, one active, each holding a request and the
// strategic areas and local positions found for it. The search runs in time
// slices over the pathfinding's search resources: a strategic search over
// the strategic areas first, then one local leg per area, each appended to
// the local path the bot follows. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/navigation/AStarEngine.h"
#include "ai/bot/navigation/AStarLocalSearch.h"
#include "ai/bot/world/MapPos.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class IAIPathfinding;
class PotentialObstacles;

// A world position as a map position: each coordinate truncated toward zero.
inline MapPos truncatedMapPos(const tes2::Vec3& v) { return MapPos{int32_t(v.x), int32_t(v.y), int32_t(v.z)}; }

enum PathCacheKind : int32_t { PCFirst = 0, PCSecond = 1, PCThird = 2, PCThirdObject = 3, PCAvoid = 4 };
enum PathCacheState : int32_t { PCSStrategic = 0, PCSLocal = 1, PCSComplete = 2, PCSNone = 3 };

// The receiver of its own searches: strategic areas while the state is 0,
// local positions while it is 1.
struct PathCache : public PathVisitor {
  static constexpr uint32_t c_flagStuck = 1;
  static constexpr uint32_t c_flagWaypointConsumed = 2;
  static constexpr uint32_t c_flagReplan = 4;

  void visit(const MapPos& pos) override;
  void clear();

  int32_t progress = 0;
  int32_t aimingPos = 0;
  int32_t state = PCSNone;
  MapPos goal;
  MapPos start;
  MapPos resolvedGoal;
  MapPos lastPassed;
  float goalX = 0.0f;
  float goalZ = 0.0f;
  double budget = 0.0;
  MapPos lastWaypoint;
  float goalRadius = 0.0f;
  float legRadius = 0.0f;
  MapPos legGoal;
  std::deque<MapPos> strategic;
  std::deque<MapPos> local;
  uint32_t flags = 0;
};

// What the caches need of the bot at a request or a search step.
struct BotPathContext {
  IAIPathfinding* pathfinding = nullptr;
  int32_t vehicle = -1;
  tes2::Vec2 position;  // the bot's world x and z
  // The start trail: the bot's position, then evasion points.
  std::vector<tes2::Vec3> startTrail;
  std::vector<AvoidCircle> obstacleCircles;
  // Whether the bot could go straight from one world point to another, past
  // what the maps do not draw (a building's walls and doorway); null: it
  // could. A request from a blocked cell prefers a way out it can take.
  std::function<bool(const tes2::Vec3& from, const tes2::Vec3& to)> wayClear;

  // Following: the bot's geometry and motion (BotPathFollowing.cpp).
  tes2::Vec3 worldPosition;  // P
  tes2::Vec2 collisionCentre;  // C on the map plane
  float botRadius = 0.0f;
  float speed = 0.0f;
  float angularVelocityY = 0.0f;
  BotLodLevel lod = BLLFull;
  // The bot's potential obstacles; null or empty when it has none. A re-plan
  // around them builds its start trail here.
  PotentialObstacles* obstacles = nullptr;
};

// Frames without progress: since the last path request, and since the last
// reset of the paths. Both grow and clear together; a new search clears the
// request counter only.
struct ObstructionDetection {
  uint32_t requestCount = 0;
  uint32_t totalCount = 0;
};

class BotPaths {
 public:
  static constexpr float c_reuseDistanceSquared = 64.0f;
  static constexpr float c_strategicTolerance = 0.01f;
  static constexpr uint32_t c_stuckFrames = 150;
  static constexpr uint32_t c_failFrames = 400;
  static constexpr uint32_t c_obstructedFrames = 3000;

  BotPaths();
  ~BotPaths();
  BotPaths(const BotPaths&) = delete;
  BotPaths& operator=(const BotPaths&) = delete;

  // Kind 0 to 3 (3 is recorded as 2); false for another kind, a goal the
  // pathfinding does not accept or a start it does not accept with no valid
  // cell within reuse distance of it, the cache then unchanged. A start on a
  // blocked cell gives way to the nearest valid one the bot can go to
  // straight (the context's wayClear), else to the nearest valid one.
  bool requestPath(BotPathContext& context, const tes2::Vec3& goal, int32_t kind, float goalRadius);
  // One step of the active cache's search within budget seconds; false when it failed.
  bool updatePathSearch(BotPathContext& context, double budget, bool& stillRunning, bool* waitingForSearch);
  void resetPaths(IAIPathfinding* pathfinding);
  void setActiveCache(IAIPathfinding* pathfinding, int32_t kind);

  int32_t getActiveCache() const { return m_activeCache; }
  PathCache& active() { return *m_active; }
  const PathCache& cache(int32_t index) const { return m_caches[size_t(index)]; }
  PathCache& cache(int32_t index) { return m_caches[size_t(index)]; }
  int32_t getRunningSearch() const { return m_runningSearch; }
  // -1 when the active local path is empty.
  int32_t getAimingPos() const { return m_active->local.empty() ? -1 : m_active->aimingPos; }
  bool hasCompletePath() const { return m_active->state == PCSComplete; }

  // --- Following (BotPathFollowing.cpp) ---
  // The aim along the active path; finished tells whether the path is done.
  // False when there is no path or it has failed now.
  bool getAimPosition(BotPathContext& context, bool& finished, MapPos& out);
  // Drops reached or passed first positions of every cache; whether the
  // active cache made progress.
  bool updatePathProgress(const BotPathContext& context);
  // Complete, one local position left, not stuck.
  bool isPathFinished() const;
  // The total counter; true when it exceeds 3000 frames.
  bool getObstructionCount(uint32_t& count) const {
    count = m_obstruction.totalCount;
    return count > c_obstructedFrames;
  }
  const ObstructionDetection& obstruction() const { return m_obstruction; }
  // The requests that began a search afresh (not reusing the cache's path)
  // since the last call: a bot whose plans ask anew faster than a search ends
  // never gets its path.
  uint32_t takeFreshRequests() {
    const uint32_t n = m_freshRequests;
    m_freshRequests = 0;
    return n;
  }
  // R less the rotated centre offset, raised to 0.5 at or below 0.5, times 0.99.
  static float botRadius(float boundingRadius, float centreOffset);
  // Every request cache (not the avoidance cache) re-plans at its next aim.
  void requestReplan();

 private:
  PathCache* cacheOf(int32_t kind);
  bool canReusePath(BotPathContext& context, PathCache& cache, const MapPos& resolvedGoal);
  bool strategicStep(BotPathContext& context, PathCache& cache, bool& stillRunning, bool* waitingForSearch);
  bool localStep(BotPathContext& context, PathCache& cache, bool& stillRunning, bool* waitingForSearch);
  void release(IAIPathfinding* pathfinding);

  PathCache m_caches[4];
  int32_t m_activeCache = PCFirst;
  PathCache* m_active;
  int32_t m_avoidOverriddenCache = PCFirst;
  int32_t m_runningSearch = -1;
  ObstructionDetection m_obstruction;
  uint32_t m_freshRequests = 0;
  bool replanAroundObstacles(BotPathContext& context, PathCache& cache);
  bool aimIsBlocked(const BotPathContext& context, const MapPos& target) const;
  void countStill() {
    ++m_obstruction.requestCount;
    ++m_obstruction.totalCount;
  }
};

}  // namespace orka::ks::ai
