#pragma once
// A part turned by inputs (turret, gun mount): its three angles and speeds
// and the pitch input it remembers, each only where the template lets that
// axis move. The client interpolates the angles the short way round.
#include <cstdint>

#include "engine/core/Vec.h"
#include "engine/net/Networkable.h"

namespace orka::tes2::world {
class RotationalBundleImpl;
class RotationalBundleTemplate;
}  // namespace orka::tes2::world

namespace orka::tes2::net {

constexpr ClassId CLSID_RotationalBundleNetworkable = 39001;

class RotationalBundleNetworkable : public Networkable {
 public:
  // Bits 0..2 the angles, 3..5 the speeds of yaw, pitch and roll.
  enum Bits : uint32_t { BAngles = 0x7, BSpeeds = 0x38, BRemembered = 0x40 };
  static constexpr uint32_t c_maskBits = 7;
  static constexpr uint32_t c_valueBits = 16;
  static constexpr float c_angleRange = 180.0f;
  static constexpr float c_speedScale = 16.0f;
  static constexpr float c_rememberedRange = 41.0f;
  // Received values closer to zero than this are zero.
  static constexpr float c_zeroBelow = 0.001f;
  static constexpr uint16_t c_baselineBytes = 24;
  static constexpr double c_interpolationGapMs = 500.0;
  static constexpr int32_t c_noInput = 52;

  struct Snapshot {
    float time = 0.0f;
    Vec3 speeds;
    Vec3 angles;
    float remembered = 0.0f;
    Vec3 third;
  };

  bool attach(world::IObject* object) override;
  uint32_t getValidStateBits() override { return 0x3F; }
  void capture(uint32_t& mask) override;
  bool write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t mode) override;
  void read(BitStream& stream, float timeMs, bool reset, BaselineBuffer* baseline) override;
  bool saveBaseline(BaselineBuffer& baseline) override;
  uint32_t getMinimumBits() override { return 7; }
  void predict(float nowMs) override;

  // The bits the template lets travel: an axis with an input sends its angle,
  // and its speed unless the part resets itself; the remembered input when kept.
  static uint32_t allowedBits(const world::RotationalBundleTemplate& t);
  // Folds an angle beyond +-180 back by whole half turns (190 -> 10).
  static float foldAngle(float angle);
  // Component by component from -> to by f, the short way across +-180.
  static Vec3 interpolateWrapped(const Vec3& from, const Vec3& to, float f);

  const Snapshot& newest() const { return m_ring[m_newest]; }
  uint32_t allowedBits() const { return m_allowedBits; }

  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~RotationalBundleNetworkable() override;

 private:
  world::RotationalBundleImpl* bundle() const;
  const world::RotationalBundleTemplate* bundleTemplate() const;
  void sample(Snapshot& s) const;
  void setBundle(const Vec3& speeds, const Vec3& angles);

  uint32_t m_allowedBits = 0;
  Snapshot* m_ring = nullptr;
};

}  // namespace orka::tes2::net
