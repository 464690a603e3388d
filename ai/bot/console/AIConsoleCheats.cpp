// The AI's cheat command: access words that switch hidden modes of the game
// and the AI, paid for with the local team's tickets.
#include <algorithm>
#include <cmath>
#include <string>

#include "ai/bot/console/AICheatHost.h"
#include "engine/core/Hook.h"
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AILODManager.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IBotManager.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "game/score/ScoreManager.h"

namespace orka::ks::ai {

namespace {

constexpr int32_t c_cheatScoreKind = 6;

AICheatHost s_defaultHost;
tes2::Hook<AICheatHost*> s_host{"setAICheatHost"};

// ASCII letters and the two-byte Latin-1 capitals (U+00C0..U+00DE but the
// multiplication sign) fold to lower case.
std::string foldCase(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = char(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = char(next + 0x20);
      ++i;
    }
  }
  return out;
}

enum class Row { God, KillEnemies, SAI, Stats, LODCheat, LODToggle, SpawnAtCamera, Earth, Moon, Space, Klomp, Other };

struct Word {
  const char* text;
  Row row;
};

// The first three are made-up names; the third also with a non-ASCII letter.
const Word c_words[] = {
    {"Orla.Brightwater", Row::God},
    {"Fenwick.Stonebridge", Row::KillEnemies},
    {"Tamsin.Grovehall", Row::SAI},
    {"Tamsin.Gr\xC3\xB6vehall", Row::SAI},
    {"PurpleWombatsDanceBeneathBridges", Row::Stats},
    {"CatsMayJumpHigh", Row::LODCheat},
    {"DefendTheRiverPlain", Row::LODToggle},
    {"SwimmingOnLakesFeelsFun", Row::SpawnAtCamera},
    {"RockyPath", Row::Earth},
    {"SunGlide", Row::Moon},
    {"StarDrift", Row::Space},
    {"KLOMP", Row::Klomp},
};

Row rowOf(const std::string& word) {
  const std::string folded = foldCase(word);
  for (const Word& candidate : c_words)
    if (foldCase(candidate.text) == folded) return candidate.row;
  return Row::Other;
}

}  // namespace

tes2::world::IPlayer* AICheatHost::getLocalPlayer() {
  return tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
}

int32_t AICheatHost::getTeam(tes2::world::IPlayer* player) {
  auto* values = tes2::world::gameValuesOf(player);
  return values ? values->getTeam() : 0;
}

int32_t AICheatHost::getTickets(int32_t team) {
  ScoreManager* scores = scoreManager();
  return scores ? scores->getTeam(team).getTickets() : 0;
}

void AICheatHost::setTickets(int32_t team, int32_t tickets) {
  if (ScoreManager* scores = scoreManager()) scores->getTeam(team).setTickets(tickets);
}

void AICheatHost::recordScore(tes2::world::IPlayer* player, int32_t kind) {
  if (ScoreManager* scores = scoreManager()) scores->recordScore(player, kind);
}

tes2::world::IGameServer* AICheatHost::getGameServer() {
  tes2::world::IGame* game = tes2::world::g_game;
  return game ? tes2::queryAs<tes2::world::IGameServer>(game, tes2::world::IID_IGameServer) : nullptr;
}

int32_t AICheatHost::getGameStatus() { return tes2::world::g_game ? tes2::world::g_game->getGameStatus() : 0; }

void AICheatHost::killPlayer(int32_t playerId) {
  if (tes2::world::g_game) tes2::world::g_game->killPlayerById(playerId);
}

bool AICheatHost::toggleSpawnAtCamera() { return m_spawnAtCamera = !m_spawnAtCamera; }

bool AICheatHost::toggleAIStats() { return m_aiStats = !m_aiStats; }

void AICheatHost::setGravity(float gravity) {
  if (tes2::world::g_physicsSystem) tes2::world::g_physicsSystem->setGravity(gravity);
}

void setAICheatHost(AICheatHost* host) { s_host = host; }

AICheatHost& getAICheatHost() { return s_host ? *s_host : s_defaultHost; }

std::string AIConsole::cheatCode(const std::string& word) {
  AICheatHost& host = getAICheatHost();
  tes2::world::IPlayer* player = host.getLocalPlayer();
  if (!player) return "Error, could not find local player.";
  const int32_t team = host.getTeam(player);
  const int32_t startTickets = host.getTickets(team);
  // 0 leaves the tickets alone.
  float factor = 0.0f;
  std::string reply;
  AIMain* aiMain = ai::getAIMain();
  AILODManager* lod = AILODManager::instance();

  switch (rowOf(word)) {
    case Row::God:
      if (tes2::world::IGameServer* server = host.getGameServer()) {
        server->setGodMode(!server->getGodMode());
        reply = std::string("Turning GOD MODE ") + (server->getGodMode() ? "1" : "0");
      } else {
        reply = "Error, no game server active.";
      }
      factor = 0.25f;
      break;
    case Row::KillEnemies: {
      if (host.getGameStatus() != tes2::world::GSPlaying) return "Error, game must be running for this command.";
      IBotManager* bots = IBotManager::instance();
      if (!bots) return "Error, no active BotManager found.";
      for (uint32_t i = 0; i < bots->getBotCount(); ++i) {
        Bot* bot = bots->getBotAt(i);
        if (bot && bot->getTeam() != team)
          host.killPlayer(bot->getPlayer() ? bot->getPlayer()->getId() : bot->getPlayerId());
      }
      reply = "All ENEMY BOTS KILLED. Have a nice day.";
      factor = 0.5f;
      break;
    }
    case Row::SAI: {
      bool on = false;
      if (aiMain) {
        aiMain->setSAIEnabled(!aiMain->isSAIEnabled());
        on = aiMain->isSAIEnabled();
      }
      reply = std::string("Turning SAI ") + (on ? "1" : "0");
      factor = 0.33f;
      break;
    }
    case Row::Stats:
      if (aiMain) {
        aiMain->setShowBotUrgencies(true);
        aiMain->setShowStrategies(true);
        aiMain->setShowBotStats(true);
        aiMain->setShowStrategicAreas(true);
        aiMain->setShowSAIStats(false);
      }
      reply = host.toggleAIStats() ? "AI STATS are turned on. Behold the inner workings of the AI."
                                   : "AI STATS are turned off.";
      factor = 0.5f;
      break;
    case Row::LODCheat:
      if (lod) lod->setBasicLODDistance(0.5f);
      reply = "The bots are CHEATING now, be aware.";
      factor = 0.75f;
      break;
    case Row::LODToggle:
      if (lod) lod->setEnabled(!lod->isEnabled());
      reply = "There goes the FRAME RATE.";
      factor = 0.75f;
      break;
    case Row::SpawnAtCamera:
      reply = host.toggleSpawnAtCamera()
                  ? "SPAWNING AT CAMERA position is enabled. Let's have a nice gathering - right HERE!"
                  : "SPAWNING AT CAMERA position is disabled.";
      factor = 0.8f;
      break;
    case Row::Earth:
      host.setGravity(-10.0f);
      return "GRAVITY set to EARTH. Home sweet home.";
    case Row::Moon:
      host.setGravity(-1.67f);
      reply = "GRAVITY set to MOON. Let's dance!";
      factor = 0.75f;
      break;
    case Row::Space:
      host.setGravity(-0.1f);
      reply = "GRAVITY set to SPACE. Better hold on tight!";
      factor = 0.5f;
      break;
    case Row::Klomp:
      return "ZXCVBN!";
    case Row::Other:
      reply = "Trying to cheat? \nShame on you! \n Feel my Wrath.";
      host.setTickets(team, std::min(startTickets, 1));
      break;
  }
  if (factor > 0.0f) host.setTickets(team, int32_t(std::trunc(float(startTickets) * factor)));
  const int32_t lost = startTickets - host.getTickets(team);
  for (int32_t i = 0; i < lost; ++i) host.recordScore(player, c_cheatScoreKind);
  return reply;
}

}  // namespace orka::ks::ai
