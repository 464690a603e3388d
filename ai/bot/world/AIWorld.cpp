#include "ai/bot/world/AIWorld.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectViews.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/BotWorldReads.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IAIDebugShapes.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IAimer.h"
#include "ai/bot/world/InformationGrid.h"
#include "ai/bot/world/MapPlane.h"
#include "engine/core/Random.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ITerrain.h"
#include "engine/rend/Frustum.h"
#include "engine/world/IAIMain.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/module/WorldSize.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreManager.h"
#include "game/spawn/KsSpawnPoint.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/templates/ControlPoint.h"

namespace orka::ks::ai {

namespace world = tes2::world;
using tes2::Vec2;
using tes2::Vec3;

namespace {

uint64_t s_lastWorldSerial = 0;

constexpr float c_ownUnitRadius = 40.0f;
constexpr float c_nearUnitRadius = 50.0f;
constexpr float c_airEnemyRadius = 600.0f;
constexpr float c_groundEnemyRadius = 75.0f;
// A hit on this material holds up only a soldier (the others fall through it).
constexpr int32_t c_soldierOnlyMaterial = 110;
// Cover that lets more than this through does not hide anything.
constexpr double c_opaqueTransparency = 0.1;
// The information parts' slots (they differ from the plug-in kinds).
constexpr int c_physicalInformationPart = 0;
constexpr int c_coverInformationPart = 1;

AIObjectInformation* ownInformation(Bot& bot) { return resolveAIObject(botEquipment(bot)); }

bool hasPart(const AIObjectInformation& information, int index) {
  return (information.getPartMask() & (1u << index)) != 0;
}

class UnitFilter final : public IInformationPredicate {
 public:
  explicit UnitFilter(const AIObjectInformation* exclude, int32_t side = -1) : m_exclude(exclude), m_side(side) {}
  bool accept(AIObjectInformation& information) const override {
    return information.isUnit() && &information != m_exclude && (m_side < 0 || information.getSide() == m_side);
  }

 private:
  const AIObjectInformation* m_exclude;
  int32_t m_side;
};

class EnemyUnitFilter final : public IInformationPredicate {
 public:
  explicit EnemyUnitFilter(int32_t side) : m_side(side) {}
  bool accept(AIObjectInformation& information) const override {
    if (!information.isUnit() || information.getSide() == m_side) return false;
    AIObjectAdapter* aiObject = information.getAIObject();
    return aiObject && isAnyOccupantMatching(aiObject->findInformationHandle(&information), m_side);
  }

 private:
  int32_t m_side;
};

class CoverFilter final : public IInformationPredicate {
 public:
  explicit CoverFilter(int32_t side) : m_side(side) {}
  bool accept(AIObjectInformation& information) const override {
    if (!information.hasType(ITCover) || !hasPart(information, c_coverInformationPart)) return false;
    if (information.hasType(ITStructure)) return true;
    const int32_t side = information.getSide();
    return (side == m_side || side == 0) && !information.hasType(ITAir) && !information.hasType(ITNaval);
  }

 private:
  int32_t m_side;
};

// The blocking rule of the line tests: the objects that stop a line.
class BlockingFilter final : public world::IObjectFilter {
 public:
  BlockingFilter(const AIObjectList* ignore, bool skipCover, bool byPrimary)
      : m_ignore(ignore), m_skipCover(skipCover), m_byPrimary(byPrimary) {}
  bool accept(world::IObject* object) override {
    AIObjectAdapter* aiObject = aiObjectOf(object);
    if (!aiObject) {
      // A part without an AI object of its own (a soldier's collision body)
      // is ignored with the object it belongs to: else every line from a
      // soldier's eye starts inside his own body and is blocked.
      for (world::IObject* parent = object ? object->getParent() : nullptr; parent; parent = parent->getParent())
        if (AIObjectAdapter* owner = aiObjectOf(parent)) return !isIgnored(owner);
      return true;
    }
    if (m_skipCover)
      if (AITemplate* aiTemplate = aiObject->getAITemplate())
        if (auto* cover = dynamic_cast<AICoverPlugIn*>(aiTemplate->getPlugIn(AITemplate::c_cover)))
          if (double(cover->transparency) > c_opaqueTransparency) return false;
    return !isIgnored(aiObject);
  }
  uint32_t getFlags() override { return 0; }
  bool acceptSecondary(world::IObject* object) override { return accept(object); }

 private:
  bool isIgnored(const AIObjectAdapter* aiObject) const {
    if (m_ignore)
      for (AIObjectAdapter* listed : *m_ignore) {
        AIObjectAdapter* compared = listed && m_byPrimary ? listed->getPrimary() : listed;
        if (compared == aiObject) return true;
      }
    return false;
  }

  const AIObjectList* m_ignore;
  bool m_skipCover;
  bool m_byPrimary;
};

class AIObjectFilter final : public world::IObjectFilter {
 public:
  explicit AIObjectFilter(const IAIObjectPredicate* filter) : m_filter(filter) {}
  bool accept(world::IObject* object) override {
    AIObjectAdapter* aiObject = aiObjectOf(object);
    return aiObject && (!m_filter || m_filter->accept(*aiObject));
  }
  uint32_t getFlags() override { return 0; }
  bool acceptSecondary(world::IObject* object) override { return accept(object); }

 private:
  const IAIObjectPredicate* m_filter;
};

tes2::geom::ITerrain* terrain() { return tes2::geom::gTerrain; }

void debugLine(const Vec3& from, const Vec3& to, uint32_t colour, float lifetime) {
  if (IAIDebugShapes* shapes = IAIDebugShapes::instance()) shapes->addLine(from, to, colour, lifetime);
}

tes2::geom::ICollisionMesh* collisionMeshOf(world::IObject* object) {
  auto* geometry = object->getComponent(world::CIGeometry, tes2::geom::IID_ICollisionMesh);
  return static_cast<tes2::geom::ICollisionMesh*>(geometry);
}

bool hasCollisionData(world::IObject* object) {
  tes2::geom::ICollisionMesh* mesh = collisionMeshOf(object);
  return mesh && (mesh->getFaceCount() > 0 || mesh->getVertexCount() > 0);
}

// Depth first: the object, then its children, each child before its next sibling.
template <class Visit>
void walkSubtree(world::IObject* object, Visit& visit) {
  if (!visit(object)) return;
  for (world::IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
    walkSubtree(child, visit);
}

ControlPointImpl* controlPointAt(int32_t index) {
  if (!world::g_objectManager || index < 0) return nullptr;
  const world::ObjectList& points = world::g_objectManager->getControlPoints();
  return size_t(index) < points.size() ? dynamic_cast<ControlPointImpl*>(points[size_t(index)]) : nullptr;
}

SpawnGroup* spawnGroup(uint32_t group) {
  KsSpawnPointManager* manager = group != 0 ? getSpawnPointManager() : nullptr;
  return manager ? manager->getGroup(group) : nullptr;
}

world::IGameServer* gameServer() {
  if (!world::g_game || !world::isServer()) return nullptr;
  return static_cast<world::IGameServer*>(world::g_game->queryInterface(world::IID_IGameServer));
}

}  // namespace

float aiRandomUnit() {
  const int32_t r = tes2::sharedRandom().next();
  return float((r >> 8) * 2 + 2) / 16777216.0f;
}

int32_t roundedPick(float u, int32_t count) { return count <= 1 ? 0 : int32_t(u * float(count - 1) + 0.5f); }

int32_t truncatedPick(float u, int32_t count) { return count <= 1 ? 0 : int32_t(u * float(count - 1)); }

IAIWorld::IAIWorld() : AISingleInstance<IAIWorld>(this), m_serial(++s_lastWorldSerial) {}

AIWorld::AIWorld(std::unique_ptr<IAimer> aimer)
    : m_transform(checkAllocation(new (std::nothrow) tes2::Mat4())), m_aimer(std::move(aimer)) {
  IAISettings* settings = IAISettings::instance();
  const int32_t sides = std::max(settings ? settings->getNSides() : 2, 0);
  const int32_t cells = std::max(settings ? settings->getInformationGridDimension() : 32, 1);
  // Read once: a level sets its size before the AI starts.
  const float size = g_worldSize > 0.0f ? g_worldSize : 4096.0f;
  for (int32_t side = 0; side <= sides; ++side) {
    m_objectGrids.emplace_back(checkAllocation(new (std::nothrow) InformationGrid(side, cells, cells, 0, 0, size, size)));
    m_unitGrids.emplace_back(checkAllocation(new (std::nothrow) InformationGrid(side, cells, cells, 0, 0, size, size)));
  }
  m_regionScratch.reserve(256);
  m_queryScratch.reserve(256);
}

AIWorld::~AIWorld() = default;

InformationGrid* AIWorld::getInformationGrid(int32_t sideIndex, bool unit) {
  const auto& grids = unit ? m_unitGrids : m_objectGrids;
  if (sideIndex < 0 || size_t(sideIndex) >= grids.size()) return nullptr;
  return grids[size_t(sideIndex)].get();
}

// --- Searches ---

template <class Query>
void AIWorld::searchBoth(int32_t sideIndex, bool unit, Query query) {
  // A grid that failed to allocate finds nothing.
  if (InformationGrid* shared = getInformationGrid(0, unit)) query(*shared);
  if (InformationGrid* own = getInformationGrid(sideIndex, unit)) query(*own);
}

void AIWorld::findInformationInCircle(InformationList& out, const Vec3& position, float radius, int32_t sideIndex,
                                      bool unit, const IInformationPredicate* filter) {
  const Vec3 centre(position.x, 0.0f, position.z);
  searchBoth(sideIndex, unit, [&](InformationGrid& grid) { grid.queryCircle(centre, radius, out, filter); });
}

void AIWorld::findInformationInFrustum(InformationList& out, const ViewVolume& volume, int32_t sideIndex, bool unit,
                                       const IInformationPredicate* filter) {
  searchBoth(sideIndex, unit, [&](InformationGrid& grid) { grid.queryVolume(volume, out, filter); });
}

void AIWorld::findInformationInRect(InformationList& out, const Vec2& minimum, const Vec2& maximum,
                                    int32_t sideIndex, bool unit, const IInformationPredicate* filter) {
  searchBoth(sideIndex, unit, [&](InformationGrid& grid) { grid.queryRect(minimum, maximum, out, filter); });
}

void AIWorld::findInformationAroundBot(InformationList& out, float radius, Bot& bot, bool unit,
                                       const IInformationPredicate* filter) {
  if (AIObjectInformation* own = ownInformation(bot))
    findInformationInCircle(out, own->getPosition(), radius, botSide(bot), unit, filter);
}

void AIWorld::findOwnUnitsNearPosition(InformationList& out, const Vec3& position, Bot& bot) {
  out.clear();
  if (!ownInformation(bot)) return;
  const UnitFilter filter(nullptr, botSide(bot));
  findInformationInCircle(out, position, c_ownUnitRadius, botSide(bot), true, &filter);
}

float AIWorld::findUnitsNearPosition(InformationList& out, const Vec3& position, float radius, int32_t sideIndex,
                                     const AIObjectInformation* exclude) {
  out.clear();
  m_queryScratch.clear();
  const UnitFilter filter(exclude);
  findInformationInCircle(out, position, radius, sideIndex, true, &filter);
  return radius;
}

float AIWorld::findUnitsNearBot(InformationList& out, const Vec3& position, Bot& bot) {
  AIObjectInformation* own = ownInformation(bot);
  if (!own) return 0.0f;
  return findUnitsNearPosition(out, position, c_nearUnitRadius, botSide(bot), own);
}

void AIWorld::findEnemyUnitsNearBot(InformationList& out, Bot& bot, float radius) {
  AIObjectInformation* own = ownInformation(bot);
  if (!own) return;
  const EnemyUnitFilter filter(botSide(bot));
  findInformationAroundBot(out, enemySearchRadius(*own, radius), bot, true, &filter);
}

float AIWorld::enemySearchRadius(const AIObjectInformation& own, float radius) {
  if (radius >= 0.0f) return radius;
  return own.hasType(ITAir) ? c_airEnemyRadius : c_groundEnemyRadius;
}

void AIWorld::findCoverNearBot(Bot& bot, InformationList& out) {
  AIObjectInformation* own = ownInformation(bot);
  if (!own || !own->getAIObject()) return;
  AITemplate* aiTemplate = own->getAIObject()->getAITemplate();
  auto* mobile = aiTemplate ? dynamic_cast<AIMobilePlugIn*>(aiTemplate->getPlugIn(AITemplate::c_mobile)) : nullptr;
  if (!mobile) return;
  findCoverNearPosition(out, own->getPosition(), mobile->coverSearchRadius, botSide(bot));
}

void AIWorld::findCoverNearPosition(InformationList& out, const Vec3& position, float radius, int32_t side) {
  const CoverFilter filter(side);
  findInformationInCircle(out, position, radius, side, true, &filter);
  findInformationInCircle(out, position, radius, side, false, &filter);
}

void AIWorld::findAIObjectsInRegion(AIObjectList& out, const tes2::Frustum& region, const IAIObjectPredicate* filter) {
  m_regionScratch.clear();
  if (!world::g_objectManager) return;
  AIObjectFilter objectFilter(filter);
  world::g_objectManager->getVisibleObjects(region, m_regionScratch, &objectFilter, true, false);
  out.reserve(out.size() + m_regionScratch.size());
  for (world::IObject* object : m_regionScratch) out.push_back(aiObjectOf(object));
}

// --- Lines and shots ---

bool AIWorld::isLineBlocked(const Vec3& from, const Vec3& to, const AIObjectList* ignore, bool wantHit, LineHit* hit,
                            bool skipCover) {
  const Vec3 segment = to - from;
  if (tes2::geom::ITerrain* ground = terrain()) {
    auto* test = static_cast<tes2::geom::ICollisionGeometry*>(ground->queryInterface(tes2::geom::IID_ICollisionGeometry));
    Vec3 normal, point;
    float slope = 0.0f, depth = 0.0f, distance = 0.0f;
    if (test && test->intersectLine(false, m_transform ? *m_transform : tes2::Mat4(), from, segment, normal, point,
                                    slope, depth, distance, nullptr))
      return true;
  }
  if (!world::g_objectManager) return false;
  if (!wantHit) {
    BlockingFilter filter(ignore, skipCover, false);
    return world::g_objectManager->isLineBlocked(from, segment, &filter, nullptr, nullptr);
  }
  BlockingFilter filter(ignore, skipCover, true);
  LineHit found;
  const bool blocked =
      world::g_objectManager->findObjectOnLine(found.object, found.point, found.normal, nullptr, from, segment, &filter);
  if (blocked && hit) *hit = found;
  return blocked;
}

bool AIWorld::canHitBallistic(AIWeaponData& weapon, const Vec3& from, const Vec3& to, const AIObjectList* ignore) {
  if (!m_aimer) return false;
  const AIWeaponTemplate& weaponTemplate = weapon.getTemplate();
  const float speed = weaponTemplate.exitVelocity;
  const float drag = weaponTemplate.drag;
  const float gravity = getGravity() * weaponTemplate.gravityFactor;
  m_aimer->clearTargets();
  m_aimer->setBallistics(speed, drag, drag != 0.0f ? 1.0f / drag : 0.0f, gravity);
  const float now = aiNow();
  const Vec3 offset = to - from;
  m_aimer->addTarget(offset, Vec3(), now - 0.1f);
  m_aimer->addTarget(offset, Vec3(), now);
  Vec3 direction;
  if (!m_aimer->solve(now, 0.5f, false, direction)) return false;

  constexpr float epsilon = 1.0f / 8388608.0f;
  const float lengthSquared = direction.lengthSquared();
  if (lengthSquared < epsilon)
    direction = Vec3();
  else if (std::fabs(lengthSquared - 1.0f) > epsilon)
    direction = direction * (1.0f / std::sqrt(lengthSquared));
  const Vec3 velocity = direction * speed;
  const float t = m_aimer->getFlightTime();
  const Vec3 apex = weapon.getPosition() + velocity * t;
  const Vec3 drop = apex + Vec3(0.0f, gravity, 0.0f) * (0.5f * t * t);
  debugLine(from, apex, 0, 10.0f);
  debugLine(apex, drop, 0, 10.0f);
  return !isLineBlocked(from, apex, ignore, false, nullptr, true) &&
         !isLineBlocked(apex, drop, ignore, false, nullptr, true);
}

// --- Aim points ---

void AIWorld::randomPointOnObject(Vec3& outWorld, Vec3& outLocal, AIObjectAdapter& aiObject) {
  world::IObject* root = aiObject.getWorldObject();
  std::vector<world::IObject*> candidates;
  if (root) {
    auto collect = [&](world::IObject* object) {
      if (hasCollisionData(object)) candidates.push_back(object);
      return true;
    };
    walkSubtree(root, collect);
  }
  if (!candidates.empty()) {
    world::IObject* chosen = candidates[size_t(roundedPick(aiRandomUnit(), int32_t(candidates.size())))];
    tes2::geom::ICollisionMesh* mesh = collisionMeshOf(chosen);
    const int32_t previous = mesh->getLod();
    if (mesh->getLodCount() > 0) mesh->setLod(mesh->getLodCount() - 1);
    bool found = false;
    Vec3 local;
    const tes2::geom::CollisionVertex* vertices = mesh->getVertices();
    if (mesh->getFaceCount() > 0 && vertices) {
      const tes2::geom::CollisionMeshFace& face = mesh->getFaces()[roundedPick(aiRandomUnit(), mesh->getFaceCount())];
      float a = aiRandomUnit();
      float b = aiRandomUnit();
      if (a + b > 1.0f) {
        a = 1.0f - a;
        b = 1.0f - b;
      }
      const Vec3& v0 = vertices[face.vertex[0]].position;
      local = v0 + (vertices[face.vertex[1]].position - v0) * a + (vertices[face.vertex[2]].position - v0) * b;
      found = true;
    } else if (mesh->getVertexCount() > 0 && vertices) {
      local = vertices[roundedPick(aiRandomUnit(), mesh->getVertexCount())].position;
      found = true;
    }
    mesh->setLod(previous);
    if (found) {
      outWorld = chosen->getTransform().transformPoint(local);
      tes2::Mat4 inverse;
      inverse.setInverseOrthonormal(root->getTransform());
      outLocal = inverse.transformPoint(outWorld);
      return;
    }
  }
  outLocal = Vec3();
  outWorld = aiObject.getPosition();
}

namespace {

// The soldier's body points, none for an object that is no soldier.
std::vector<Vec3> bodyPointsOf(AIObjectAdapter& aiObject) {
  if (!aiObject.hasInformationType(ITSoldier)) return {};
  KsSoldierImpl* soldier = soldierObjectOf(aiObject.getWorldObject());
  return soldier ? soldier->bodyPoints() : std::vector<Vec3>{};
}

bool placeBodyPoint(const std::vector<Vec3>& points, int32_t index, AIObjectAdapter& aiObject, Vec3& outWorld,
                    Vec3& outLocal) {
  if (index < 0 || size_t(index) >= points.size()) return false;
  outLocal = points[size_t(index)];
  outWorld = aiObject.getWorldObject()->getTransform().transformPoint(outLocal);
  return true;
}

}  // namespace

bool AIWorld::randomSoldierPoint(Vec3& outWorld, Vec3& outLocal, AIObjectAdapter& aiObject, int32_t& outIndex) {
  const std::vector<Vec3> points = bodyPointsOf(aiObject);
  if (points.empty()) return false;
  // Truncated, so the last point comes only with a draw of 1.
  const int32_t index = int32_t(aiRandomUnit() * float(points.size() - 1));
  if (!placeBodyPoint(points, index, aiObject, outWorld, outLocal)) return false;
  outIndex = index;
  return true;
}

bool AIWorld::soldierPoint(Vec3& outWorld, Vec3& outLocal, AIObjectAdapter& aiObject, int32_t index) {
  return placeBodyPoint(bodyPointsOf(aiObject), index, aiObject, outWorld, outLocal);
}

// --- The game ---

int32_t AIWorld::getTickets(int32_t team) {
  ScoreManager* scores = scoreManager();
  return scores ? scores->getTeam(team).getTickets() : 0;
}

int32_t AIWorld::countControlPoints(int32_t team) {
  if (!world::g_objectManager) return 0;
  int32_t count = 0;
  for (world::IObject* object : world::g_objectManager->getControlPoints())
    if (auto* point = dynamic_cast<ControlPointImpl*>(object); point && point->getOwner() == team) ++count;
  return count;
}

bool AIWorld::getControlPoint(int32_t index, Vec3& outPosition, float& outRadius) {
  ControlPointImpl* point = controlPointAt(index);
  if (!point) return false;
  outPosition = point->getPosition();
  outRadius = point->getCaptureRadius();
  return true;
}

int32_t AIWorld::getControlPointTeam(int32_t index) {
  ControlPointImpl* point = controlPointAt(index);
  return point ? point->getOwner() : 0;
}

int32_t AIWorld::findControlPointInRect(const Vec2& corner, const Vec2& centre) {
  if (!world::g_objectManager) return -1;
  const Vec2 far = rectFarCorner(corner, centre);
  const Vec2 minimum(std::min(corner.x, far.x), std::min(corner.y, far.y));
  const Vec2 maximum(std::max(corner.x, far.x), std::max(corner.y, far.y));
  const world::ObjectList& points = world::g_objectManager->getControlPoints();
  for (size_t i = 0; i < points.size(); ++i)
    if (isInsideRect(vec3ToVec2(points[i]->getPosition()), minimum, maximum)) return int32_t(i);
  return -1;
}

std::vector<uint32_t> AIWorld::getSpawnGroupsOfTeam(int32_t team) {
  KsSpawnPointManager* manager = getSpawnPointManager();
  return manager ? manager->getGroupNumbersOfTeam(team) : std::vector<uint32_t>();
}

Vec3 AIWorld::getSpawnGroupPosition(uint32_t group) {
  SpawnGroup* found = spawnGroup(group);
  return found ? found->getPosition() : Vec3();
}

bool AIWorld::canBotSpawnAt(int32_t team, uint32_t group) {
  SpawnGroup* found = spawnGroup(group);
  return found && found->team == team && !found->onlyForHuman && found->canSpawn(true);
}

bool AIWorld::spawnGroupEntersOnSpawn(uint32_t group) {
  SpawnGroup* found = spawnGroup(group);
  auto* point = found ? dynamic_cast<world::IObject*>(found->getRandomSpawnPoint(true)) : nullptr;
  auto* pointTemplate = point ? dynamic_cast<KsSpawnPoint*>(point->getTemplate()) : nullptr;
  return pointTemplate && (pointTemplate->enterOnSpawn || pointTemplate->AIEnterOnSpawn);
}

AIObjectHandle AIWorld::getSpawnGroupVehicleInformation(uint32_t group, int32_t sideIndex) {
  SpawnGroup* found = spawnGroup(group);
  if (!found) return 0;
  auto* point = dynamic_cast<KsSpawnPointObjectImpl*>(found->getRandomSpawnPoint(true));
  world::IObject* vehicle = point ? point->findVehicleForSpawn(true, found->team) : nullptr;
  AIObjectAdapter* aiObject = vehicle ? aiObjectOf(vehicle) : nullptr;
  return aiObject ? aiObject->getInformationHandle(sideIndex) : AIObjectHandle(-1);
}

void AIWorld::reportToServer(AIObjectInformation* information, Bot* bot, float value) {
  world::IGameServer* server = gameServer();
  if (!server || !information || !bot) return;
  AIObjectAdapter* aiObject = information->getAIObject();
  world::IObject* object = aiObject ? aiObject->getWorldObject() : nullptr;
  if (!object) return;
  server->applyDamage(object, value, botPlayerId(*bot), botSide(*bot), -1, Vec3(), -1, false, true);
}

void AIWorld::queueAIRequest(const Vec3& position, uint32_t a, uint32_t b) {
  if (world::g_aiMain) world::g_aiMain->queueEffect(position, a, b);
}

float AIWorld::getGravity() {
  return world::g_physicsSystem ? world::g_physicsSystem->getGravity() : -14.73f;
}

// --- Terrain ---

float AIWorld::getHeight(float x, float z) { return terrain() ? terrain()->getHeight(x, z) : 0.0f; }

float AIWorld::getHeightAbove(const Vec3& position) {
  return terrain() ? terrain()->getHeightAbove(position) : position.y;
}

int32_t AIWorld::getMaterialIndex(float x, float z) { return terrain() ? terrain()->getMaterialIndex(x, z) : 0; }

void AIWorld::getNormal(float x, float z, Vec3& outNormal) {
  if (terrain())
    terrain()->getNormal(x, z, outNormal);
  else
    outNormal = Vec3(0.0f, 1.0f, 0.0f);
}

float AIWorld::getHeightAndNormal(float x, float z, Vec3& outNormal) {
  if (terrain()) return terrain()->getHeightAndNormal(x, z, outNormal);
  outNormal = Vec3(0.0f, 1.0f, 0.0f);
  return 0.0f;
}

float AIWorld::getSlope(float x, float z) { return terrain() ? terrain()->getSlope(x, z) : 0.0f; }

float AIWorld::getWaterLevel(float x, float z) { return terrain() ? terrain()->getWaterLevel(x, z) : 0.0f; }

bool AIWorld::getGroundBelow(Bot& bot, float x, float z, float& outHeight, Vec3& outNormal, float& outRadius) {
  AIObjectInformation* own = ownInformation(bot);
  float h = 0.0f;
  if (own)
    if (InformationPart* physical = own->getPart(c_physicalInformationPart)) h = physical->getRadius();
  outRadius = h;
  const float y = own ? own->getPosition().y : 0.0f;
  const Vec3 start(x, y + h, z);
  const Vec3 probe(0.0f, -2.0f * h, 0.0f);
  debugLine(start, start + probe, 0x00FF00, 0.1f);

  const bool soldier = own && own->hasType(ITSoldier);
  bool objectHit = false;
  std::vector<AIObjectHandle> nearby;
  collectBotNearbyObjects(bot, nearby);
  for (AIObjectHandle handle : nearby) {
    AIObjectInformation* information = resolveAIObject(handle);
    AIObjectAdapter* aiObject = information ? information->getAIObject() : nullptr;
    world::IObject* object = aiObject ? aiObject->getWorldObject() : nullptr;
    world::IObject* owner = nullptr;
    tes2::geom::ICollisionMesh* mesh = object ? world::findCollisionMesh(object, &owner) : nullptr;
    auto* test = mesh ? static_cast<tes2::geom::ICollisionGeometry*>(
                            mesh->queryInterface(tes2::geom::IID_ICollisionGeometry))
                      : nullptr;
    if (!test) continue;
    Vec3 normal, point;
    float slope = 0.0f, depth = 0.0f, distance = 0.0f;
    int32_t material = 0;
    if (!test->intersectLine(false, (owner ? owner : object)->getTransform(), start, probe, normal, point, slope,
                             depth, distance, &material))
      continue;
    if (!soldier && material == c_soldierOnlyMaterial) continue;
    if (IAIDebugShapes* shapes = IAIDebugShapes::instance()) shapes->addPoint(point, 0xFFFFFF, 2.0f, 0.05f);
    outHeight = point.y;
    outNormal = normal;
    objectHit = true;
    break;
  }
  Vec3 groundNormal;
  const float ground = getHeightAndNormal(x, z, groundNormal);
  if (objectHit && !(ground > outHeight)) return true;
  outHeight = ground;
  outNormal = groundNormal;
  return false;
}

tes2::geom::IGeometry* AIWorld::findGeometryInSubtree(world::IObject* object) {
  if (!object) return nullptr;
  auto geometryOf = [](world::IObject* o) {
    return static_cast<tes2::geom::IGeometry*>(o->getComponent(world::CIGeometry, tes2::geom::IID_IGeometry));
  };
  if (tes2::geom::IGeometry* own = geometryOf(object)) return own;
  tes2::geom::IGeometry* found = nullptr;
  auto visit = [&](world::IObject* o) {
    if (found) return false;
    if ((found = geometryOf(o))) return false;
    return world::templateClassOf(o) != world::CLSID_PlayerControlObjectTemplate;
  };
  for (world::IObject* child = object->getFirstChild(); child && !found; child = child->getNextSibling())
    walkSubtree(child, visit);
  return found;
}

}  // namespace orka::ks::ai
