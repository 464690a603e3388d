#pragma once
// The networkable of a flying projectile: its placement, the flags that
// start and end its flight on the client, its origin and a few small words.
// The client launches and removes it in step with the server and places it
// between updates.
#include <cstdint>

#include "engine/core/Quat.h"
#include "engine/core/Vec.h"
#include "engine/net/Networkable.h"

namespace orka::ks {

class ProjectileImpl;

class ProjectileNetworkable final : public tes2::net::Networkable {
 public:
  enum Bits : uint32_t {
    BRotation = 0x1,
    BPosition = 0x2,
    BFinished = 0x4,
    BPlaced = 0x8,
    BOrigin = 0x10,
    BSequence = 0x20,
    BReference = 0x40,
    BState = 0x80,
  };
  // Projectiles of other kinds never send their origin nor reference word.
  static constexpr uint32_t c_ordinaryGroups = 0xAF;
  // The damage type of projectiles the game follows.
  static constexpr int32_t c_followedKind = 3;

  struct Snapshot {
    float time = 0.0f;
    tes2::Vec3 position;
    tes2::Quat rotation;
    uint8_t finished = 0;
    uint8_t placed = 0;
    tes2::Vec3 origin;
    tes2::Vec3 velocity;  // client estimate, never sent
    int32_t sequence = 0;
    int32_t reference = -1;
    int32_t state = 0;
  };

  bool attach(tes2::world::IObject* object) override;
  uint32_t getValidStateBits() override { return ~0u; }
  void capture(uint32_t& mask) override;
  bool write(tes2::net::BitStream& stream, tes2::net::BaselineBuffer* baseline, uint32_t mask,
             int32_t mode) override;
  void read(tes2::net::BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 8; }
  void predict(float nowMs) override;

  const Snapshot& newest() const { return m_ring[m_newest]; }
  uint32_t groupFilter() const { return m_filter; }

  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~ProjectileNetworkable() override;

 private:
  void sample(Snapshot& s) const;
  void place(const tes2::Quat& rotation, const tes2::Vec3& position);
  void predictLinear(float nowMs);

  Snapshot* m_ring = nullptr;
  ProjectileImpl* m_projectile = nullptr;
  uint32_t m_filter = c_ordinaryGroups;
};

}  // namespace orka::ks
