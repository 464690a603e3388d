#pragma once
// One vote kind's poll: opened by the first vote while none runs, one vote
// per player, closed once its time has run out.
#include <cstdint>
#include <map>
#include <vector>

namespace orka::ks {

class Poll {
 public:
  void start(float time, int32_t minOption, int32_t maxOption);
  // A player who voted already keeps his first choice (still true).
  bool vote(int32_t playerId, int32_t option);
  const std::vector<int32_t>& getTallies();
  void tick(float dt) { m_timeLeft -= dt; }
  bool isOpen() const { return m_timeLeft > 0.0f; }
  // False while open. Conclusive only with a winner no other option ties.
  bool evaluate(int32_t& winner, int32_t& winnerVotes);

  bool isRunning() const { return m_running; }
  bool enabled = true;
  float majority = 0.6f;

 private:
  bool m_running = false;
  float m_timeLeft = -1.0f;
  int32_t m_minOption = 0;
  int32_t m_maxOption = 1;
  std::map<int32_t, int32_t> m_votes;
  std::vector<int32_t> m_tallies;
  bool m_talliesValid = false;
};

}  // namespace orka::ks
