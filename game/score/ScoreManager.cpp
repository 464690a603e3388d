#include "game/score/ScoreManager.h"

#include "engine/core/ModuleBase.h"

namespace orka::ks {

using namespace tes2;

ScoreManager::ScoreManager() = default;
ScoreManager::~ScoreManager() = default;

uint32_t ScoreManager::release() {
  int32_t n = --m_refCount;
  if (n == 0) delete this;
  return static_cast<uint32_t>(n);
}

IBase* ScoreManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IScoreManager) return static_cast<IBase*>(this);
  return nullptr;
}

void TeamRecord::removeTickets(int32_t n) { setTickets(tickets - n); }
void ScoreManager::recordScore(world::IPlayer*, int32_t) {}
TeamRecord& ScoreManager::getTeam(int32_t team) { return team == 1 || team == 2 ? m_teams[team - 1] : m_scratch; }
void ScoreManager::setWinner(int32_t team) { m_winner = static_cast<uint8_t>(team); }
void ScoreManager::resetRound() {}

namespace {
ScoreManager* s_scoreManager = nullptr;
}
ScoreManager* scoreManager() { return s_scoreManager; }
ScoreManager* createScoreManager() {
  releaseScoreManager();
  s_scoreManager = new ScoreManager();
  return s_scoreManager;
}
void releaseScoreManager() {
  if (s_scoreManager) s_scoreManager->release();
  s_scoreManager = nullptr;
}
IModule* createScoreManagerModule() { return nullptr; }

}  // namespace orka::ks
