// The built "Pellorin.so", loaded by the game's loader from a temporary game
// folder, answering a real query tool and sending heartbeats to a sink that
// the folder's "Matchmaking.ini" names. Everything runs on 127.0.0.1.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "matchmaking/MatchmakingObjects.h"
#include "matchmaking/PluginFolder.h"
#include "tests/common/TempDir.h"
#include "tests/engine/net/ChildProcess.h"
#include "tests/matchmaking/gamespy/LoopbackUdp.h"
#include "tests/common/BuildPaths.h"

namespace orka::matchmaking::gamespy {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tes2::test::ChildProcess;
using tes2::test::haveProgram;
using test::Udp;

// What the game would answer: "Kestal Test" on "North Ridge", two teams.
struct TestGame {
  int playerCount = 3;
  HostMatchmaking* host = nullptr;
  static ServerData& answers(void* user) { return static_cast<TestGame*>(user)->host->answers; }
  static int count(void* user) { return static_cast<TestGame*>(user)->playerCount; }
  static void basic(void* user, int32_t) {
    answers(user).basic.setValue("gamename", "kestalgame2");
    answers(user).basic.setValue("gamever", "1.45");
  }
  static void info(void* user, int32_t) {
    DataStorage& info = answers(user).info;
    info.setValue("hostname", "Kestal Test");
    info.setValue("hostport", "14567");
    info.setValue("mapname", "North Ridge");
    info.setValue("gametype", "conquest");
    info.setValue("numplayers", std::to_string(count(user)).c_str());
    info.setValue("maxplayers", std::to_string(count(user) > 32 ? 128 : 32).c_str());
    info.setValue("gamemode", "openplaying");
  }
  static void players(void* user, int32_t) {
    DataStorage& players = answers(user).players;
    for (int i = 0; i < count(user); ++i) {
      players.setIndexedValue(i, "playername", ("Player " + std::to_string(i)).c_str());
      players.setIndexedValue(i, "score", std::to_string(i * 10).c_str());
      players.setIndexedValue(i, "ping", std::to_string(20 + i).c_str());
      players.setIndexedValue(i, "team", std::to_string(i % 2 + 1).c_str());
    }
  }
  static void teams(void* user, int32_t) {
    answers(user).teams.setIndexedValue(0, "teamname", "axis");
    answers(user).teams.setIndexedValue(1, "teamname", "allied");
  }
  static void rules(void* user, int32_t) {
    answers(user).rules.setValue("Time Limit", "unlimited");
    answers(user).rules.setValue("Dedicated", "yes");
  }
};

struct PluginHost : ::testing::Test {
  PluginHost() {
    fs::create_directories(plugins());
    fs::copy_file(ORKA_PELLORIN_PLUGIN, plugins() + "Pellorin.so");
    fs::copy_file(ORKA_SHIPPED_KEY_MAP, plugins() + "GameSpyKeyMap.ini");
    folder.write("MultiplayerServers/Matchmaking.ini", "validationKey=Kq7mT2\nmasterServer=127.0.0.1\nheartbeatPort=" +
                                                         std::to_string(sink.port()) + "\n");
    setInstallationFolder(folder.str());
    game.host = &host;
  }
  ~PluginHost() override { setInstallationFolder(""); }
  std::string plugins() const { return folder.str() + "/MultiplayerServers/"; }
  bool load(const std::string& service, uint32_t port) {
    return host.addHostService(service, plugins() + "Pellorin.so", "127.0.0.1", port);
  }
  // The next heartbeat at the sink, updating the host while waiting.
  std::optional<std::string> heartbeat(uint16_t* from = nullptr, double seconds = 2) {
    for (auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
      pump();
      if (auto got = sink.receive(from)) return got;
      ::usleep(2000);
    }
    return std::nullopt;
  }
  // The datagrams of one reply to `query`, up to the one with "\final\".
  std::vector<std::string> ask(const std::string& query, uint16_t port, double seconds = 3) {
    Udp client;
    client.send(query, port);
    std::vector<std::string> datagrams;
    for (auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
      pump();
      while (auto got = client.receive()) {
        datagrams.push_back(*got);
        if (got->find("\\final\\") != std::string::npos) return datagrams;
      }
      ::usleep(2000);
    }
    return datagrams;
  }
  // The query tool's XML document, the host answering while it runs.
  std::string quakestat(uint16_t port) {
    ChildProcess tool;
    if (!tool.start({"quakestat", "-gps", "127.0.0.1:" + std::to_string(port), "-P", "-R", "-xml"})) return "";
    std::string output;
    for (auto end = Clock::now() + std::chrono::seconds(10);
         Clock::now() < end && output.find("</qstat>") == std::string::npos;) {
      pump();
      output += tool.readOutput(0.005);
    }
    tool.finish(2);
    return output;
  }
  std::string xpath(const std::string& document, const std::string& expression) {
    std::string path = folder.write("reply.xml", document);
    ChildProcess lint;
    if (!lint.start({"xmllint", "--xpath", expression, path})) return "";
    std::string out = lint.readOutput(5);
    lint.finish(2);
    return out;
  }

  // What runs the services while a test waits: the loader's update, or one
  // service's own.
  std::function<void()> pump = [this] { host.update(); };

  orka::test::TempDir folder{"orka-pellorin-game"};
  Udp sink;
  TestGame game;
  HostMatchmaking host{&TestGame::basic, &TestGame::info,  &TestGame::players, &TestGame::teams,
                       &TestGame::rules, &game,           "kestalgame2",      "kestalgame2"};
};

// The library opened by the test itself, for what the loader does not reach.
struct Library {
  explicit Library(const std::string& path) : handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle) return;
    create = reinterpret_cast<CreateHostClassFunction>(::dlsym(handle, c_createHostClass));
    release = reinterpret_cast<ReleaseHostClassFunction>(::dlsym(handle, c_releaseHostClass));
  }
  ~Library() {
    if (handle) ::dlclose(handle);
  }
  void* handle;
  CreateHostClassFunction create = nullptr;
  ReleaseHostClassFunction release = nullptr;
};

uint16_t announcedPort(const std::string& heartbeat) {
  const std::string head = "\\heartbeat\\";
  if (heartbeat.rfind(head, 0) != 0) return 0;
  return static_cast<uint16_t>(std::stoi(heartbeat.substr(head.size())));
}

TEST_F(PluginHost, HeartbeatsGoToTheMasterNamedInTheSettings) {
  ASSERT_TRUE(sink.ok());
  Library library(plugins() + "Pellorin.so");
  ASSERT_TRUE(library.create && library.release);
  IHostService* service = library.create("gamespy", &host, "127.0.0.1", 23000);
  ASSERT_NE(service, nullptr);
  pump = [service] { service->update(); };
  service->start();
  ASSERT_TRUE(service->active());
  uint16_t from = 0;
  std::optional<std::string> first = heartbeat(&from);
  ASSERT_TRUE(first);
  uint16_t port = announcedPort(*first);
  ASSERT_GE(port, 23000);  // 23000 unless something else holds it
  EXPECT_EQ(*first, "\\heartbeat\\" + std::to_string(port) + "\\gamename\\kestalgame2");
  EXPECT_EQ(from, port);  // heartbeats leave from the query port
  service->stateChange();
  EXPECT_EQ(sink.receive().value_or(""), *first + "\\statechanged\\1");
  service->stop();
  EXPECT_EQ(sink.receive().value_or(""), *first + "\\statechanged\\2");
  EXPECT_FALSE(service->active());
  service->stateChange();  // stopped: nothing is sent
  EXPECT_FALSE(heartbeat(nullptr, 0.1));
  library.release(service);
}

TEST_F(PluginHost, ATakenPortIsAnnouncedAsTheNextFreeOne) {
  // A port of the system's choosing, so that no other test's server sits on
  // the next one; 23000 behaves the same.
  Udp holder;
  ASSERT_TRUE(holder.ok());
  const uint16_t base = holder.port();
  bool nextFree = Udp(static_cast<uint16_t>(base + 1)).ok();
  Library library(plugins() + "Pellorin.so");
  IHostService* service = library.create("gamespy", &host, "127.0.0.1", base);
  pump = [service] { service->update(); };
  service->start();
  uint16_t from = 0;
  std::optional<std::string> first = heartbeat(&from);
  ASSERT_TRUE(first);
  if (nextFree) {
    EXPECT_EQ(announcedPort(*first), base + 1);
  } else {
    EXPECT_GT(announcedPort(*first), base + 1);
  }
  EXPECT_EQ(from, announcedPort(*first));
  library.release(service);
}

TEST_F(PluginHost, TheLanServiceSendsNoHeartbeatsWhateverTheCase) {
  Library library(plugins() + "Pellorin.so");
  IHostService* service = library.create("LAN", &host, "127.0.0.1", 0);
  pump = [service] { service->update(); };
  service->start();
  ASSERT_TRUE(service->active());
  EXPECT_FALSE(heartbeat(nullptr, 0.2));
  library.release(service);
}

}  // namespace
}  // namespace orka::matchmaking::gamespy

namespace orka::matchmaking::gamespy {
namespace {

// The query port the internet service announces once started by the loader.
uint16_t startedPort(PluginHost& test) {
  if (!test.load("gamespy", 23000)) return 0;
  test.host.start("gamespy");
  std::optional<std::string> first = test.heartbeat();
  return first ? announcedPort(*first) : 0;
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

TEST_F(PluginHost, TheQueryToolReadsTheHostedGame) {
  if (!haveProgram("quakestat") || !haveProgram("xmllint")) GTEST_SKIP() << "needs quakestat and xmllint";
  uint16_t port = startedPort(*this);
  ASSERT_NE(port, 0);
  std::string document = quakestat(port);
  ASSERT_NE(document.find("</qstat>"), std::string::npos) << document;
  const std::pair<const char*, const char*> expected[] = {
      {"string(/qstat/server/@status)", "UP"},
      {"string(/qstat/server/name)", "Kestal Test"},
      {"string(/qstat/server/map)", "North Ridge"},
      {"string(/qstat/server/numplayers)", "3"},
      {"string(/qstat/server/maxplayers)", "32"},
      {"count(/qstat/server/players/player)", "3"},
      {"string(/qstat/server/players/player[name='Player 2']/ping)", "22"},
      {"count(/qstat/server/players/player[team='axis'])", "2"},
      {"count(/qstat/server/players/player[team='allied'])", "1"},
      {"string(/qstat/server/rules/rule[@name='Time Limit'])", "unlimited"},
      {"string(/qstat/server/rules/rule[@name='gamename'])", "kestalgame2"},
  };
  for (const auto& [expression, value] : expected) EXPECT_EQ(trimmed(xpath(document, expression)), value) << expression;
}

TEST_F(PluginHost, EightyPlayersGoOutInDatagramsSplitBeforeKeys) {
  game.playerCount = 80;
  uint16_t port = startedPort(*this);
  ASSERT_NE(port, 0);
  std::vector<std::string> datagrams = ask("\\players\\", port);
  ASSERT_GE(datagrams.size(), 3u);
  std::string pairs;
  std::string queryId;
  for (size_t i = 0; i < datagrams.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& d = datagrams[i];
    size_t id = d.rfind("\\queryid\\");
    ASSERT_NE(id, std::string::npos);
    std::string number = d.substr(id + 9);
    std::string ofReply = number.substr(0, number.find('.'));
    if (queryId.empty()) queryId = ofReply;
    EXPECT_EQ(ofReply, queryId);
    EXPECT_EQ(number.substr(number.find('.') + 1), std::to_string(i + 1));
    std::string text = d.substr(0, id);
    bool last = i + 1 == datagrams.size();
    const std::string final = "\\final\\";
    EXPECT_EQ(text.find(final) != std::string::npos, last);
    if (last) text = text.substr(0, text.size() - final.size());
    EXPECT_LT(text.size(), 1350u);
    // Whole pairs only: it opens with a key and holds an even count of backslashes.
    EXPECT_EQ(text.front(), '\\');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\\') % 2, 0);
    pairs += text;
  }
  for (int i = 0; i < 80; ++i)
    EXPECT_NE(pairs.find("\\player_" + std::to_string(i) + "\\Player " + std::to_string(i) + "\\"), std::string::npos)
        << i;

  if (!haveProgram("quakestat") || !haveProgram("xmllint")) GTEST_SKIP() << "needs quakestat and xmllint";
  std::string document = quakestat(port);
  EXPECT_EQ(trimmed(xpath(document, "count(/qstat/server/players/player)")), "80");
  EXPECT_EQ(trimmed(xpath(document, "string(/qstat/server/players/player[name='Player 79']/ping)")), "99");
}

TEST_F(PluginHost, BothServicesComeAndGoWithoutLeavingAnything) {
  TestGame lanGame;
  auto hosting = std::make_unique<HostMatchmaking>(&TestGame::basic, &TestGame::info, &TestGame::players,
                                                   &TestGame::teams, &TestGame::rules, &lanGame, "kestalgame2",
                                                   "kestalgame2");
  lanGame.host = hosting.get();
  pump = [&hosting] { hosting->update(); };
  const std::string library = plugins() + "Pellorin.so";
  ASSERT_TRUE(hosting->addHostService("gamespy", library, "127.0.0.1", 23000));
  ASSERT_TRUE(hosting->addHostService("lan", library, "127.0.0.1", 22000));
  EXPECT_EQ(hosting->serviceCount, 2u);

  hosting->start("gamespy");
  std::optional<std::string> first = heartbeat();
  ASSERT_TRUE(first);
  uint16_t internetPort = announcedPort(*first);
  hosting->stop("gamespy");
  EXPECT_EQ(heartbeat().value_or(""), *first + "\\statechanged\\2");
  EXPECT_TRUE(Udp(internetPort).ok());

  hosting->start("lan");
  uint16_t lanPort = 0;
  for (uint16_t port = 22000; port < 22010 && !lanPort; ++port)
    if (!ask("\\basic\\", port, 0.3).empty()) lanPort = port;
  ASSERT_NE(lanPort, 0) << "the LAN service answers on 22000 or the next free port";
  EXPECT_FALSE(heartbeat(nullptr, 0.1));

  {
    Library own(library);
    ASSERT_TRUE(own.release);
    own.release(nullptr);  // does nothing
  }
  hosting.reset();  // releases both services (the started one stops) and unloads
  EXPECT_TRUE(Udp(internetPort).ok());
  EXPECT_TRUE(Udp(lanPort).ok());
}

TEST_F(PluginHost, ThePluginExportsOnlyItsFactoryAndItsServiceClass) {
  if (!haveProgram("nm")) GTEST_SKIP() << "needs nm";
  ChildProcess nm;
  ASSERT_TRUE(nm.start({"nm", "-D", "--defined-only", "-C", "--format=just-symbols", ORKA_PELLORIN_PLUGIN}));
  std::string symbols = nm.readOutput(10);
  nm.finish(2);
  std::vector<std::string> foreign;
  bool factory = false, release = false;
  for (size_t at = 0, end; at < symbols.size(); at = end + 1) {
    end = symbols.find('\n', at);
    if (end == std::string::npos) end = symbols.size();
    std::string symbol = symbols.substr(at, end - at);
    factory |= symbol == "CreateHostClass";
    release |= symbol == "ReleaseHostClass";
    bool own = symbol == "CreateHostClass" || symbol == "ReleaseHostClass" ||
               symbol.find("orka::matchmaking::gamespy::Pellorin") != std::string::npos;
    // A sanitized build adds the sanitizer's own hooks.
    bool sanitizer = symbol.rfind("__asan", 0) == 0 || symbol.rfind("__ubsan", 0) == 0 || symbol.rfind("__sanitizer", 0) == 0 ||
                     symbol.rfind("__odr_asan", 0) == 0;
    if (!symbol.empty() && !own && !sanitizer) foreign.push_back(symbol);
  }
  EXPECT_TRUE(factory);
  EXPECT_TRUE(release);
  EXPECT_TRUE(foreign.empty()) << foreign.front();
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
