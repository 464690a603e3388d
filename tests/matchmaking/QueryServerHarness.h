#pragma once
// A query server on 127.0.0.1 with scripted answers, a frozen test clock, a
// client socket that asks it, and a way to ask through netcat instead.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "matchmaking/gamespy/QueryServer.h"
#include "platform/net/Socket.h"
#include "platform/net/Tick.h"

extern char** environ;

namespace orka::matchmaking::gamespy::test {

inline uint32_t g_testNow = 1000000;
inline uint32_t testTick() { return g_testNow; }

// One answer part: the pieces its callback writes in turn, then one empty call.
struct PartFeed {
  std::vector<std::string> pieces;
  size_t next = 0;

  void write(char* buffer, int size) {
    if (next < pieces.size())
      std::snprintf(buffer, static_cast<size_t>(size), "%s", pieces[next++].c_str());
    else
      next = 0;
  }
};

struct ScriptedHost {
  PartFeed basic{{R"(\gamename\kestalgame2\gamever\1.0)"}};
  PartFeed info{{R"(\hostname\Kestal Test\mapname\North Ridge)"}};
  PartFeed rules{{R"(\timelimit\20)"}};
  PartFeed players{{R"(\player_0\Ann\player_1\Bo)"}};

  static void onBasic(char* b, int n, void* u) { static_cast<ScriptedHost*>(u)->basic.write(b, n); }
  static void onInfo(char* b, int n, void* u) { static_cast<ScriptedHost*>(u)->info.write(b, n); }
  static void onRules(char* b, int n, void* u) { static_cast<ScriptedHost*>(u)->rules.write(b, n); }
  static void onPlayers(char* b, int n, void* u) { static_cast<ScriptedHost*>(u)->players.write(b, n); }
};

inline platform::NetAddress loopback(int port) { return platform::NetAddress::loopback(static_cast<uint16_t>(port)); }

inline bool bindable(int port) {
  platform::Socket probe;
  return probe.create(platform::Socket::Kind::Udp) && probe.bind(loopback(port));
}

class QueryServerHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTickSource(&testTick);
    g_testNow = 1000000;
    ASSERT_TRUE(client.create(platform::Socket::Kind::Udp));
    ASSERT_TRUE(client.bind(loopback(0)));
    ASSERT_TRUE(client.setNonBlocking(true));
  }

  void TearDown() override {
    stop();
    platform::setTickSource(nullptr);
  }

  int start(const char* address = "127.0.0.1", int basePort = 0, const QrMaster& master = {}) {
    stop();
    const int result = qr_init(&server, address, basePort, "kestalgame2", "k3Stal", &ScriptedHost::onBasic,
                               &ScriptedHost::onInfo, &ScriptedHost::onRules, &ScriptedHost::onPlayers, &host, master);
    port = server ? server->queryPort : 0;
    return result;
  }

  void stop() {
    if (server) QueryServer::shutdown(server);
    server = nullptr;
  }

  void send(const std::string& query) {
    size_t sent = 0;
    ASSERT_EQ(client.sendTo(query.data(), query.size(), loopback(port), sent), platform::NetStatus::Ok);
  }

  // Datagrams the client has, waiting a little for the first.
  std::vector<std::string> drain(int waitMs) {
    std::vector<std::string> datagrams;
    while (client.waitReadable(datagrams.empty() ? waitMs : 0) == platform::NetStatus::Ok) {
      char buffer[2048];
      size_t length = 0;
      platform::NetAddress from;
      if (client.receiveFrom(buffer, sizeof buffer, from, length) != platform::NetStatus::Ok) break;
      datagrams.emplace_back(buffer, length);
    }
    return datagrams;
  }

  // Sends a query and serves until a datagram with "\final\" or "\f\" is back.
  std::vector<std::string> ask(const std::string& query) {
    send(query);
    std::vector<std::string> replies;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
      QueryServer::processQueries(server);
      for (auto& d : drain(5)) replies.push_back(d);
      if (!replies.empty() && (replies.back().find("\\final\\") != std::string::npos || replies.back() == "\\f\\"))
        break;
    }
    return replies;
  }

  // Runs `nc -u -w1` with the query (its output through `xxd -p` when asked),
  // serving queries while it runs; false when nc is not installed.
  bool askNetcat(const std::string& query, std::string& output, bool hex = false) {
    std::string script = "command -v nc >/dev/null || exit 77; printf '%s' \"$1\" | timeout 5 nc -u -w1 127.0.0.1 \"$2\"";
    if (hex) script += " | xxd -p";
    const std::string portText = std::to_string(port);
    const char* argv[] = {"sh", "-c", script.c_str(), "sh", query.c_str(), portText.c_str(), nullptr};
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
      ::close(pipeFds[0]);
      return false;
    }
    output.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      QueryServer::processQueries(server);
      pollfd readable{pipeFds[0], POLLIN, 0};
      if (::poll(&readable, 1, 5) > 0) {
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(child, SIGKILL);
        break;
      }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (hex) output.erase(std::remove(output.begin(), output.end(), '\n'), output.end());
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 77);
  }

  ScriptedHost host;
  QueryServer* server = nullptr;
  int port = 0;
  platform::Socket client;
};

}  // namespace orka::matchmaking::gamespy::test
