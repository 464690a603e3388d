#pragma once
// A bot's potential obstacles: parked vehicles and other objects it ran into
// or was told about, which the search maps do not hold. Each gives circles on
// the map plane that the local searches route around and the aim selection
// does not cross; a new request starts with evasion points that lead away
// from the obstacle the bot touches. Moving, vanished and old distant
// obstacles are forgotten at every search step. Main thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "ai/bot/navigation/AStarLocalSearch.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/utils/MemoryPool.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class BotPaths;
struct BotPathContext;

// What the obstacles need of one AI object, as the bot's side sees it.
struct ObstacleBody {
  bool physical = false;  // resolves with a Physical information part
  bool mobile = false;    // has a Mobile information part
  AIObjectHandle primary = c_noAIObjectHandle;  // itself, or the primary object's handle
  // The AI object of what the object's controlling player controls; none without a player.
  AIObjectHandle playerObject = c_noAIObjectHandle;
  const void* worldObject = nullptr;
  const void* rootWorldObject = nullptr;
  uint32_t types = 0;  // bits of ai::InformationType
  tes2::Vec3 position;
  tes2::Vec3 centreOffset;  // the bounding-box centre rotated by the object's transform
  float boundingRadius = 0.0f;
  tes2::Vec3 velocity;
  tes2::Vec3 angularVelocity;
  tes2::Vec3 direction;   // the AI object's direction
  tes2::Vec3 firstAxis;   // the first row of its orientation
  float maxSpeed = 0.0f;  // its Mobile plug-in's
  // Spacing of the sample points, and the points (world x and z).
  float margin = 0.0f;
  std::vector<tes2::Vec2> footprint;

  bool hasType(int32_t type) const { return type >= 0 && type < 32 && (types & (1u << type)); }
  float speed() const;
};

// The program reads bodies from the AI objects; tests give their own.
class IObstacleWorld {
 public:
  virtual ~IObstacleWorld() = default;
  // False when the handle does not resolve.
  virtual bool describe(AIObjectHandle handle, int32_t side, ObstacleBody& out) = 0;
  // The AI clock's time.
  virtual float now() = 0;
};
IObstacleWorld& programObstacleWorld();

struct PotentialObstacle : public PooledObject<PotentialObstacle, 32> {
  float timeAdded = 0.0f;
  float radius = 0.0f;
  tes2::Vec3 centre;
  float margin = 0.0f;
  std::vector<tes2::Vec2> footprint;
};

// The bot as its obstacles see it; the bot refreshes it before each call.
struct ObstacleOwner {
  AIObjectHandle self = c_noAIObjectHandle;
  int32_t side = 0;
  AIObjectHandle targetVehicle = c_noAIObjectHandle;
  bool known = false;  // self resolved
  ObstacleBody body;
  // The goal of the bot's move order, when it has one with a goal.
  bool hasOrder = false;
  bool orderHasTarget = false;
  tes2::Vec3 orderTarget;
  float orderRadius = 0.0f;
};

class PotentialObstacles {
 public:
  explicit PotentialObstacles(IObstacleWorld* world = nullptr);
  ~PotentialObstacles();
  PotentialObstacles(const PotentialObstacles&) = delete;
  PotentialObstacles& operator=(const PotentialObstacles&) = delete;

  ObstacleOwner& owner() { return m_owner; }
  IObstacleWorld& world() { return *m_world; }

  // False when refused (unresolved, the bot itself or its target vehicle);
  // true also when already present, which keeps its first record unless the
  // object has moved more than c_movedObstacle since (then it is recorded
  // afresh, as a new one is).
  bool add(AIObjectHandle handle, BotPaths& paths);
  static constexpr float c_movedObstacle = 1.0f;
  // Forgets moving, vanished, ignored and old distant obstacles and rebuilds
  // the circles. scale and range are the pathfinding's potential-obstacle values.
  void update(BotPaths& paths, float scale, float range);
  // The bot's position, then evasion points away from the nearest obstacle
  // it touches (a soldier only). False when no way out is found.
  bool buildStartTrail(const BotPathContext& context, std::vector<tes2::Vec3>& trail);

  bool hasObstacles() const { return !m_obstacles.empty(); }
  void getHandles(std::vector<AIObjectHandle>& out) const;
  const PotentialObstacle* find(AIObjectHandle handle) const;
  const std::vector<AvoidCircle>& circles() const { return m_circles; }
  bool changed() const { return m_changed; }
  void clearChanged() { m_changed = false; }
  bool orderBlocked() const { return m_orderBlocked; }
  // The target vehicle, or its primary object for a secondary one.
  AIObjectHandle ignoredObject();
  // The bot's own collision centre C and bounding radius R.
  tes2::Vec3 collisionCentre() const { return m_owner.body.position + m_owner.body.centreOffset; }

 private:
  void record(PotentialObstacle& obstacle, ObstacleBody& body);
  void appendCircles(const PotentialObstacle& obstacle);
  bool acceptTrailPoint(const BotPathContext& context, const tes2::Vec2& from, const tes2::Vec2& to);

  IObstacleWorld* m_world;
  ObstacleOwner m_owner;
  std::map<AIObjectHandle, PotentialObstacle*> m_obstacles;
  std::vector<AvoidCircle> m_circles;
  bool m_changed = false;
  bool m_orderBlocked = false;
};

}  // namespace orka::ks::ai
