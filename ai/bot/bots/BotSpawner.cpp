#include "ai/bot/bots/BotSpawner.h"

#include <locale>
#include <sstream>
#include <vector>

#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IBotManager.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IGame.h"

namespace orka::ks::ai {

namespace {

bool isSide(int side) { return side == 1 || side == 2; }

// x/y/z as the standard stream writes floats, whatever the program's locale.
std::string vectorText(const tes2::Vec3& v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << v.x << '/' << v.y << '/' << v.z;
  return out.str();
}

}  // namespace

bool BotSpawner::addRequest(const std::string& botName, const tes2::Vec3& position, const tes2::Vec3& rotation,
                            const std::string& kitName, int side, const std::string& templateName) {
  if (!isSide(side)) return false;
  m_queues[side - 1].push_back({botName, position, rotation, kitName, templateName});
  return true;
}

bool BotSpawner::spawnQueuedBot(int side) {
  if (!isSide(side) || m_queues[side - 1].empty()) return false;
  tes2::world::IGame* game = tes2::world::g_game;
  const std::string name = game ? game->getRandomNameForTeam(side) : std::string();
  const SpawnPlacement placement = m_queues[side - 1].front();
  m_queues[side - 1].pop_front();

  IBotManager* bots = IBotManager::instance();
  // The bot that was last before the run: a script that adds none leaves it
  // in place, and it must keep its name. A pooled bot may come back for a
  // new player, so the player tells the two apart as well.
  Bot* before = bots ? bots->lastAddedBot() : nullptr;
  tes2::world::IPlayer* playerBefore = before ? before->getPlayer() : nullptr;
  const std::vector<std::string> arguments = {
      placement.botName,
      vectorText(placement.position),
      vectorText(placement.rotation),
      placement.kitName,
      std::to_string(side),
      std::to_string(bots ? bots->getBotCount() : 0u),
      placement.templateName,
      std::string(),
  };
  std::string message;
  const bool ran = tes2::io::getMainConsole()->runPath("ai/spawnBot", arguments, message);

  bots = IBotManager::instance();
  Bot* added = bots ? bots->lastAddedBot() : nullptr;
  if (!added || (added == before && added->getPlayer() == playerBefore)) return false;
  // Without a game there is no name to give; the script's stays.
  if (game) added->setName(name);
  return ran;
}

BotSpawner& getBotSpawner() {
  static BotSpawner s_spawner;
  return s_spawner;
}

}  // namespace orka::ks::ai
