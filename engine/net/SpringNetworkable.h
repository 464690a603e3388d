#pragma once
// The suspension of a vehicle's wheel: the spring part's position and its
// node's displacement. Sent only to the driver, whose client predicts the
// vehicle; other clients get an empty mask.
#include <cstdint>

#include "engine/core/Vec.h"
#include "engine/net/Networkable.h"

namespace orka::tes2::world {
class SpringPhysicsNode;
}

namespace orka::tes2::net {

constexpr ClassId CLSID_SpringNetworkable = 39004;

class SpringNetworkable : public Networkable {
 public:
  enum Bits : uint32_t { BPosition = 0x1 };
  static constexpr float c_precision = 0.002f;

  struct Snapshot {
    float time = 0.0f;
    Vec3 position;
    Vec3 displacement;
    float springValue = 0.0f;
  };

  bool attach(world::IObject* object) override;
  uint32_t getValidStateBits() override { return 0; }
  void capture(uint32_t& mask) override;
  bool write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t mode) override;
  void read(BitStream& stream, float timeMs, bool reset, BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 0; }

  const Snapshot& newest() const { return m_ring[m_newest]; }

  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~SpringNetworkable() override;

 private:
  world::SpringPhysicsNode* node() const;

  Snapshot* m_ring = nullptr;
};

}  // namespace orka::tes2::net
