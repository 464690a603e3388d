// The admin object's team-kill punishment and poll rules, on the running
// game server; the server settings record is left alone.
#include <cstdint>

#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::ConsoleFunction;
using tes2::world::g_game;
using tes2::world::IGameServer;

// The server keeps a float; the command shows it cut toward zero. The int
// bounds stay in range (2147483647 as a float rounds up past it).
int32_t towardZero(float value) {
  if (!(value > -2147483648.0f)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(value);
}

GameConsoleObject s_admin(GameConsoleObjectId::Admin);
GameCommand s_spawnDelayPenaltyForTK("spawnDelayPenaltyForTK", "float",
                                     &getFloat<&IGameServer::getSpawnDelayPenaltyForTK>,
                                     &setFloat<&IGameServer::setSpawnDelayPenaltyForTK>, &serverGameExists);
GameCommand s_nrOfTKToKick(
    "nrOfTKToKick", "int", [](ConsoleFunction& call) { call.setResultInt(towardZero(server().getNrOfTKToKick())); },
    [](ConsoleFunction& call) { server().setNrOfTKToKick(static_cast<float>(call.argInt(0))); }, &serverGameExists);
GameCommand s_banPlayerOnTKKick("banPlayerOnTKKick", "bool", &getBool<&IGameServer::getBanPlayerOnTKKick>,
                                &setBool<&IGameServer::setBanPlayerOnTKKick>, &serverGameExists);
GameCommand s_TKPunishMode(
    "TKPunishMode", "bool", [](ConsoleFunction& call) { call.setResultBool(server().getTKPunishMode() != 0); },
    [](ConsoleFunction& call) { server().setTKPunishMode(call.argBool(0) ? 1 : 0); }, &serverGameExists);
GameCommand s_voteMapMajority("voteMapMajority", "float", &getFloat<&IGameServer::getVoteMapMajority>,
                              &setFloat<&IGameServer::setVoteMapMajority>, &serverGameExists);
GameCommand s_voteKickPlayerMajority("voteKickPlayerMajority", "float",
                                     &getFloat<&IGameServer::getVoteKickPlayerMajority>,
                                     &setFloat<&IGameServer::setVoteKickPlayerMajority>, &serverGameExists);
GameCommand s_voteKickTeamPlayerMajority("voteKickTeamPlayerMajority", "float",
                                         &getFloat<&IGameServer::getVoteKickTeamPlayerMajority>,
                                         &setFloat<&IGameServer::setVoteKickTeamPlayerMajority>, &serverGameExists);
GameCommand s_enableMapVote("enableMapVote", "bool", &getBool<&IGameServer::getEnableMapVote>,
                            &setBool<&IGameServer::setEnableMapVote>, &serverGameExists);
GameCommand s_enableKickPlayerVote("enableKickPlayerVote", "bool", &getBool<&IGameServer::getEnableKickPlayerVote>,
                                   &setBool<&IGameServer::setEnableKickPlayerVote>, &serverGameExists);
GameCommand s_enableKickTeamPlayerVote("enableKickTeamPlayerVote", "bool",
                                       &getBool<&IGameServer::getEnableKickTeamPlayerVote>,
                                       &setBool<&IGameServer::setEnableKickTeamPlayerVote>, &serverGameExists);
GameCommand s_votingTime("votingTime", "float", &getFloat<&IGameServer::getVotingTime>,
                         &setFloat<&IGameServer::setVotingTime>, &serverGameExists);

}  // namespace

}  // namespace orka::ks
