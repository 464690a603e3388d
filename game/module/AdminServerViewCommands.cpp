// The admin commands for what the players of a running server may see and
// use, the bandwidth it spends on its clients, the tagged player and messages
// to everybody. They act on the game server only, not on the settings record
// a new server starts from.
#include <sstream>

#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::world::IGameServer;
using tes2::CKMethod;
using tes2::ConsoleFunction;
using tes2::world::g_game;

void getConnectionType(ConsoleFunction& call) {
  std::ostringstream out;
  out << static_cast<tes2::net::ConnectionType>(server().getMaxAllowedConnectionType());
  call.setResultText(out.str());
}
// A text that names no type reads as CTNumTypes, which the server ignores.
void setConnectionType(ConsoleFunction& call) {
  std::istringstream in(call.argText(0));
  auto type = tes2::net::CTNumTypes;
  in >> type;
  server().setMaxAllowedConnectionType(type);
}

GameConsoleObject s_admin(GameConsoleObjectId::Admin);
GameCommand s_maxAllowedConnectionType("maxAllowedConnectionType", "ConnectionType", &getConnectionType,
                                       &setConnectionType, &serverGameExists);
GameCommand s_bandwidthChokeLimit("bandwidthChokeLimit", "int", &getInt<&IGameServer::getBandwidthChokeLimit>,
                                  &setInt<&IGameServer::setBandwidthChokeLimit>, &serverGameExists);
GameCommand s_tagPlayerId("tagPlayerId", "int", &getInt<&IGameServer::getTagPlayerId>,
                          &setInt<&IGameServer::setTagPlayerId>, &serverGameExists);
// Each setter sends the game rules to every client, also for an unchanged value.
GameCommand s_allowNoseCam("allowNoseCam", "bool", &getBool<&IGameServer::getAllowNoseCam>,
                           &setBool<&IGameServer::setAllowNoseCam>, &serverGameExists);
GameCommand s_externalViews("externalViews", "bool", &getBool<&IGameServer::getExternalViews>,
                            &setBool<&IGameServer::setExternalViews>, &serverGameExists);
GameCommand s_crossHairCenterPoint("crossHairCenterPoint", "bool", &getBool<&IGameServer::getCrossHairCenterPoint>,
                                   &setBool<&IGameServer::setCrossHairCenterPoint>, &serverGameExists);
// The server cuts the text to 63 characters and drops an empty one.
GameCommand s_serverMessage(
    "serverMessage", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { server().serverMessage(call.argText(0)); }, &serverGameExists);

}  // namespace

}  // namespace orka::ks
