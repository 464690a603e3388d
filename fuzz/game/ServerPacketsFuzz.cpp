// Packets of a connected client read by the game server as its tick reads
// them: the stream mask, then the player actions, game events, ghosts,
// messages and data transfer, with every received event and chat line
// handled. The first byte sets up the sender (bit 0: its player is alive,
// bit 1: it has no player); the rest is split into packets.
#include <cstdint>

#include "engine/input/SocketFactory.h"
#include "engine/io/IoGlobals.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"
#include "engine/world/Player.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/net/DatagramFeed.h"
#include "game/players/KsPlayer.h"
#include "game/server/GameServer.h"
#include "tests/game/server/GameClasses.h"

using namespace orka;
using namespace orka::ks;

namespace {

class FuzzServer final : public GameServer {
 public:
  explicit FuzzServer(tes2::net::INetServer* net) {
    net->addRef();
    m_netServer = net;
  }
  void read(const std::vector<uint8_t>& packet) { readPacket(0, packet.data(), uint32_t(packet.size())); }
  void detach() {
    m_connections.clear();
    m_netServer->release();
    m_netServer = nullptr;
  }
};

// One network server for the run, on a free port of 127.0.0.1; handled
// events need one, though no datagram ever reaches it.
tes2::net::NetServer* network() {
  static tes2::net::NetServer* server = [] {
    static tes2::net::SocketSystem sockets;
    sockets.startup();
    tes2::io::g_socketFactory = &sockets;
    auto* net = new tes2::net::NetServer();
    net->open("127.0.0.1", 0, false);
    return net;
  }();
  return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  if (size < 1 || size > 16384) return 0;
  ks::test::registerGameClasses();
  registerKsPlayerClass();
  auto* players = new tes2::world::PlayerManager();
  tes2::world::g_playerManager = players;
  auto* server = new FuzzServer(network());
  server->newConnection(0);
  if (!(data[0] & 2)) {
    auto* player = new KsPlayer();
    player->setId(0);
    player->setTeam(1);
    player->setAlive(data[0] & 1);
    player->setRemote(true);
    players->addPlayer(player);
    if (ConnectionRecord* record = server->getClientRecord(0)) {
      record->player = player;
      record->active = true;
    }
  }
  for (const std::vector<uint8_t>& packet : fuzz::splitDatagrams(data + 1, size - 1)) server->read(packet);
  server->detach();
  for (tes2::world::IPlayer* player : std::vector<tes2::world::IPlayer*>(players->getPlayerList())) {
    players->removePlayer(player);
    player->release();
  }
  server->release();
  tes2::world::g_playerManager = nullptr;
  players->release();
  return 0;
}
