// A hostile client over 127.0.0.1 against the in-process server, beside an
// honest one: what it sends is refused or limited, the server's state stays
// as it was, and the honest client's session goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <thread>

#include "LoopbackClient.h"
#include "ServerFixture.h"
#include "engine/net/BitStream.h"
#include "engine/net/DataTransferManager.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"

namespace orka::ks::test {
namespace {

// The server's clock moves a frame a step, whatever the machine's speed.
double s_untrustedNow = 1000.0;
double untrustedClock() { return s_untrustedNow; }
constexpr double c_untrustedFrame = 1.0 / 30.0;

class UntrustedClientTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    setup.maps = {"Harbour", "Dunmarsh"};
    server->setMaxNrOfPlayers(16);
    server->setClock(&untrustedClock);
    GameServer::resetTickTimers();
    s_untrustedNow = 1000.0;
    ASSERT_TRUE(server->open());
    honest = join("Honest");
    hostile = join("Hostile");
    ASSERT_TRUE(honest && hostile);
  }
  void TearDown() override {
    clients.clear();
    ServerFixture::TearDown();
  }

  // A client that joined with a player of its own; null when it did not within ten seconds.
  LoopbackClient* join(const std::string& name, bool withPlayer = true) {
    clients.push_back(std::make_unique<LoopbackClient>());
    LoopbackClient* client = clients.back().get();
    if (!client->start(server->port)) return nullptr;
    std::set<int32_t> before;
    for (const auto& [id, record] : server->connections()) before.insert(id);
    int32_t id = -1;
    auto joined = [&] {
      if (!client->connectStep()) return false;
      for (const auto& [known, record] : server->connections())
        if (!before.count(known) && record.active) id = known;
      return id != -1;
    };
    if (!until(joined)) return nullptr;
    ids[client] = id;
    if (!withPlayer) return client;
    client->send(GECreatePlayer(name, 1));
    return until([&] { return server->record(id) && server->record(id)->player; }) ? client : nullptr;
  }
  // Runs the server's tick and every client until done, for at most ten seconds.
  bool until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) step();
    return done();
  }
  void step() {
    s_untrustedNow += c_untrustedFrame;
    server->update(0, float(c_untrustedFrame));
    for (auto& client : clients) client->pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  void steps(int count) {
    for (int i = 0; i < count; ++i) step();
  }
  size_t countOf(LoopbackClient* client, uint32_t type) const {
    return size_t(std::count(client->types.begin(), client->types.end(), type));
  }
  size_t eventsLogged(const std::string& name) const {
    return size_t(std::count_if(log.events.begin(), log.events.end(), [&](const LoggedEvent& e) { return e.name == name; }));
  }
  bool heard(LoopbackClient* client, const std::string& text) const {
    return std::any_of(client->chat.begin(), client->chat.end(),
                       [&](const LoopbackClient::ChatLine& line) { return line.text == text; });
  }
  // The honest client still hears the server: a chat line of the server's reaches it.
  bool honestHearsTheServer(const std::string& text) {
    server->sendServerMessage(-1, text, 0, 0);
    return until([&] { return heard(honest, text); });
  }

  std::vector<std::unique_ptr<LoopbackClient>> clients;
  std::map<LoopbackClient*, int32_t> ids;
  LoopbackClient* honest = nullptr;
  LoopbackClient* hostile = nullptr;
};

TEST_F(UntrustedClientTest, GhostAndFileSectionsEndOnlyTheSendersConnection) {
  const std::string download = "Downloads/hostile.bin";
  ASSERT_FALSE(std::filesystem::exists(download));
  struct Case {
    const char* what;
    std::function<void(tes2::net::BitStream&)> write;
  };
  // A ghost section: one update entry after the header (step, count, no control object).
  auto ghosts = [](tes2::net::BitStream& out) {
    out.writeUInt(0x04, 6);
    out.writeUInt(1, 32);
    out.writeUInt(1, 8);
    out.writeBool(false);
    out.writeUInt(1, 2);
    out.writeUInt(1, 16);
    out.writeUInt(0xffffffffu, 32);
  };
  // A genuine file item, as a peer's data-transfer stream writes it.
  auto files = [&](tes2::net::BitStream& out) {
    tes2::net::Connection writer;
    tes2::net::DataItem item;
    item.kind = 0;
    item.name = "hostile.bin";
    item.data.assign(100, 'x');
    item.loaded = true;
    static_cast<tes2::net::DataTransferManager*>(writer.manager(4))->queueItem(item);
    ASSERT_TRUE(writer.transmit());
    out.writeBits(writer.writeStream().data(), writer.writeStream().size());
  };
  for (const Case& c : {Case{"ghosts", ghosts}, Case{"files", files}}) {
    LoopbackClient* attacker = join(std::string("Hostile_") + c.what);
    ASSERT_NE(attacker, nullptr) << c.what;
    const int32_t id = ids[attacker];
    tes2::net::BitStream payload(1400);
    c.write(payload);
    ASSERT_TRUE(attacker->sendRaw(payload)) << c.what;
    ASSERT_TRUE(until([&] { return attacker->disconnectedWith(GameServer::c_dropStreamRead); })) << c.what;
    EXPECT_EQ(server->record(id), nullptr) << c.what;
    EXPECT_TRUE(logged("Packet with a ghost or file section from connection " + std::to_string(id) + " refused"))
        << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(download)) << "nothing is written under the server's working folder";
  ASSERT_NE(server->record(ids[honest]), nullptr);
  EXPECT_TRUE(honestHearsTheServer("still here"));
}

TEST_F(UntrustedClientTest, ChatIsRelayedWithoutTheServersFlagsAndOnlyFromAPlayer) {
  hostile->messages()->queueMessage("look at me", true, -1, true, true);
  ASSERT_TRUE(until([&] { return heard(honest, "look at me"); }));
  const auto line = std::find_if(honest->chat.begin(), honest->chat.end(),
                                 [](const LoopbackClient::ChatLine& l) { return l.text == "look at me"; });
  EXPECT_EQ(line->flagA, 0) << "no plain-text line in the server's voice";
  EXPECT_EQ(line->flagB, 0) << "no centre-screen line";

  LoopbackClient* stranger = join("Stranger", false);
  ASSERT_NE(stranger, nullptr);
  honest->chat.clear();
  stranger->messages()->queueMessage("to all", true, -1, false, false);
  stranger->messages()->queueMessage("to a team", false, -1, false, false);
  steps(50);
  EXPECT_FALSE(heard(honest, "to all") || heard(honest, "to a team")) << "a connection without a player says nothing";
  EXPECT_TRUE(logged("Chat from client " + std::to_string(ids[stranger]) + " without a player dropped"));
  EXPECT_TRUE(honestHearsTheServer("chat goes on"));
}

TEST_F(UntrustedClientTest, VotesRenamesAndTeamChangesAreLimitedPerConnection) {
  const int32_t id = ids[hostile];
  for (int i = 0; i < 10; ++i) {
    hostile->send(GESetPlayerName(uint8_t(id), "Flood" + std::to_string(i)));
    hostile->send(GESetTeam(uint8_t(id), uint8_t(1 + i % 2)));
    hostile->send(GEVote(uint8_t(i % 2), 0, 0, 0));
  }
  // They arrive in a few frames: within one second of the server's clock.
  ASSERT_TRUE(until([&] { return server->record(id)->requestsDropped == 21; }))
      << server->record(id)->requestsDropped;
  steps(20);
  EXPECT_EQ(eventsLogged("changePlayerName"), size_t(c_requestsPerSecond));
  EXPECT_EQ(server->teamsSet.size(), size_t(c_requestsPerSecond));
  EXPECT_LE(countOf(honest, GESetPlayerName::c_type), size_t(c_requestsPerSecond));
  EXPECT_LE(countOf(honest, GEVote::c_type), size_t(c_requestsPerSecond));

  // A second later a rename is taken again.
  s_untrustedNow += 1.0;
  hostile->send(GESetPlayerName(uint8_t(id), "Later"));
  ASSERT_TRUE(until([&] { return eventsLogged("changePlayerName") == c_requestsPerSecond + 1; }));
  EXPECT_EQ(server->getPlayer(id)->getName(), "Later");
  EXPECT_TRUE(honestHearsTheServer("after the flood"));
}

TEST_F(UntrustedClientTest, KitRequestsOnlyAtTheSpawnScreenAndOneASecond) {
  const int32_t id = ids[hostile];
  KsPlayer* player = server->record(id)->player;
  player->setAlive(true);
  for (int i = 0; i < 20; ++i) hostile->send(GEKitRequest(uint8_t(i % 3)));
  steps(40);
  EXPECT_TRUE(server->kitsRequested.empty()) << "alive and at no depot: no kit change";

  player->setAlive(false);
  for (int i = 0; i < 255; ++i) hostile->send(GEKitRequest(uint8_t(i % 3)));
  ASSERT_TRUE(until([&] { return server->record(id)->requestsDropped == 254; }))
      << server->record(id)->requestsDropped;
  EXPECT_EQ(server->kitsRequested.size(), 1u);
  s_untrustedNow += 1.0;
  hostile->send(GEKitRequest(2));
  ASSERT_TRUE(until([&] { return server->kitsRequested.size() == 2; }));
  EXPECT_EQ(server->kitsRequested.back(), 2);
  EXPECT_TRUE(honestHearsTheServer("kits done"));
}

TEST_F(UntrustedClientTest, RemoteAdminStrikesFollowTheAddressAcrossReconnects) {
  server->enableRemoteAdmin("secret");
  for (int i = 0; i < GameServer::c_wrongPasswordLimit; ++i)
    hostile->send(GERemoteCommand("guess" + std::to_string(i), "const c_hostileRan = 1"));
  steps(30);
  // Gone and back: a new connection from the same address.
  const int32_t first = ids[hostile];
  clients.erase(std::find_if(clients.begin(), clients.end(), [&](const auto& c) { return c.get() == hostile; }));
  ASSERT_TRUE(until([&] { return server->record(first) == nullptr; }));
  hostile = join("Returned");
  ASSERT_NE(hostile, nullptr);
  hostile->send(GERemoteCommand("secret", "const c_hostileRan = 2"));
  ASSERT_TRUE(until([&] { return logged("ignored after 3 wrong passwords from its address"); }));
  EXPECT_EQ(tes2::io::getMainConsole()->listConstants("c_hostileRan"), "");
  EXPECT_TRUE(honestHearsTheServer("admin refused"));
}

}  // namespace
}  // namespace orka::ks::test
