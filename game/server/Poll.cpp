#include "game/server/Poll.h"

#include <cstddef>

namespace orka::ks {

void Poll::start(float time, int32_t minOption, int32_t maxOption) {
  m_timeLeft = time;
  m_minOption = minOption;
  m_maxOption = maxOption;
  m_votes.clear();
  m_running = true;
  m_tallies.clear();
  m_talliesValid = false;
}

bool Poll::vote(int32_t playerId, int32_t option) {
  if (!m_running || option < m_minOption || option > m_maxOption) return false;
  m_votes.emplace(playerId, option);
  m_talliesValid = false;
  return true;
}

const std::vector<int32_t>& Poll::getTallies() {
  if (!m_talliesValid) {
    const int32_t size = m_maxOption - m_minOption + 1;
    m_tallies.assign(size > 0 ? std::size_t(size) : 0, 0);
    for (const auto& [player, option] : m_votes) {
      const int32_t index = option - m_minOption;
      if (index >= 0 && std::size_t(index) < m_tallies.size()) ++m_tallies[std::size_t(index)];
    }
    m_talliesValid = true;
  }
  return m_tallies;
}

bool Poll::evaluate(int32_t& winner, int32_t& winnerVotes) {
  if (m_timeLeft > 0.0f) return false;
  m_running = false;
  m_talliesValid = false;
  const std::vector<int32_t>& tallies = getTallies();
  winner = -1;
  winnerVotes = 0;
  bool tie = false;
  for (std::size_t i = 0; i < tallies.size(); ++i) {
    if (tallies[i] < 1) continue;
    if (tallies[i] > winnerVotes) {
      winner = int32_t(i) + m_minOption;
      winnerVotes = tallies[i];
      tie = false;
    } else if (tallies[i] == winnerVotes) {
      tie = true;
    }
  }
  return winner != -1 && !tie;
}

}  // namespace orka::ks
