#pragma once
// The soldier's networkable: placement and motion, the two aim angles, the
// two animation layers, hit points, the active item and weapon state, the
// movement bytes, whether something carries it, and the first active kit
// part's flag. It checks for room before writing, codes its kinematics
// against a 72-byte baseline for its own client, and applies most of its
// state every client frame.
#include <cstdint>

#include "engine/core/Quat.h"
#include "engine/core/Vec.h"
#include "engine/net/Networkable.h"

namespace orka::tes2::world {
class IPhysicsNode;
}

namespace orka::ks {

class KsSoldierImpl;

class KsSoldierNetworkable final : public tes2::net::Networkable {
 public:
  enum Bits : uint32_t {
    BPosition = 0x1,
    BVelocity = 0x2,
    BRotation = 0x4,
    BTurnAngle = 0x8,
    BPointAngle = 0x10,
    BLowerLayer = 0x20,
    BUpperLayer = 0x40,
    BHitPoints = 0x80,
    BActiveItem = 0x100,
    BForce = 0x200,
    BFrictionForce = 0x400,
    BWeaponState = 0x800,
    BMovement = 0x1000,
    BKitPart = 0x2000,
  };
  static constexpr uint32_t c_maskBits = 14;
  static constexpr uint16_t c_baselineUnits = 72;

  struct Snapshot {
    float clock = 0.0f;  // local receive clock, seconds
    float time = 0.0f;   // milliseconds
    tes2::Vec3 position;
    tes2::Vec3 velocity;
    tes2::Vec3 force;
    tes2::Vec3 frictionForce;
    int8_t movement[2] = {0, 0};  // strafe, forward
    tes2::Quat rotation;
    float pointAngle = 0.0f;
    float turnAngle = 0.0f;
    int32_t layers[2] = {0, 0};  // lower body, upper body
    int32_t hitPoints = 0;
    int32_t activeItem = -1;
    uint16_t weaponState = 0;
    uint8_t carried = 0;
    uint8_t kitPart = 0;
  };

  bool attach(tes2::world::IObject* object) override;
  uint32_t getValidStateBits() override { return 0x39FD; }
  void capture(uint32_t& mask) override;
  bool write(tes2::net::BitStream& stream, tes2::net::BaselineBuffer* baseline, uint32_t mask,
             int32_t mode) override;
  void read(tes2::net::BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer* baseline) override;
  bool saveBaseline(tes2::net::BaselineBuffer& baseline) override;
  uint32_t getMinimumBits() override { return 40; }
  void predict(float nowMs) override;

  const Snapshot& newest() const { return m_ring[m_newest]; }
  // The bits write wants free for a mask.
  static uint32_t sizeEstimate(uint32_t mask);

  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~KsSoldierNetworkable() override;

 private:
  void sample(Snapshot& s, bool kinematics) const;
  void placeAt(const tes2::Quat& rotation, const tes2::Vec3& position);
  void setPositionOnly(const tes2::Vec3& position);
  void setAngles(float turn, float point);
  // The received index taken as a signed byte; report logs a refused one.
  void selectReceivedItem(int32_t index, bool report);
  void setKitPartMode(int32_t mode);
  void estimateVelocity(Snapshot& last) const;
  void predictCarried(float nowMs);
  void predictLinear(float nowMs, tes2::world::IPhysicsNode* node);
  void predictCubic(float nowMs, tes2::world::IPhysicsNode* node);

  Snapshot* m_ring = nullptr;
  KsSoldierImpl* m_soldier = nullptr;
};

}  // namespace orka::ks
