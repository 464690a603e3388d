#pragma once
// The networkables of items and kits: where the object lies when nobody
// carries it, its owner, type and team words and whether it is raised. The
// two kinds share the snapshot and the scheme; the kit codes narrow fields
// and has no type word.
#include <cstdint>

#include "engine/core/Quat.h"
#include "engine/core/Vec.h"
#include "engine/net/Networkable.h"

namespace orka::ks {

class ItemImpl;

class ItemNetworkable : public tes2::net::Networkable {
 public:
  struct Snapshot {
    float time = 0.0f;
    tes2::Vec3 position;
    tes2::Quat rotation;  // neither captured nor sent
    int32_t owner = -1;
    int32_t type = -1;  // items only
    uint8_t active = 0;
    int32_t team = -1;
  };
  // Where each group's bit sits; the kit has no type group.
  struct Layout {
    uint32_t maskBits;
    uint32_t position, owner, type, active, team;
  };
  struct Counters {
    uint32_t written = 0;
    uint32_t read = 0;
  };

  bool attach(tes2::world::IObject* object) override;
  uint32_t getValidStateBits() override { return ~0u; }
  void capture(uint32_t& mask) override;
  bool write(tes2::net::BitStream& stream, tes2::net::BaselineBuffer* baseline, uint32_t mask,
             int32_t mode) override;
  void read(tes2::net::BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 6; }

  const Snapshot& newest() const { return m_ring[m_newest]; }
  static Counters s_counters;

 protected:
  ~ItemNetworkable() override;
  virtual const Layout& layout() const;
  virtual Counters& counters() const { return s_counters; }
  virtual bool narrow() const { return false; }

 private:
  void sample(Snapshot& s) const;

  Snapshot* m_ring = nullptr;
  ItemImpl* m_item = nullptr;
};

class KitNetworkable final : public ItemNetworkable {
 public:
  uint32_t getMinimumBits() override { return 8; }
  static Counters s_counters;

 protected:
  const Layout& layout() const override;
  Counters& counters() const override { return s_counters; }
  bool narrow() const override { return true; }
};

}  // namespace orka::ks
