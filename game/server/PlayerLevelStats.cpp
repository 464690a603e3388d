// A player's statistics of the played level, written for the campaign: they
// take the score manager's outcome and the settings tree of the game's setup,
// both of which build on the players.
#include "engine/io/FileInfo.h"
#include "engine/io/IStream.h"
#include "engine/io/StreamHolder.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "game/players/KsPlayer.h"
#include "game/root/GameHosts.h"
#include "game/score/ScoreManager.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

bool KsPlayer::saveLevelStats(const std::string& profile, int32_t campaignId, const std::string& levelName) {
  io::StreamHolder file;
  std::string path = "save/" + profile + "/" + std::to_string(campaignId) + "/" + levelName + ".con";
  // Saves belong to the settings tree, which may lie in the user's documents.
  if (g_gameSetup) path = g_gameSetup->findWritableSettingsFile(path);
  if (!file.open(path, io::FCCreateAlways, io::FAWrite, 0)) return false;
  std::string text;
  auto line = [&text](const char* key, const std::string& value) { text += std::string(key) + " " + value + "\n"; };
  ScoreManager* scores = scoreManager();
  if (g_game && g_game->queryInterface(IID_IGameServer)) {
    // The campaign's score and level number as the round left them.
    auto* server = dynamic_cast<IGameServer*>(g_game.get());
    line("playerStats.setCurrentLevel", levelName);
    line("playerStats.setCampaignScores", std::to_string(server ? server->getCampaignScore() : 0));
    line("playerStats.setMissionNr", std::to_string(server ? server->getCampaignLevel() : -1));
    line("playerStats.setVictoryType", std::to_string(scores ? scores->getVictoryType() : 0));
    line("playerStats.setWinner", std::to_string(scores ? scores->getWinner() : 0));
  }
  const PlayerCounters& r = m_round;
  line("playerStats.setDeaths", std::to_string(r.deaths));
  line("playerStats.setKills", std::to_string(r.kills));
  line("playerStats.setCaptures", std::to_string(r.captures));
  line("playerStats.setDefences", std::to_string(r.defences));
  line("playerStats.setObjectives", std::to_string(r.objectives));
  line("playerStats.setObjectiveTKs", std::to_string(r.objectiveTKs));
  line("playerStats.setAttacks", std::to_string(r.attacks));
  line("playerStats.setTKs", std::to_string(r.teamKills));
  line("playerStats.setScore", std::to_string(r.score));
  text += templateCountLines("playerStats.setVehicleDestroyed", m_roundMaps.vehiclesDestroyed);
  text += templateCountLines("playerStats.setBulletsFired", m_roundMaps.bulletsFired);
  text += templateCountLines("playerStats.setBulletsGivingDamage", m_roundMaps.bulletsGivingDamage);
  return file.get()->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

}  // namespace orka::ks
