#pragma once
// What the browser plug-in tests share: a temporary game folder holding the
// built plug-ins, the game's join object recording what the plug-ins report,
// and game servers on 127.0.0.1 answering status queries with query servers
// of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "matchmaking/MatchmakingObjects.h"
#include "matchmaking/PluginFolder.h"
#include "matchmaking/gamespy/QueryServer.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::matchmaking::gamespy::test {

using Clock = std::chrono::steady_clock;

// A game server: a query server on 127.0.0.1 answering with fixed texts.
class Responder {
 public:
  Responder(int basePort, std::string name, std::string gameName = "kestalgame2")
      : m_basic("\\gamename\\" + gameName + "\\gamever\\1.45"),
        m_info("\\hostname\\" + name + "\\numplayers\\2\\maxplayers\\16\\mapname\\North Ridge"),
        m_players("\\player_0\\Ann\\player_1\\Bo") {
    if (qr_init(&m_record, "127.0.0.1", basePort, "kestalgame2", "Kq7mT2", &Responder::basic, &Responder::info,
                &Responder::rules, &Responder::players, this) != QrOk)
      m_record = nullptr;
  }
  ~Responder() { stop(); }
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;

  bool ok() const { return m_record != nullptr; }
  int port() const { return m_record ? m_record->queryPort : 0; }
  wsa::SocketHandle socket() const { return m_record ? m_record->querySocket : wsa::InvalidSocket; }
  // Queries answered so far (each asks the basic part once, ended by an empty call).
  int answered() const { return m_answered; }
  void serve() {
    if (m_record) QueryServer::processLanQueries(m_record);
  }
  void stop() {
    if (m_record) QueryServer::shutdown(m_record);
    m_record = nullptr;
  }

 private:
  // Each part is written once, then one empty call ends it.
  static void write(char* buffer, int size, const std::string& text, bool& written) {
    if (!written) std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
    written = !written;
  }
  static void basic(char* b, int n, void* u) {
    auto* self = static_cast<Responder*>(u);
    if (!self->m_basicWritten) ++self->m_answered;
    write(b, n, self->m_basic, self->m_basicWritten);
  }
  static void info(char* b, int n, void* u) {
    auto* self = static_cast<Responder*>(u);
    write(b, n, self->m_info, self->m_infoWritten);
  }
  static void rules(char* b, int n, void* u) {
    auto* self = static_cast<Responder*>(u);
    write(b, n, "\\Time Limit\\20", self->m_rulesWritten);
  }
  static void players(char* b, int n, void* u) {
    auto* self = static_cast<Responder*>(u);
    write(b, n, self->m_players, self->m_playersWritten);
  }

  QueryServer* m_record = nullptr;
  std::string m_basic, m_info, m_players;
  bool m_basicWritten = false, m_infoWritten = false, m_rulesWritten = false, m_playersWritten = false;
  int m_answered = 0;
};

// The game's side: the join object and what its callbacks heard.
struct RecordingGame {
  struct Report {
    ServerData* server;
    uint32_t progress;
    bool isNew;
  };
  std::vector<Report> reports;
  std::vector<uint32_t> states;

  static void onServer(ServerData* server, uint32_t progress, bool isNew, void* user) {
    static_cast<RecordingGame*>(user)->reports.push_back({server, progress, isNew});
  }
  static void onState(uint32_t state, void* user) { static_cast<RecordingGame*>(user)->states.push_back(state); }
};

// A game folder with the built browser plug-ins, the shipped key map and
// settings that keep everything on 127.0.0.1.
struct BrowserFolder : ::testing::Test {
  BrowserFolder() {
    std::filesystem::create_directories(plugins());
    std::filesystem::copy_file(ORKA_QUORVEL_PLUGIN, plugins() + "Quorvel.so");
    std::filesystem::copy_file(ORKA_TIVVANE_PLUGIN, plugins() + "Tivvane.so");
    std::filesystem::copy_file(ORKA_SHIPPED_KEY_MAP, plugins() + "GameSpyKeyMap.ini");
    setInstallationFolder(folder.str());
  }
  ~BrowserFolder() override { setInstallationFolder(""); }

  std::string plugins() const { return folder.str() + "/MultiplayerServers/"; }
  void writeSettings(const std::string& lines) {
    folder.write("MultiplayerServers/Matchmaking.ini", "validationKey=Kq7mT2\n" + lines);
  }
  // Runs the join object's update (and `also`) until `done` or the time is up.
  bool pumpUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& also = {}) {
    for (auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
      join.update();
      if (also) also();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The game's record of the server at that address and query port.
  ServerData* serverAt(const std::string& address, int port) const {
    return join.findServer(address, port);
  }

  orka::test::TempDir folder{"orka-browser-game"};
  RecordingGame game;
  JoinMatchmaking join{&RecordingGame::onServer, &RecordingGame::onState, &game, 5, "kestalgame2", "kestalgame2"};
};

}  // namespace orka::matchmaking::gamespy::test
