#pragma once
// A firearm's ammunition: the rounds of the current magazine and the number
// of magazines, of the firearm whose magazines it uses. Applied as it arrives.
#include <cstdint>

#include "engine/net/Networkable.h"

namespace orka::ks {

class FireArmsImpl;

class FireArmsNetworkable : public tes2::net::Networkable {
 public:
  enum Bits : uint32_t { BAmmunition = 0x1, BMagazines = 0x2 };
  static constexpr uint32_t c_maskBits = 2;

  struct Snapshot {
    int32_t ammunition = 0;
    int32_t magazines = 0;
    int32_t unused = 0;
  };

  bool attach(tes2::world::IObject* object) override;
  void capture(uint32_t& mask) override;
  bool write(tes2::net::BitStream& stream, tes2::net::BaselineBuffer* baseline, uint32_t mask, int32_t mode) override;
  void read(tes2::net::BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 2; }

  const Snapshot& newest() const { return m_ring[m_newest]; }

  static uint32_t s_bitsWritten;
  static uint32_t s_bitsRead;

 protected:
  ~FireArmsNetworkable() override;

 private:
  // The firearm whose magazines travel.
  FireArmsImpl* owner() const;
  void sample(Snapshot& s) const;

  Snapshot* m_ring = nullptr;
};

}  // namespace orka::ks
