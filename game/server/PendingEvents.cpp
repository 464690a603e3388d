// Placeholders for the server's messages, so that the server links before
// they are written. Delete each with its definition.
#include "game/server/GameServer.h"

namespace orka::ks {

bool GameServer::sendServerMessage(int32_t, const std::string&, int32_t, int32_t) { return false; }
bool GameServer::serverMessage(const std::string&) { return false; }
void GameServer::sendRadioMessage(int32_t, int32_t, bool) {}

}  // namespace orka::ks
