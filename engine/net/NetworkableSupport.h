#pragma once
// What the networkable kinds share beside the base record: baseline records
// in little-endian floats, the object's local transform, the receive clock
// and the search for the snapshots around a time in a ring.
#include <cstdint>
#include <cstring>

#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec.h"
#include "engine/net/Networkable.h"

namespace orka::tes2::net {

float baselineFloat(const uint8_t* p);
void putBaselineFloat(uint8_t* p, float f);
Vec3 baselineVec(const uint8_t* p);
// Answers the byte after the vector.
uint8_t* putBaselineVec(uint8_t* p, const Vec3& v);
// The record of a part at the cursor, or null when it would leave the buffer.
uint8_t* baselineRecord(BaselineBuffer& baseline, uint16_t units);

inline bool sameQuat(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }
inline bool sameVec(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Relative to the parent when the object has one, else the world transform.
const Mat4& localTransform(world::IObject* object);
void setLocalTransform(world::IObject* object, const Mat4& m);
// Sets the local transform built from rotation and position.
void placeObject(world::IObject* object, const Quat& rotation, const Vec3& position);

// Seconds from the performance clock, stamped into snapshots on request.
float receiveClock();
// The client update's two latency values, in milliseconds.
double interpolationDelayMs();
double extrapolationLimitMs();

// The linear update's pair around t: from the oldest snapshot on, with a gap
// strictly between 0 and 500 ms; f is 1 for a gap of at most 1 ms.
template <class Snapshot>
bool findLinearPair(const Snapshot* ring, int32_t count, int32_t oldest, double t, int32_t& from, int32_t& to,
                    float& f) {
  if (count < 2 || double(ring[oldest].time) > t || !findSnapshotPair(ring, count, oldest, t, from, to))
    return false;
  const double gap = double(ring[to].time) - double(ring[from].time);
  if (!(gap > 0.0 && gap < 500.0)) return false;
  f = gap <= 1.0 ? 1.0f : float((t - double(ring[from].time)) / gap);
  return true;
}

// The cubic Hermite curve from a to b at f, with the tangents a - before and
// after - b.
inline Vec3 hermite(const Vec3& before, const Vec3& a, const Vec3& b, const Vec3& after, float f) {
  const float f2 = f * f, f3 = f2 * f;
  return a * (2 * f3 - 3 * f2 + 1) + (a - before) * (f3 - 2 * f2 + f) + b * (-2 * f3 + 3 * f2) + (after - b) * (f3 - f2);
}

}  // namespace orka::tes2::net
