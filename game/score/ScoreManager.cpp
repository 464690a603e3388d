#include "game/score/ScoreManager.h"

#include <new>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/world/IGame.h"
#include "game/players/KsPlayer.h"
#include "game/score/ScoreNetworkable.h"

namespace orka::ks {

using namespace tes2;

namespace {

// What a server announces while it restarts for a new map.
constexpr int32_t c_statusRestarting = 5;

bool roundOver() {
  if (!world::g_game) return false;
  const int32_t status = world::g_game->getGameStatus();
  return status == world::GSEndGame || status == c_statusRestarting;
}

ScoreManager* s_scoreManager = nullptr;

}  // namespace

ScoreManager::ScoreManager() : m_networkable(new (std::nothrow) ScoreNetworkable(this)) {
  if (m_networkable) m_networkable->attach(nullptr);
}

ScoreManager::~ScoreManager() {
  if (m_networkable) {
    m_networkable->detachManager();
    m_networkable->release();
  }
  if (g_scoreManager == this) g_scoreManager = nullptr;
}

uint32_t ScoreManager::release() {
  const int32_t n = --m_refCount;
  if (n == 0) delete this;
  return static_cast<uint32_t>(n);
}

IBase* ScoreManager::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IScoreManager) return static_cast<IBase*>(this);
  if (iid == net::CINetworkable) return m_networkable;
  return nullptr;
}

void TeamRecord::removeTickets(int32_t n) { setTickets(static_cast<int32_t>(int64_t{tickets} - n)); }

void ScoreManager::recordScore(world::IPlayer* player, int32_t type) {
  if (!player || player->getClassId() != CLSID_KsPlayer || roundOver()) return;
  auto* ks = static_cast<KsPlayer*>(player);
  const int32_t team = ks->getTeam();
  if (team != 1 && team != 2) return;
  TeamRecord& record = m_teams[team - 1];
  PlayerCounters& round = ks->roundStats();
  PlayerCounters& total = ks->totalStats();
  int32_t PlayerCounters::*counter = nullptr;
  int32_t TeamRecord::*teamCounter = nullptr;
  int32_t value = 0;
  switch (type) {
    case FlagCapture: counter = &PlayerCounters::captures, teamCounter = &TeamRecord::captures, value = m_capture; break;
    case Attack: counter = &PlayerCounters::attacks, teamCounter = &TeamRecord::attacks, value = m_attack; break;
    case Defence: counter = &PlayerCounters::defences, teamCounter = &TeamRecord::defences, value = m_defence; break;
    case Kill: counter = &PlayerCounters::kills, teamCounter = &TeamRecord::kills, value = m_kill; break;
    case Death:
    case DeathNoMsg: counter = &PlayerCounters::deaths, teamCounter = &TeamRecord::deaths, value = m_death; break;
    case TK: counter = &PlayerCounters::teamKills, teamCounter = &TeamRecord::teamKills, value = m_tk; break;
    case Objective:
      counter = &PlayerCounters::objectives, teamCounter = &TeamRecord::objectives, value = m_objective;
      break;
    case ObjectiveTK:
      counter = &PlayerCounters::objectiveTKs, teamCounter = &TeamRecord::objectiveTKs, value = m_objectiveTK;
      break;
    default: return;
  }
  ++(round.*counter);
  ++(total.*counter);
  ++(record.*teamCounter);
  round.score += value;
  total.score += value;
  record.score += value;
}

TeamRecord& ScoreManager::getTeam(int32_t team) {
  if (team == 1 || team == 2) return m_teams[team - 1];
  ORKA_LOG(DTError) << "ZNQ: Incorrect team number " << team;
  m_scratch = TeamRecord();
  return m_scratch;
}

void ScoreManager::setWinner(int32_t team) {
  if (roundOver()) return;
  m_winner = static_cast<uint8_t>(team);
  if (team == 1 || team == 2) ++m_teams[team - 1].roundsWon;
}

void ScoreManager::resetRound() {
  for (TeamRecord& t : m_teams) {
    const int32_t won = t.roundsWon;
    t = TeamRecord();
    t.roundsWon = won;
  }
  m_winner = 0;
  m_victoryType = c_victoryUndecided;
}

ScoreManager* scoreManager() { return s_scoreManager; }

ScoreManager* createScoreManager() {
  releaseScoreManager();
  IBase* made = nullptr;
  if (g_classManager) {
    made = g_classManager->createDefault(IID_IScoreManager, nullptr);
    if (!made) made = g_classManager->createInstance(CLSID_ScoreManager, IID_IScoreManager, nullptr);
  }
  s_scoreManager = made ? static_cast<ScoreManager*>(made) : nullptr;
  g_scoreManager = s_scoreManager;
  return s_scoreManager;
}

void releaseScoreManager() {
  ScoreManager* old = s_scoreManager;
  s_scoreManager = nullptr;
  if (g_scoreManager == old) g_scoreManager = nullptr;
  if (old) old->release();
}

}  // namespace orka::ks
