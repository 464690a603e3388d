// The bot's eyes: a time-sliced pass that collects the objects inside the
// current distance band of its view, sorts them nearest first and casts rays at
// the ones it does not remember yet; and the eight view-sector timers that
// tell a scouting bot where it has not looked for a while.
#include <algorithm>
#include <cmath>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/world/AIObjectViews.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IAIDebugShapes.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/world/InformationParts.h"

namespace orka::ks::ai {

namespace {

constexpr float c_degreesToRadians = 3.14159265358979f / 180.0f;
constexpr float c_rightAngle = 1.5707964f;
constexpr float c_epsilon = 1.1920929e-7f;
constexpr uint32_t c_clearColour = 0x00ff0000u;
constexpr uint32_t c_blockedColour = 0x000000ffu;
constexpr float c_rayLifetime = 1.0f / 30.0f;

struct ViewEntry {
  float angle;
  float quarterCosine;
};

ViewEntry viewEntry(float degrees) {
  const float angle = degrees * c_degreesToRadians;
  return {angle, std::cos(std::clamp(angle * 0.25f, -1000.0f, 1000.0f))};
}

const ViewEntry c_viewTable[2][3] = {{viewEntry(100.0f), viewEntry(60.0f), viewEntry(30.0f)},
                                     {viewEntry(75.0f), viewEntry(45.0f), viewEntry(15.0f)}};

// Near and far planes of a band for the view distance.
void bandPlanes(int32_t band, float distance, float& nearPlane, float& farPlane) {
  switch (band) {
    case 1:
      nearPlane = 0.5f * distance;
      farPlane = 0.75f * distance;
      return;
    case 2:
      nearPlane = 0.75f * distance;
      farPlane = distance;
      return;
    default:
      nearPlane = 0.01f;
      farPlane = 0.5f * distance;
  }
}



// Accepts enemies, and side-less units, nearer than the view distance.
class SenseFilter final : public IAIObjectPredicate {
 public:
  SenseFilter(int32_t side, const tes2::Vec3& position, float distanceSquared)
      : m_side(side), m_position(position), m_distanceSquared(distanceSquared) {}
  bool accept(AIObjectAdapter& aiObject) const override {
    const int32_t side = aiObject.getSide();
    if (side == m_side) return false;
    if ((aiObject.getPosition() - m_position).lengthSquared() >= m_distanceSquared) return false;
    return side != 0 || (aiObject.getPlugInMask() & (1u << AITemplate::c_unit)) != 0;
  }

 private:
  int32_t m_side;
  tes2::Vec3 m_position;
  float m_distanceSquared;
};

// The object linked through the nearest player control object, when the
// adapter's Unit plug-in says its soldier sits exposed.
AIObjectAdapter* exposedSoldierOf(const AIObjectAdapter& aiObject) {
  auto* unit = unitObjectPartOf(aiObject.getPart(AITemplate::c_unit));
  if (!unit || !unit->getPlugIn() || !unit->getPlugIn()->hasExposedSoldier || !unit->getControlLinkFlag())
    return nullptr;
  return unit->getLinkedAIObject();
}

bool hasExposedSoldierFlag(const AIObjectAdapter& aiObject) {
  auto* unit = unitObjectPartOf(aiObject.getPart(AITemplate::c_unit));
  return unit && unit->getPlugIn() && unit->getPlugIn()->hasExposedSoldier;
}

}  // namespace

void drawSenseRay(const tes2::Vec3& from, const tes2::Vec3& to, bool clear) {
  IBotManager* bots = IBotManager::instance();
  IAIDebugShapes* shapes = IAIDebugShapes::instance();
  if (bots && shapes && bots->showBotSense())
    shapes->addLine(from, to, clear ? c_clearColour : c_blockedColour, c_rayLifetime);
}

AIObjectAdapter* senseCarrier(AIObjectInformation& info, int32_t side) {
  auto* unit = dynamic_cast<UnitInformationPart*>(info.getPart(AIObjectInformation::c_unitPart));
  AIObjectAdapter* target = info.getAIObject();
  if (!unit || !target) return nullptr;
  AIObjectHandle carrier = c_noAIObjectHandle;
  if (info.hasType(ITSoldier))
    carrier = unit->getVehicleInformationHandle(side);
  else if (hasExposedSoldierFlag(*target))
    carrier = unit->getLinkedInformationHandle(side);
  AIObjectInformation* carrierInfo = resolveAIObject(carrier);
  AIObjectAdapter* carrierObject = carrierInfo ? carrierInfo->getAIObject() : nullptr;
  return carrierObject && hasExposedSoldierFlag(*carrierObject) ? carrierObject : nullptr;
}

AIObjectAdapter* ownSoldierAboard(const Bot& bot, const AIObjectAdapter& own) {
  AIObjectAdapter* soldier = bot.getPlayerLink().getAIComponentViaLink();
  return soldier != &own ? soldier : nullptr;
}

float senseViewAngle(int32_t row, int32_t band) { return c_viewTable[row & 1][std::clamp(band, 0, 2)].angle; }
float senseViewCosine(int32_t row, int32_t band) {
  return c_viewTable[row & 1][std::clamp(band, 0, 2)].quarterCosine;
}

bool classifyDirectionSectors(int32_t& sectorA, int32_t& sectorB, float& weightA, float& weightB,
                              const tes2::Vec3* direction) {
  float x = direction->x, z = direction->z;
  const float lengthSquared = x * x + z * z;
  if (lengthSquared < c_epsilon * c_epsilon) return false;
  if (std::fabs(lengthSquared - 1.0f) > c_epsilon) {
    const float length = std::sqrt(lengthSquared);
    x /= length;
    z /= length;
  }
  constexpr float h = 0.7071068f;
  const float p = x * h + z * h;
  const float q = x * h - z * h;
  if (p >= 0.0f) {
    sectorA = q >= 0.0f ? 1 : 0;
    weightA = q >= 0.0f ? p : -q;
  } else {
    sectorA = q >= 0.0f ? 2 : 3;
    weightA = q >= 0.0f ? q : -p;
  }
  const float r = z;
  const float s = x;
  if (r >= 0.0f) {
    sectorB = s >= 0.0f ? 4 : 7;
    weightB = s >= 0.0f ? r : -s;
  } else {
    sectorB = s >= 0.0f ? 5 : 6;
    weightB = s >= 0.0f ? s : -r;
  }
  return true;
}

void Bot::updateViewSectors() {
  const float now = aiNow();
  for (float& timer : m_sectorTimers) timer += now - m_sectorUpdateTime;
  m_sectorUpdateTime = now;
  shrinkViewSectors(m_sectorTimers, senseViewAngle(m_viewTableRow, m_focusLevel) * 0.5f,
                    m_focusFrustum.cameraMatrix().row(2));
}

void shrinkViewSectors(std::array<float, 8>& timers, float half, const tes2::Vec3& direction) {
  int32_t sectors[2];
  float weights[2];
  if (!classifyDirectionSectors(sectors[0], sectors[1], weights[0], weights[1], &direction)) return;
  for (int set = 0; set < 2; ++set) {
    const int32_t base = set * 4;
    const int32_t q = sectors[set] - base;
    const float x = std::asin(std::clamp(weights[set], 0.0f, 1.0f));
    float covered = c_rightAngle;
    if (half - x <= 0.0f)
      covered = half - x + c_rightAngle;
    else
      timers[size_t(base + (q + 3) % 4)] *= 1.0f - (half - x) / c_rightAngle;
    if (half - (c_rightAngle - x) <= 0.0f)
      covered -= (c_rightAngle - x) - half;
    else
      timers[size_t(base + (q + 1) % 4)] *= 1.0f - (half - (c_rightAngle - x)) / c_rightAngle;
    timers[size_t(base + q)] *= 1.0f - covered / c_rightAngle;
  }
}

void Bot::sense(const double* budget) {
  const double t0 = aiRealNow();
  auto overBudget = [&] { return aiRealNow() - t0 > *budget; };
  AIObjectInformation* own = resolveAIObject(getEquipment());
  AIObjectAdapter* ownObject = own ? own->getAIObject() : nullptr;
  if (!ownObject) return;
  const tes2::Mat4 eye = ownObject->getTransform();
  m_viewTableRow = own->hasType(ITObstructedView) ? 1 : 0;
  if (m_senseStage == 3) {
    m_senseStage = 0;
    if (++m_focusLevel == 3) m_focusLevel = 0;
    const float facing = dot(eye.row(2), m_focusFrustum.cameraMatrix().row(2));
    if (!(facing > senseViewCosine(m_viewTableRow, m_focusLevel))) m_focusLevel = 0;
  }
  // Bots made before the settings' view distance was set have no range of their own.
  float distance = getSensingRange();
  if (IAISettings* settings = IAISettings::instance(); distance <= 0.0f && settings)
    distance = settings->getViewDistance();
  m_viewFrustum.setPerspective(senseViewAngle(m_viewTableRow, 0), 1.0f, 0.01f, distance);
  m_viewFrustum.transform(eye);

  if (m_senseStage == 0) {
    AIBreadcrumbs::write("SSns0");
    float nearPlane = 0.0f, farPlane = 0.0f;
    bandPlanes(m_focusLevel, distance, nearPlane, farPlane);
    m_focusFrustum.setPerspective(senseViewAngle(m_viewTableRow, m_focusLevel), 1.0f, nearPlane, farPlane);
    m_focusFrustum.transform(eye);
    updateViewSectors();
    m_frustumQueryResult.clear();
    const tes2::Vec3 position = ownObject->getPosition();
    if (IAIWorld* world = IAIWorld::instance()) {
      const SenseFilter filter(getSide(), position, distance * distance);
      world->findAIObjectsInRegion(m_frustumQueryResult, m_focusFrustum, &filter);
    }
    m_senseCandidates.clear();
    auto append = [&](AIObjectAdapter& found) {
      m_senseCandidates.push_back(
          {(found.getPosition() - position).lengthSquared(), found.getInformationHandle(getSide())});
    };
    for (AIObjectAdapter* found : m_frustumQueryResult) {
      append(*found);
      if (AIObjectAdapter* soldier = exposedSoldierOf(*found)) append(*soldier);
      int32_t cursor = 0;
      for (AIObjectAdapter* part = found->firstSecondary(cursor); part; part = found->nextSecondary(cursor))
        if (AIObjectAdapter* soldier = exposedSoldierOf(*part)) append(*soldier);
    }
    m_senseCandidateIndex = 0;
    m_lastSensePassTime = aiNow();
    m_senseStage = 1;
    if (overBudget()) return;
  }
  if (m_senseStage == 1) {
    AIBreadcrumbs::write("SSns1");
    std::stable_sort(m_senseCandidates.begin(), m_senseCandidates.end(),
                     [](const SenseCandidate& a, const SenseCandidate& b) {
                       return a.distanceSquared < b.distanceSquared;
                     });
    m_senseStage = 2;
    if (overBudget()) return;
  }
  if (m_senseStage == 2) {
    AIBreadcrumbs::write("Sns2");
    std::array<AIObjectAdapter*, 3> ignore{ownObject, nullptr, nullptr};
    while (m_senseCandidateIndex < m_senseCandidates.size() && !overBudget()) {
      senseCandidate(*ownObject, eye, ignore);
      AIBreadcrumbs::write("SnsForEnd2");
      ++m_senseCandidateIndex;
    }
    AIBreadcrumbs::write("SnsEnd2");
    if (m_senseCandidateIndex >= m_senseCandidates.size()) m_senseStage = 3;
  }
}

void Bot::senseCandidate(AIObjectAdapter& own, const tes2::Mat4& eye, std::array<AIObjectAdapter*, 3>& ignore) {
  const AIObjectHandle handle = m_senseCandidates[m_senseCandidateIndex].handle;
  if (m_sensedInfoByHandle.count(handle)) return;
  AIObjectInformation* info = resolveAIObject(handle);
  AIObjectAdapter* target = info ? info->getAIObject() : nullptr;
  IAIWorld* world = IAIWorld::instance();
  if (!target || !world) return;
  const tes2::Vec3 position = target->getPosition();
  const float radius = target->getRadius();
  for (int i = 0; i < tes2::Frustum::PlaneCount; ++i)
    if (m_viewFrustum.worldPlane(i).distance(position) > radius) return;

  ignore[1] = target;
  ignore[2] = senseCarrier(*info, getSide());
  const bool soldier = info->hasType(ITSoldier);
  AIObjectList ignoreList(ignore.begin(), ignore[2] ? ignore.end() : ignore.begin() + 2);
  if (AIObjectAdapter* aboard = ownSoldierAboard(*this, own)) ignoreList.push_back(aboard);

  const float distance = std::sqrt((position - own.getPosition()).lengthSquared());
  int32_t rays = 10;
  if (distance > 0.0f) rays = std::clamp(int32_t(30.0f * radius / distance), 1, 10);
  const tes2::Vec3 from = eye.row(3);
  int32_t senseIndex = -1;
  for (int32_t i = 0; i < rays; ++i) {
    tes2::Vec3 point, local;
    if (soldier) {
      if (!world->randomSoldierPoint(point, local, *target, senseIndex)) continue;
    } else if (i == 0 && rays > 1) {
      point = position;
      local = tes2::Vec3();
    } else {
      world->randomPointOnObject(point, local, *target);
    }
    AIBreadcrumbs::write("SnsBeginCollide2");
    const bool blocked = world->isLineBlocked(from, point, &ignoreList, false, nullptr, true);
    AIBreadcrumbs::write("SnsEndCollide2");
    drawSenseRay(from, point, !blocked);
    if (blocked) {
      AIBreadcrumbs::write("MoreTests");
      continue;
    }
    propagateSighting(own, handle, local, senseIndex, info, false);
    return;
  }
}

void Bot::propagateSighting(AIObjectAdapter& own, AIObjectHandle handle, const tes2::Vec3& localPoint,
                            int32_t sensePointIndex, AIObjectInformation* info, bool skipSelf) {
  IBotManager* bots = IBotManager::instance();
  if (!bots) return;
  AIObjectAdapter* primary = own.isPrimary() ? &own : own.getPrimary();
  if (!primary) primary = &own;
  // The point is copied: a receiving bot may be this one, whose record it can be.
  const tes2::Vec3 point = localPoint;
  auto tell = [&](Bot* bot) {
    if (bot && !(skipSelf && bot == this)) bot->addSensedObject(handle, &point, sensePointIndex, info);
  };
  AIBreadcrumbs::write("Sns2Propagate1");
  tell(bots->botForObject(primary));
  AIBreadcrumbs::write("Sns2Propagate2");
  int32_t cursor = 0;
  for (AIObjectAdapter* part = primary->firstSecondary(cursor); part; part = primary->nextSecondary(cursor))
    tell(bots->botForObject(part));
}

}  // namespace orka::ks::ai
