#pragma once
// A player's replicated face: choices, statistics, ping and flags behind a
// 24-bit change mask, then always the ready flag.
#include <cstdint>

#include "engine/net/Networkable.h"

namespace orka::ks {

class KsPlayer;

class PlayerNetworkable final : public tes2::net::Networkable {
 public:
  static constexpr uint32_t c_maskBits = 24;

  struct Snapshot {
    float time;
    int32_t counters[9];  // deaths .. teamKills, score
    int32_t places[3];
    int32_t selection;
    int32_t spawnGroup;
    int32_t respawnSeconds;
    int32_t ping;
    int32_t timeOutside;
    int32_t kit;
    uint8_t tagMark;
    uint8_t needsMedic;
    uint8_t fireHeld;
    uint8_t altFireHeld;
    uint8_t selectionFlag;
    uint8_t ready;
  };

  explicit PlayerNetworkable(KsPlayer* player) : m_player(player) { setBasePriority(-1.0f); }

  bool attach(tes2::world::IObject* object) override;
  void capture(uint32_t& mask) override;
  bool write(tes2::net::BitStream& stream, tes2::net::BaselineBuffer* baseline, uint32_t mask,
             int32_t mode) override;
  void read(tes2::net::BitStream& stream, float timeMs, bool reset, tes2::net::BaselineBuffer* baseline) override;
  uint32_t getMinimumBits() override { return 48; }

  void detachPlayer() { m_player = nullptr; }
  const Snapshot* newestSnapshot() const { return m_ring ? &m_ring[m_newest] : nullptr; }

 protected:
  ~PlayerNetworkable() override;

 private:
  // The player's values as they go on the wire, each within its range.
  void gather(Snapshot& out) const;
  void apply(const Snapshot& in, uint32_t mask);

  KsPlayer* m_player;
  Snapshot* m_ring = nullptr;
};

}  // namespace orka::ks
