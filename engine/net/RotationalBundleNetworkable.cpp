#include "engine/net/NetworkableSupport.h"
#include "engine/net/RotationalBundleNetworkable.h"

#include <cmath>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/RotationalBundle.h"

namespace orka::tes2::net {

uint32_t RotationalBundleNetworkable::s_bitsWritten = 0;
uint32_t RotationalBundleNetworkable::s_bitsRead = 0;

namespace {

float& at(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
float at(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

void putFloat(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  putLE32(p, bits);
}

// A value within +-range; an axis without speed has a range of 0 and carries only 0.
bool writeRanged(BitStream& stream, float value, float range) {
  if (range == 0.0f && value == 0.0f) return stream.writeUnitFloat(0.5f, RotationalBundleNetworkable::c_valueBits);
  return stream.writeRangedFloat(value, RotationalBundleNetworkable::c_valueBits, range);
}

float readRanged(BitStream& stream, float range) {
  float v = stream.readSignedUnitFloat(RotationalBundleNetworkable::c_valueBits) * range;
  return std::fabs(v) < RotationalBundleNetworkable::c_zeroBelow ? 0.0f : v;
}

}  // namespace

RotationalBundleNetworkable::~RotationalBundleNetworkable() {
  freeRing(m_ring);
  m_ring = nullptr;
}

uint32_t RotationalBundleNetworkable::allowedBits(const world::RotationalBundleTemplate& t) {
  const int32_t inputs[3] = {t.inputToYaw, t.inputToPitch, t.inputToRoll};
  uint32_t bits = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    if (inputs[i] == c_noInput) continue;
    bits |= 1u << i;
    if (!t.automaticReset) bits |= 8u << i;
  }
  if (t.rememberExcessInput) bits |= BRemembered;
  return bits;
}

float RotationalBundleNetworkable::foldAngle(float angle) {
  constexpr float c_inverseHalfTurn = 0.0055555557f;
  if (angle > 180.0f) return angle - std::trunc(angle * c_inverseHalfTurn) * 180.0f;
  if (angle < -180.0f) return angle + std::trunc(-angle * c_inverseHalfTurn) * 180.0f;
  return angle;
}

world::RotationalBundleImpl* RotationalBundleNetworkable::bundle() const {
  return dynamic_cast<world::RotationalBundleImpl*>(getObject());
}

const world::RotationalBundleTemplate* RotationalBundleNetworkable::bundleTemplate() const {
  world::IObject* object = getObject();
  world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t ? static_cast<const world::RotationalBundleTemplate*>(
                 t->queryTemplateInterface(world::CLSID_RotationalBundleTemplate))
           : nullptr;
}

void RotationalBundleNetworkable::sample(Snapshot& s) const {
  if (world::RotationalBundleImpl* b = bundle()) {
    s.angles = b->rotation;
    s.speeds = b->rotationSpeed;
    s.remembered = b->excessInput.y;
  }
}

void RotationalBundleNetworkable::setBundle(const Vec3& speeds, const Vec3& angles) {
  world::RotationalBundleImpl* b = bundle();
  if (!b || !bundleTemplate()) return;
  b->rotationSpeed = speeds;
  b->rotation = angles;
  b->applyRotation();
}

bool RotationalBundleNetworkable::attach(world::IObject* object) {
  m_ring = attachRing<Snapshot>(object);
  if (!m_ring) return false;
  const world::RotationalBundleTemplate* t = bundleTemplate();
  m_allowedBits = t ? allowedBits(*t) : 0;
  sample(m_ring[0]);
  return true;
}

void RotationalBundleNetworkable::capture(uint32_t& mask) {
  world::IObject* object = getObject();
  if (!m_ring || !object || (object->getFlags() & world::OFDisabled)) return;
  const Snapshot& before = m_ring[m_newest];
  Snapshot& now = m_ring[advanceNewest()];
  now.third = before.third;
  sample(now);
  for (int i = 0; i < 3; ++i) {
    if (at(now.angles, i) != at(before.angles, i)) {
      mask |= 1u << i;
      at(now.angles, i) = foldAngle(at(now.angles, i));
    }
    if (at(now.speeds, i) != at(before.speeds, i)) mask |= 8u << i;
  }
  if (now.remembered != before.remembered) mask |= BRemembered;
}

bool RotationalBundleNetworkable::write(BitStream& stream, BaselineBuffer*, uint32_t mask, int32_t) {
  m_startPosition = stream.getPosition();
  const world::RotationalBundleTemplate* t = bundleTemplate();
  if (!m_ring || !t) return false;
  const Snapshot& s = m_ring[m_newest];
  mask &= m_allowedBits;
  stream.writeUInt(mask, c_maskBits);
  bool ok = true;
  for (int i = 0; i < 3 && ok; ++i)
    if (mask & (1u << i)) ok = stream.writeRangedFloat(at(s.angles, i), c_valueBits, c_angleRange);
  for (int i = 0; i < 3 && ok; ++i)
    if (mask & (8u << i)) ok = writeRanged(stream, at(s.speeds, i), c_speedScale * std::fabs(at(t->maxSpeed, i)));
  if (ok && (mask & BRemembered)) stream.writeRangedFloat(s.remembered, c_valueBits, c_rememberedRange);
  return finishWrite(stream, s_bitsWritten);
}

void RotationalBundleNetworkable::read(BitStream& stream, float timeMs, bool reset, BaselineBuffer*) {
  if (!m_ring) return;
  int32_t previous = -1;
  Snapshot& s = nextSnapshot(m_ring, stream, reset, true, previous);
  // A cut-off update leaves the snapshot as it was, for the client update too.
  const Snapshot kept = s;
  reset = previous < 0;
  s.time = timeMs;
  const world::RotationalBundleTemplate* t = bundleTemplate();
  const uint32_t mask = stream.readUInt(c_maskBits);
  for (int i = 0; i < 3; ++i)
    if (mask & (1u << i)) at(s.angles, i) = readRanged(stream, c_angleRange);
  for (int i = 0; i < 3; ++i)
    if (mask & (8u << i)) at(s.speeds, i) = readRanged(stream, t ? c_speedScale * std::fabs(at(t->maxSpeed, i)) : 0.0f);
  if (mask & BRemembered) s.remembered = readRanged(stream, c_rememberedRange);
  // Values carried over from the previous entry are cleaned the same way.
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(at(s.angles, i)) < c_zeroBelow) at(s.angles, i) = 0.0f;
    if (std::fabs(at(s.speeds, i)) < c_zeroBelow) at(s.speeds, i) = 0.0f;
  }
  if (std::fabs(s.remembered) < c_zeroBelow) s.remembered = 0.0f;
  if (!finishRead(stream, s_bitsRead, &s, kept) || !reset) return;
  world::RotationalBundleImpl* b = bundle();
  if (!b || !t) return;
  // The bundle keeps its own third vector: no side fills the snapshot's.
  if (mask & BRemembered) b->excessInput.y = s.remembered;
  setBundle(s.speeds, s.angles);
}

bool RotationalBundleNetworkable::saveBaseline(BaselineBuffer& baseline) {
  if (uint32_t{baseline.cursor} + c_baselineBytes > BaselineBuffer::c_cursorLimit || !m_ring) return false;
  const Snapshot& s = m_ring[m_newest];
  uint8_t* p = baseline.data + 2u * baseline.cursor;
  putFloat(p, s.speeds.x);
  putFloat(p + 4, s.speeds.y);
  putFloat(p + 8, s.speeds.z);
  putFloat(p + 12, s.angles.x);
  putFloat(p + 16, s.angles.y);
  putFloat(p + 20, s.angles.z);
  baseline.cursor = static_cast<uint16_t>(baseline.cursor + c_baselineBytes);
  return true;
}

void RotationalBundleNetworkable::predict(float nowMs) {
  if (!hasRead() || !m_ring || !getObject()) return;
  const PredictionMode mode = m_info ? m_info->getPredictionMode() : PMNone;
  const Snapshot& last = m_ring[m_newest];
  if (mode == PMNone) {
    setBundle(last.speeds, last.angles);
    return;
  }
  if (mode != PMLinear) return;
  const double t = double(nowMs) - interpolationDelayMs();
  const Snapshot& prev = m_ring[(m_newest - 1) & (c_ringSize - 1)];
  if (double(last.time) < t) {
    const double e = t - double(last.time);
    if (e <= extrapolationLimitMs()) {
      double span = m_count >= 2 ? double(last.time) - double(prev.time) : 0.0;
      if (span == 0.0) span = extrapolationLimitMs();
      const float f = span != 0.0 ? float(e / span) : 0.0f;
      world::RotationalBundleImpl* b = bundle();
      if (m_count >= 2) {
        setBundle(last.speeds + (last.speeds - prev.speeds) * f, last.angles + (last.angles - prev.angles) * f);
      } else if (b) {
        setBundle(b->rotationSpeed, last.angles + last.speeds * f);
      }
      return;
    }
  } else {
    int32_t from = 0, to = 0;
    if (m_count >= 2 && double(m_ring[m_oldest].time) <= t && findPair(m_ring, t, from, to)) {
      const Snapshot& a = m_ring[from];
      const Snapshot& b = m_ring[to];
      const double gap = double(b.time) - double(a.time);
      if (gap > 0.0 && gap < c_interpolationGapMs) {
        const float f = gap <= 1.0 ? 1.0f : float((t - double(a.time)) / gap);
        setBundle(interpolateWrapped(a.speeds, b.speeds, f), interpolateWrapped(a.angles, b.angles, f));
        return;
      }
    }
  }
  setBundle(last.speeds, last.angles);
}

Vec3 RotationalBundleNetworkable::interpolateWrapped(const Vec3& from, const Vec3& to, float f) {
  Vec3 out;
  for (int i = 0; i < 3; ++i) {
    float a = at(from, i), b = at(to, i);
    // Across the half-turn seam the negative side is taken a full turn up.
    if (std::fabs(b - a) > 180.0f) {
      if (a < 0.0f) a += 360.0f;
      if (b < 0.0f) b += 360.0f;
    }
    at(out, i) = a + (b - a) * f;
  }
  return out;
}

}  // namespace orka::tes2::net
