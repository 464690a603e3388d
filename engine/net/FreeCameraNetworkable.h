#pragma once
// The spectator camera: its placement, the player it follows and the
// server's free-camera switch. The client places it by linear prediction.
#include <cstdint>

#include "engine/core/Quat.h"
#include "engine/core/Vec.h"
#include "engine/net/Networkable.h"

namespace orka::tes2::world {
class FreeCameraImpl;
}

namespace orka::tes2::net {

constexpr ClassId CLSID_FreeCameraNetworkable = 39002;

class FreeCameraNetworkable : public Networkable {
 public:
  enum Bits : uint32_t { BRotation = 0x1, BPosition = 0x2, BFollowed = 0x4, BSwitch = 0x8 };
  static constexpr uint32_t c_maskBits = 4;
  static constexpr float c_positionPrecision = 0.0005f;
  static constexpr uint32_t c_rotationBits = 32;
  // Sign bit and 7 bits of magnitude.
  static constexpr uint32_t c_followedBits = 8;
  static constexpr double c_interpolationGapMs = 500.0;

  struct Snapshot {
    float time = 0.0f;
    int32_t unused = 0;
    Vec3 position;
    Vec3 velocity;
    Quat rotation;
    int32_t followedPlayerId = -1;
    uint8_t freeCamera = 0;
  };

  bool attach(world::IObject* object) override;
  void capture(uint32_t& mask) override;
  bool write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t mode) override;
  void read(BitStream& stream, float timeMs, bool reset, BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 0; }
  void predict(float nowMs) override;

  const Snapshot& newest() const { return m_ring[m_newest]; }

  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~FreeCameraNetworkable() override;

 private:
  world::FreeCameraImpl* camera() const;
  void sample(Snapshot& s) const;
  void place(const Quat& rotation, const Vec3& position);

  Snapshot* m_ring = nullptr;
};

}  // namespace orka::tes2::net
