#pragma once
// The networkable of simple objects: placement, the physics node's motion,
// the rest state, hit points and team, with the client's interpolation and
// extrapolation between the buffered snapshots.
#include <cstdint>

#include "engine/core/Quat.h"
#include "engine/core/Vec.h"
#include "engine/net/Networkable.h"

namespace orka::tes2::world {
class IArmor;
class IPhysicsNode;
}  // namespace orka::tes2::world

namespace orka::tes2::net {

constexpr ClassId CLSID_SimpleObjectNetworkable = 39000;

class SimpleObjectNetworkable : public Networkable {
 public:
  enum Bits : uint32_t {
    BRotation = 0x1,
    BPosition = 0x2,
    BVelocity = 0x4,
    BAngularVelocity = 0x8,
    BHitPoints = 0x10,
    BForce = 0x20,
    BTorque = 0x40,
    BAtRest = 0x80,
    BFrictionForce = 0x100,
    BFrictionTorque = 0x200,
    BTeam = 0x400,
  };
  static constexpr uint32_t c_maskBits = 11;
  static constexpr uint16_t c_baselineUnits = 100;
  static constexpr float c_positionPrecision = 0.0005f;
  static constexpr float c_velocityPrecision = 0.001f;
  static constexpr float c_forcePrecision = 0.0001f;
  static constexpr uint32_t c_rotationBits = 32;
  static constexpr float c_interpolationGapMs = 500.0f;

  struct Snapshot {
    float clock = 0.0f;  // local receive clock, seconds
    float time = 0.0f;   // milliseconds
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
    Vec3 force;
    Vec3 frictionForce;
    Vec3 angularVelocity;
    Vec3 torque;
    Vec3 frictionTorque;
    int32_t hitPoints = 0;
    uint8_t atRest = 0;
    uint8_t team = 0;
  };

  bool attach(world::IObject* object) override;
  uint32_t getValidStateBits() override { return 0x493; }
  void capture(uint32_t& mask) override;
  bool write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t mode) override;
  void read(BitStream& stream, float timeMs, bool reset, BaselineBuffer* baseline) override;
  bool saveBaseline(BaselineBuffer& baseline) override;
  uint32_t getMinimumBits() override { return 10; }
  void predict(float nowMs) override;

  const Snapshot& snapshot(int32_t index) const { return m_ring[index & (c_ringSize - 1)]; }
  const Snapshot& newest() const { return m_ring[m_newest]; }

  // Process-wide bit counters of every write and read.
  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~SimpleObjectNetworkable() override;

 private:
  world::IPhysicsNode* node() const;
  world::IArmor* armor() const;
  bool nodeMobile() const;
  void sampleTransform(Snapshot& s) const;
  void place(const Quat& rotation, const Vec3& position);
  void zeroMotionButVelocity(world::IPhysicsNode* node);
  void predictLinear(float nowMs, world::IPhysicsNode* node);
  void predictCubic(float nowMs, world::IPhysicsNode* node);

  Snapshot* m_ring = nullptr;
};

// The empty part a vehicle's player control object takes in the descriptor.
class PlayerControlObjectNetworkable : public Networkable {
 public:
  void capture(uint32_t&) override {}
  bool write(BitStream&, BaselineBuffer*, uint32_t, int32_t) override { return true; }
  void read(BitStream&, float, bool, BaselineBuffer*) override {}
  uint32_t getMinimumBits() override { return 0; }
};

constexpr ClassId CLSID_PlayerControlObjectNetworkable = 39007;

}  // namespace orka::tes2::net
