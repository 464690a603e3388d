// The game commands for how the game talks over the network: the client's
// connection type and command rate, simulated packet loss, client-side
// prediction, the replicated objects' interpolation and extrapolation times,
// deltas per baseline and the automatic ping adjustment.
#include <sstream>

#include "engine/net/Connection.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "engine/world/INetworkGame.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameCommandAccess.h"
#include "game/module/GameConsoleObjects.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks {

namespace {

using namespace game_commands;
using tes2::ConsoleFunction;
using tes2::net::ConnectionType;
using tes2::world::g_game;

tes2::net::NetworkDescriptorManager& descriptors() { return *tes2::net::g_networkDescriptorManager; }

void getConnectionType(ConsoleFunction& call) {
  std::ostringstream out;
  out << static_cast<ConnectionType>(network().getConnectionType());
  call.setResultText(out.str());
}
// An unknown name reads as CTNumTypes, which the game ignores.
void setConnectionType(ConsoleFunction& call) {
  std::istringstream in(call.argText(0));
  ConnectionType type = tes2::net::CTNumTypes;
  in >> type;
  network().setConnectionType(type);
}

GameConsoleObject s_object(GameConsoleObjectId::GameFull);
GameCommand s_connectionType("connectionType", "ConnectionType", &getConnectionType, &setConnectionType,
                             &networkGameExists);
GameCommand s_packetDropRatio(
    "packetDropRatio", "float", [](ConsoleFunction& call) { call.setResultFloat(network().getPacketDropRatio()); },
    [](ConsoleFunction& call) { network().setPacketDropRatio(call.argFloat(0)); }, &networkGameExists);
GameCommand s_commandRate(
    "commandRate", "float", [](ConsoleFunction& call) { call.setResultFloat(client().getCommandRate()); },
    [](ConsoleFunction& call) { client().setCommandRate(call.argFloat(0)); }, &clientGameExists);
GameCommand s_clientsidePrediction(
    "clientsidePrediction", "bool",
    [](ConsoleFunction& call) { call.setResultBool(client().getClientsidePrediction()); },
    [](ConsoleFunction& call) { client().setClientsidePrediction(call.argBool(0)); }, &clientGameExists);
GameCommand s_clientsideSleepingPhysics(
    "clientsideSleepingPhysics", "bool",
    [](ConsoleFunction& call) { call.setResultBool(client().getClientsideSleepingPhysics()); },
    [](ConsoleFunction& call) { client().setClientsideSleepingPhysics(call.argBool(0)); }, &clientGameExists);
GameCommand s_clientsideSleepingPhysicsDist(
    "clientsideSleepingPhysicsDist", "float",
    [](ConsoleFunction& call) { call.setResultFloat(client().getClientsideSleepingPhysicsDist()); },
    [](ConsoleFunction& call) { client().setClientsideSleepingPhysicsDist(call.argFloat(0)); }, &clientGameExists);
GameCommand s_interpolationTime(
    "interpolationTime", "U32", [](ConsoleFunction& call) { call.setResultUInt(descriptors().interpolationTime()); },
    [](ConsoleFunction& call) { descriptors().setInterpolationTime(call.argUInt(0)); },
    &networkDescriptorManagerExists);
GameCommand s_extrapolationTime(
    "extrapolationTime", "U32", [](ConsoleFunction& call) { call.setResultUInt(descriptors().extrapolationTime()); },
    [](ConsoleFunction& call) { descriptors().setExtrapolationTime(call.argUInt(0)); },
    &networkDescriptorManagerExists);

// These two are declared the plain way.
GameConsoleObject s_plainObject(GameConsoleObjectId::GameFull, true);
GameCommand s_numDeltasPerBaseLine(
    "numDeltasPerBaseLine", "unsigned",
    [](ConsoleFunction& call) { call.setResultUInt(tes2::net::g_numDeltasPerBaseLine); },
    [](ConsoleFunction& call) { tes2::net::g_numDeltasPerBaseLine = call.argUInt(0); }, &alwaysAvailable);
GameCommand s_useAutoPingAdjust(
    "useAutoPingAdjust", "bool", [](ConsoleFunction& call) { call.setResultBool(tes2::net::g_useAutoPingAdjust); },
    [](ConsoleFunction& call) { tes2::net::g_useAutoPingAdjust = call.argBool(0); }, &alwaysAvailable);

}  // namespace

}  // namespace orka::ks
