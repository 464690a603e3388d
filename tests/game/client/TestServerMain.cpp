// A headless game server on the sample level at 127.0.0.1 for the client's
// tests. It prints "port N" once it listens and ends itself when its last
// client leaves or after the time limit.
//   kestal_test_server [seconds] [--kick-after seconds] [--level path] [--port n]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"
#include "game/events/GameEventTypes.h"
#include "game/root/GameHosts.h"
#include "tests/game/server/ServerWorld.h"

using namespace orka;

// The code a kicked connection is dropped with; the client shows reason 4.
constexpr int32_t c_kickedCode = 21;

int main(int argc, char** argv) {
  double limit = 60.0;
  double kickAfter = -1.0;
  std::string level = "Levels/Harbour/";
  int32_t port = 0;  // 0: any free port
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--kick-after") == 0 && i + 1 < argc) kickAfter = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) level = argv[++i];
    else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) port = std::atoi(argv[++i]);
    else limit = std::atof(argv[i]);
  }

  tes2::g_classManager->registerModule(tes2::createCoreModule());
  tes2::g_classManager->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
  ks::registerAllTypes();
  tes2::net::SocketSystem sockets;
  if (!sockets.startup()) return 2;
  tes2::io::g_socketFactory = &sockets;
  int status = 0;
  {
    ks::test::ServerWorld world;
    ks::GameServer& server = *world.server;
    server.setGameLevelPath(level);
    server.setGameModeScript("ctf.con");
    if (!server.startServer("127.0.0.1", port, "", 0)) {
      std::fprintf(stderr, "server did not start\n");
      status = 3;
    } else {
      auto* net = static_cast<tes2::net::NetServer*>(server.getNetServer());
      std::printf("port %u\n", unsigned(net->boundPort()));
      std::fflush(stdout);
      using Clock = std::chrono::steady_clock;
      const Clock::time_point start = Clock::now();
      Clock::time_point firstPlayer{};
      bool hadClient = false;
      bool kicked = false;
      for (;;) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed > limit) break;
        server.update(1, 1.0f / 30.0f);
        const size_t clients = server.connections().size();
        if (clients > 0) hadClient = true;
        if (hadClient && clients == 0) break;
        bool playerMade = false;
        for (auto& [id, record] : server.connections()) playerMade |= record.player != nullptr;
        if (playerMade && firstPlayer == Clock::time_point{}) firstPlayer = Clock::now();
        if (kickAfter >= 0 && !kicked && firstPlayer != Clock::time_point{} &&
            std::chrono::duration<double>(Clock::now() - firstPlayer).count() >= kickAfter) {
          // The kick's transport code; the server's own kick operation ends the same way.
          std::vector<int32_t> ids;
          for (auto& [id, record] : server.connections()) ids.push_back(id);
          for (int32_t id : ids) server.dropClient(id, c_kickedCode);
          kicked = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
      }
      server.stopServer(0);
    }
  }
  tes2::io::g_socketFactory = nullptr;
  sockets.cleanup();
  return status;
}
