#pragma once
// An objective of objective mode: its position and progress, applied on the
// client as they arrive.
#include <cstdint>

#include "engine/core/Vec.h"
#include "engine/net/Networkable.h"

namespace orka::ks {

class ObjectiveImpl;

class ObjectiveNetworkable : public tes2::net::Networkable {
 public:
  enum Bits : uint32_t { BPosition = 0x1, BProgress = 0x2 };
  static constexpr uint32_t c_maskBits = 2;
  static constexpr uint32_t c_progressBits = 5;

  struct Snapshot {
    float time = 0.0f;
    float progress = 0.0f;
    tes2::Vec3 position;
  };

  bool attach(tes2::world::IObject* object) override;
  void capture(uint32_t& mask) override;
  bool write(tes2::net::BitStream& stream, tes2::net::BaselineBuffer* baseline, uint32_t mask, int32_t mode) override;
  void read(tes2::net::BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 7; }

  const Snapshot& newest() const { return m_ring[m_newest]; }

  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~ObjectiveNetworkable() override;

 private:
  ObjectiveImpl* objective() const;
  void sample(Snapshot& s) const;

  Snapshot* m_ring = nullptr;
};

}  // namespace orka::ks
