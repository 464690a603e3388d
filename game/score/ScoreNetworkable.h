#pragma once
// The score manager's replicated face: the two team records, the winner and
// the victory type, each a bit of a 24-bit change mask.
#include <cstdint>

#include "engine/net/Networkable.h"

namespace orka::ks {

class ScoreManager;

class ScoreNetworkable final : public tes2::net::Networkable {
 public:
  // Eleven values a team, then winner and victory type.
  static constexpr uint32_t c_values = 24;
  static constexpr uint32_t c_maskBits = 24;
  static constexpr uint32_t c_counterBits = 18;  // sign and 17 bits of magnitude
  static constexpr uint32_t c_resultBits = 3;    // sign and 2 bits of magnitude

  struct Snapshot {
    int32_t values[c_values];
  };

  explicit ScoreNetworkable(ScoreManager* manager) : m_manager(manager) {}

  bool attach(tes2::world::IObject* object) override;
  void capture(uint32_t& mask) override;
  bool write(tes2::net::BitStream& stream, tes2::net::BaselineBuffer* baseline, uint32_t mask,
             int32_t mode) override;
  void read(tes2::net::BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 40; }

  void detachManager() { m_manager = nullptr; }
  const Snapshot* newestSnapshot() const { return m_ring ? &m_ring[m_newest] : nullptr; }

 protected:
  ~ScoreNetworkable() override;

 private:
  void gather(Snapshot& out) const;
  void apply(const Snapshot& in, uint32_t mask);

  ScoreManager* m_manager;
  Snapshot* m_ring = nullptr;
};

}  // namespace orka::ks
