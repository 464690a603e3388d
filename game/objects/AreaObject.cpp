#include "game/objects/AreaObject.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/rend/DebugDrawers.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/ObjectFlags.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/SmallBundleTemplates.h"
#include "game/templates/SoldierSettings.h"

namespace orka::ks {

using tes2::Vec2;
using tes2::Vec3;
using tes2::world::BlockPool;
using tes2::world::IObject;
using tes2::world::IObjectTemplate;

tes2::Hook<ICurrentAreaObject*> g_soundStartup{"g_soundStartup"};

namespace {

constexpr uint32_t c_outlineVertices = 100;
constexpr float c_noEdgeYet = 6.6666665e9f;

IObject* camera() {
  return tes2::world::g_objectManager ? tes2::world::g_objectManager->getCamera() : nullptr;
}

// The point of the segment a-b nearest to c, on the ground plane.
Vec2 nearestOnEdge(const Vec2& a, const Vec2& b, const Vec2& c) {
  const Vec2 edge(b.x - a.x, b.y - a.y);
  const float length = std::sqrt(edge.lengthSquared());
  // Two corners in one place make an edge of no direction: its start is all of it.
  if (length <= 0.0f) return a;
  const Vec2 direction(edge.x / length, edge.y / length);
  const float along = (c.x - a.x) * direction.x + (c.y - a.y) * direction.y;
  if (along < 0.0f) return a;
  if (along > length) return b;
  return {a.x + direction.x * along, a.y + direction.y * along};
}

bool within(float value, float low, float high) { return value >= low && value <= high; }

}  // namespace

BlockPool& areaObjectPool() {
  static BlockPool pool(sizeof(AreaObject), 16);
  return pool;
}

void* AreaObjectImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(areaObjectPool(), size);
}

void AreaObjectImpl::operator delete(void* block) noexcept { areaObjectPool().free(block); }

AreaObjectImpl::AreaObjectImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {
  if (objectTemplate)
    m_areaTemplate = static_cast<AreaObjectTemplate*>(objectTemplate->queryTemplateInterface(CLSID_AreaObjectTemplate));
  using namespace tes2::world;
  setFlags(OFWantsFrameUpdate | OFHasUpdate | OFSaveable | OFInGrid | OFVisible, 0);
  m_soundTransform.setIdentity();
  if (g_soundStartup) g_soundStartup->setCurrentAreaObject(this);
}

AreaObjectImpl::~AreaObjectImpl() {
  // Only our own reference: a newer area object stays the one drawn.
  if (g_soundStartup && g_soundStartup->getCurrentAreaObject() == this) g_soundStartup->setCurrentAreaObject(nullptr);
}

void AreaObjectImpl::start() {
  BundleImpl::start();
  if (tes2::world::ISoundObject* sound = getSoundObject()) sound->stop();
}

void AreaObjectImpl::frameUpdate(float) {
  IObject* view = camera();
  if (!m_areaTemplate || !view) return;
  const std::vector<Vec2>& corners = m_areaTemplate->linePoints();
  const size_t n = corners.size();
  if (n < 3) return;

  const Vec3 position = getTransform().row(3);
  const Vec3 cameraPosition = view->getPosition();
  const Vec2 p(position.x, position.z), c(cameraPosition.x, cameraPosition.z);
  tes2::world::ISoundObject* sound = getSoundObject();

  // The box rejects a far camera before any edge is looked at.
  const tes2::BoundingBox& box = m_areaTemplate->bounds();
  const float dx = c.x - p.x, dz = c.y - p.y;
  if (!within(dx, box.min.x, box.max.x) || !within(0.0f, box.min.y, box.max.y) || !within(dz, box.min.z, box.max.z)) {
    if (sound) sound->stop();
    return;
  }

  float best = c_noEdgeYet;
  Vec2 nearest;
  for (size_t i = 1; i <= n; ++i) {
    const Vec2& from = corners[i - 1];
    const Vec2& to = corners[i % n];
    const Vec2 point = nearestOnEdge({p.x + from.x, p.y + from.y}, {p.x + to.x, p.y + to.y}, c);
    const float distance = Vec2(point.x - c.x, point.y - c.y).lengthSquared();
    if (distance < best) {
      best = distance;
      nearest = point;
    }
  }

  const float radius = m_areaTemplate->getTriggerRadius();
  if (best < radius * radius && sound) {
    m_soundTransform.setRow(3, {nearest.x, position.y, nearest.y}, 1.0f);
    sound->setTransform(m_soundTransform);
    sound->start();
    return;
  }
  if (sound) sound->stop();
}

void AreaObjectImpl::addPointAtCamera() {
  IObject* view = camera();
  if (!m_areaTemplate || !view) return;
  const Vec3 position = getPosition();
  const Vec3 cameraPosition = view->getPosition();
  const float dx = cameraPosition.x - position.x, dz = cameraPosition.z - position.z;
  m_areaTemplate->addLinePoint({dx, dz});

  auto* templates = tes2::world::g_objectTemplateManager.get();
  IObjectTemplate* arrow = templates ? templates->findTemplate("DirectionArrow") : nullptr;
  if (!arrow) return;
  if (IObject* marker = arrow->createObject()) {
    marker->start();
    marker->setPosition({position.x + dx, position.y, position.z + dz});
  }
}

std::vector<Vec3> AreaObjectImpl::outlinePoints() {
  std::vector<Vec3> points;
  if (!m_areaTemplate) return points;
  const Vec3 position = getPosition();
  for (const Vec2& corner : m_areaTemplate->linePoints())
    points.push_back({position.x + corner.x, position.y, position.z + corner.y});
  return points;
}

void AreaObjectImpl::drawOutline() {
  if (!g_renderLines) return;
  if (!m_lines) m_lines = std::make_unique<tes2::DebugLineDrawer>(c_outlineVertices, true);
  const std::vector<Vec3> points = outlinePoints();
  m_lines->drawLineStrip(points.data(), static_cast<uint32_t>(points.size()), tes2::Color32{c_areaOutlineColour});
}

tes2::world::IObject* AreaObjectTemplate::createObject() { return new AreaObject(this); }

}  // namespace orka::ks
