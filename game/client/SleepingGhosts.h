#pragma once
// The client's sleeping physics: which ghosts rest this fixed step. A ghost
// beyond the sleeping distance from the local player's controlled object
// sleeps once its last update has settled (the interpolation delay and the
// extrapolation limit after it arrived): its prediction and its physics step
// are skipped, and the ghost manager keeps reading it as ever. An update,
// coming within the distance or the switch going off wakes it. Main thread.
#include <cstdint>
#include <unordered_map>

namespace orka::tes2::net {
class Networkable;
}

namespace orka::ks {

class SleepingGhosts {
 public:
  // A fixed step's pass over the ghosts begins.
  void beginPass() { m_sleepingCount = 0; }
  // Whether the ghost sleeps this step; nowMs is the game clock.
  bool step(tes2::net::Networkable& ghost, bool beyondSleepingDistance, float nowMs);
  bool isSleeping(const tes2::net::Networkable& ghost) const;
  // The ghosts asleep in the last pass.
  int32_t sleepingCount() const { return m_sleepingCount; }

 private:
  struct State {
    const tes2::net::Networkable* ghost = nullptr;
    uint8_t readsSeen = 0;
    bool sleeping = false;
    float awakeUntilMs = 0.0f;
  };
  // By network id: at most one entry an id, whatever the ghosts that come and go.
  std::unordered_map<uint16_t, State> m_states;
  int32_t m_sleepingCount = 0;
};

}  // namespace orka::ks
