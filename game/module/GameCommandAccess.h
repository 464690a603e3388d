#pragma once
// How the game commands reach the game root's server, client and network
// interfaces, and the getters and setters of the server's plain properties.
// Each runs only while its command's availability test holds, so the root is
// set and answers the interface.
#include <cstdint>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/IBase.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "engine/world/IGameServer.h"
#include "engine/world/INetworkGame.h"

namespace orka::ks::game_commands {

using tes2::ConsoleFunction;
using tes2::world::IGameServer;

// Null when the root does not answer the interface.
template <class Interface>
Interface* gameAs(tes2::InterfaceId iid) {
  return static_cast<Interface*>(tes2::world::g_game->queryInterface(iid));
}
inline IGameServer& server() { return *gameAs<IGameServer>(tes2::world::IID_IGameServer); }
inline tes2::world::IGameClient& client() {
  return *gameAs<tes2::world::IGameClient>(tes2::world::IID_IGameClient);
}
inline tes2::world::INetworkGame& network() {
  return *gameAs<tes2::world::INetworkGame>(tes2::world::IID_INetworkGame);
}

template <float (IGameServer::*Get)()>
void getFloat(ConsoleFunction& call) {
  call.setResultFloat((server().*Get)());
}
template <void (IGameServer::*Set)(float)>
void setFloat(ConsoleFunction& call) {
  (server().*Set)(call.argFloat(0));
}
template <bool (IGameServer::*Get)()>
void getBool(ConsoleFunction& call) {
  call.setResultBool((server().*Get)());
}
template <void (IGameServer::*Set)(bool)>
void setBool(ConsoleFunction& call) {
  (server().*Set)(call.argBool(0));
}
template <int32_t (IGameServer::*Get)()>
void getInt(ConsoleFunction& call) {
  call.setResultInt((server().*Get)());
}
template <void (IGameServer::*Set)(int32_t)>
void setInt(ConsoleFunction& call) {
  (server().*Set)(call.argInt(0));
}

}  // namespace orka::ks::game_commands
