// The infantry fire generator's cover: which polygon of a cover object to
// use, where to stand in front of it to fire or throw at what hides behind
// it, and where to hide behind it.
#include <cmath>

#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/fire/InfantryFireGenerator.h"

namespace orka::ks::ai {

namespace {

using tes2::Vec2;
using tes2::Vec3;

float groundDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vec2 ground(const Vec3& p) { return {p.x, p.z}; }

}  // namespace

int32_t BBPFireInfantery::rateCoverPoints(const InfantryCoverView& cover, const Vec3& own, const Vec3& reference,
                                          float minRange, float maxRange) {
  const float middle = (minRange + maxRange) * 0.5f;
  int32_t best = -1;
  float bestScore = 0.0f;
  for (size_t i = 0; i < cover.polygons.size(); ++i) {
    const InfantryCoverPolygon& polygon = cover.polygons[i];
    const Vec3 front = polygon.reference + polygon.normal * middle;
    const float toReference = groundDistance(front, reference);
    // The walk ends 5 short of the front point, on the side of the reference.
    Vec3 nearer = front;
    if (toReference > 0.0f) {
      const Vec3 step{reference.x - front.x, 0.0f, reference.z - front.z};
      nearer = front + step * (5.0f / toReference);
    }
    const float score = polygon.positiveExtent + polygon.negativeExtent + groundDistance(own, nearer) +
                        0.3f * toReference;
    if (best < 0 || score < bestScore) {
      best = int32_t(i);
      bestScore = score;
    }
  }
  return best;
}

bool BBPFireInfantery::searchInFront(Bot& bot, const InfantryOwnView& own, const InfantryCoverPolygon& polygon,
                                     float minRange, float maxRange, Vec3& position) {
  const Vec3 near = polygon.reference + polygon.normal * minRange;
  const Vec3 far = polygon.reference + polygon.normal * maxRange;
  Vec2 first;
  if (!scene().findFreePositionOnLine(bot, own.searchType, ground(near), ground(far), first)) return false;
  // The bool only tells whether the walk got all the way: either way the point is reachable.
  Vec2 last = first;
  scene().walkToBlocked(bot, own.searchType, first, ground(far), last);
  const float u = aiRandomUnit();
  position = {first.x + (last.x - first.x) * u, own.position.y, first.y + (last.y - first.y) * u};
  return true;
}

bool BBPFireInfantery::searchBehind(Bot& bot, const InfantryOwnView& own, const InfantryCoverPolygon& polygon,
                                    Vec3& position) {
  // From the polygon away from the way it faces: through the object to its
  // far side, the first free place there.
  const Vec3 far = polygon.reference - polygon.normal * 100.0f;
  Vec2 found;
  if (!scene().findFreePositionOnLine(bot, own.searchType, ground(polygon.reference), ground(far), found)) return false;
  position = {found.x, own.position.y, found.y};
  return true;
}

}  // namespace orka::ks::ai
