// The beginning of every game: the single-player, campaign and server starts,
// start-up's menu set-up and the remote console.
#include "app/Setup.h"

namespace orka::ks {

bool Setup::setUpMenus() { return true; }

void Setup::openEventLog() {}

bool Setup::beginGame(const std::string& /*unused*/) {
  gameRunning = true;
  return true;
}

bool Setup::startSinglePlayer(int32_t /*team*/, int32_t /*startKind*/, int32_t /*teamRatioA*/,
                              int32_t /*teamRatioB*/, int32_t /*spawnTicketCost*/, float /*botSkill*/) {
  return false;
}

void Setup::startNewCampaign(int32_t /*campaign*/, int32_t /*campaignNumber*/, const std::string& /*profile*/,
                             int32_t /*teamRatioA*/, int32_t /*teamRatioB*/, int32_t /*spawnTicketCost*/,
                             float /*botSkill*/) {}

void Setup::continueCampaign(int32_t /*campaign*/, const std::string& /*profile*/, int32_t /*teamRatioA*/,
                             int32_t /*teamRatioB*/, int32_t /*spawnTicketCost*/, float /*botSkill*/) {}

void Setup::startServer(ServerSettings& /*settings*/, int32_t /*maxPlayers*/, int32_t /*scoreLimit*/,
                        int32_t /*timeLimitMinutes*/, float /*gameStartDelay*/, float /*roundStartDelay*/,
                        float /*soldierFriendlyFire*/, float /*vehicleFriendlyFire*/, float /*ticketRatio*/,
                        float /*objectiveAttackerTicketRatio*/, int32_t /*numberOfRounds*/, int32_t /*spawnTime*/,
                        const std::string& /*password*/, bool /*freeCamera*/) {}

bool Setup::startRemoteConsole(const std::string& /*user*/, const std::string& /*password*/, int32_t /*port*/) {
  return false;
}

bool Setup::enableRemoteConsole(const std::string& /*user*/, const std::string& /*password*/, int32_t /*port*/) {
  return false;
}

void Setup::disableRemoteConsole() {}

}  // namespace orka::ks
