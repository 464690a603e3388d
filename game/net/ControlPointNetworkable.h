#pragma once
// Which team holds a control point and whether it counts as held; applied
// on the client as it arrives.
#include <cstdint>

#include "engine/net/Networkable.h"

namespace orka::ks {

class ControlPointImpl;

class ControlPointNetworkable : public tes2::net::Networkable {
 public:
  enum Bits : uint32_t { BTeam = 0x1, BHeld = 0x2 };
  static constexpr uint32_t c_maskBits = 2;
  // Sign bit and 3 bits of magnitude.
  static constexpr uint32_t c_teamBits = 4;
  static constexpr int32_t c_lowestTeam = -1;
  static constexpr int32_t c_highestTeam = 2;

  struct Snapshot {
    int32_t team = 0;
    uint8_t held = 0;
  };

  bool attach(tes2::world::IObject* object) override;
  void capture(uint32_t& mask) override;
  bool write(tes2::net::BitStream& stream, tes2::net::BaselineBuffer* baseline, uint32_t mask, int32_t mode) override;
  void read(tes2::net::BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 4; }

  const Snapshot& newest() const { return m_ring[m_newest]; }

  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~ControlPointNetworkable() override;

 private:
  void sample(Snapshot& s) const;

  ControlPointImpl* m_point = nullptr;
  Snapshot* m_ring = nullptr;
};

}  // namespace orka::ks
