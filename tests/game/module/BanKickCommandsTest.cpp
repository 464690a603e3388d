// Kicks, bans and the ban list through the admin commands, on a game server
// whose network server listens on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/NetClient.h"
#include "tests/game/module/AdminServerFixture.h"
#include "tests/game/server/LoopbackClient.h"

namespace orka::ks::test {
namespace {

class BanKickCommands : public AdminServerFixture {
 protected:
  void SetUp() override {
    AdminServerFixture::SetUp();
    ASSERT_TRUE(server->open());
  }
  // Connects a client of its own with a blocking connect; the answer's status.
  int32_t connectOnce() {
    auto* client = new tes2::net::NetClient();
    client->setVersionKey(GameServer::c_networkVersionKey);
    int32_t status = client->init(false);
    if (status == tes2::net::NsOk) status = client->connect("127.0.0.1", server->port, true, "", 3000, "");
    client->shutdown();
    client->release();
    return status;
  }
  // Runs the server's tick and the client until done, for at most ten seconds.
  template <class Done>
  bool until(LoopbackClient& client, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      server->update(0, 1.0f / 30.0f);
      client.connectStep();
      client.pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

TEST_F(BanKickCommands, ListKeepsEntryOrderAndRemovesByAddressAlone) {
  EXPECT_EQ(typed("admin.listBannedAddresses"), "");
  typed("admin.addAddressToBanList 10.0.0.7");
  EXPECT_EQ(typed("admin.listBannedAddresses"), "10.0.0.7:0\n");
  typed("admin.addAddressToBanList 10.0.0.7:14567");
  EXPECT_EQ(typed("admin.listBannedAddresses"), "10.0.0.7:0\n10.0.0.7:14567\n");
  // The port does not matter: the first entry of the address goes.
  typed("admin.removeAddressFromBanList 10.0.0.7:999");
  EXPECT_EQ(typed("admin.listBannedAddresses"), "10.0.0.7:14567\n");
  EXPECT_EQ(setup.banListWrites, 3) << "each change rewrites the file";

  // A name resolves locally; a dotted text of 16 characters fails without a lookup.
  typed("admin.addAddressToBanList localhost");
  typed("admin.addAddressToBanList 010.000.000.0007");
  EXPECT_EQ(typed("admin.listBannedAddresses"), "10.0.0.7:14567\n127.0.0.1:0\n");
  EXPECT_EQ(setup.banListWrites, 5) << "a text that does not resolve still rewrites the file";
  typed("admin.removeAddressFromBanList 10.9.9.9");
  EXPECT_EQ(typed("admin.listBannedAddresses"), "10.0.0.7:14567\n127.0.0.1:0\n");
  EXPECT_EQ(setup.banListWrites, 6);

  EXPECT_EQ(typed("admin.clearBanList"), "");
  EXPECT_EQ(typed("admin.listBannedAddresses"), "");
  EXPECT_EQ(setup.banListWrites, 7);
}

TEST_F(BanKickCommands, BanTimeIsRecordedByLaterEntries) {
  typed("admin.addAddressToBanList 10.0.0.1");
  typed("admin.banTime 30");
  EXPECT_EQ(typed("admin.banTime"), "30");
  typed("admin.addAddressToBanList 10.0.0.2");
  EXPECT_EQ(server->net()->getBanTags(), (std::vector<float>{0.0f, 30.0f}));
  server->close();
  EXPECT_EQ(typed("admin.banTime"), "-1") << "no network server";
  typed("admin.addAddressToBanList 10.0.0.3");
  EXPECT_EQ(typed("admin.listBannedAddresses"), "");
}

TEST_F(BanKickCommands, BannedAddressIsRefusedAtConnectWhateverThePort) {
  EXPECT_EQ(connectOnce(), tes2::net::NsOk);
  typed("admin.addAddressToBanList 127.0.0.1:1");
  EXPECT_EQ(connectOnce(), tes2::net::NsBanned);
  typed("admin.removeAddressFromBanList 127.0.0.1");
  EXPECT_EQ(connectOnce(), tes2::net::NsOk);
}

TEST_F(BanKickCommands, KickLeavesAtTheNextUpdateWithReason21) {
  LoopbackClient client;
  ASSERT_TRUE(client.start(server->port));
  ASSERT_TRUE(until(client, [&] { return client.connectStep() && server->getClientRecord(0) != nullptr; }));
  server->attachPlayer(0, "Bob");

  typed("admin.kickPlayer 7");
  EXPECT_TRUE(server->kickList().empty()) << "no player has that id";
  typed("admin.kickPlayer 0");
  EXPECT_EQ(server->kickList(), std::vector<int32_t>{0});
  // A word keeps the previous call's id.
  typed("admin.kickPlayer zero");
  EXPECT_EQ(server->kickList(), (std::vector<int32_t>{0, 0}));
  EXPECT_TRUE(server->messages.empty()) << "nothing happens before the update";

  server->processKicks();
  EXPECT_EQ(server->messages,
            (std::vector<std::pair<int32_t, std::string>>{{-1, "Player Bob was kicked from the server.\n"}}));
  EXPECT_EQ(server->getClientRecord(0), nullptr);
  EXPECT_TRUE(until(client, [&] {
    for (int32_t status : client.status)
      if (status == 21) return true;
    return false;
  })) << "the client is dropped with reason 21";
}

TEST_F(BanKickCommands, BanPlayerListsHisAddressAndKicksHim) {
  LoopbackClient client;
  ASSERT_TRUE(client.start(server->port));
  ASSERT_TRUE(until(client, [&] { return client.connectStep() && server->getClientRecord(0) != nullptr; }));
  server->attachPlayer(0, "Bob");
  std::string address;
  ASSERT_TRUE(server->net()->getAddressString(0, address));

  typed("admin.banPlayer 5");
  EXPECT_EQ(typed("admin.listBannedAddresses"), "") << "no player has that id";
  EXPECT_EQ(setup.banListWrites, 0);
  typed("admin.banPlayer 0");
  EXPECT_EQ(typed("admin.listBannedAddresses"), address + "\n");
  EXPECT_EQ(setup.banListWrites, 1);
  EXPECT_EQ(server->kickList(), std::vector<int32_t>{0});
  server->processKicks();
  ASSERT_EQ(server->messages.size(), 1u);
  EXPECT_EQ(server->messages[0].second, "Player Bob was kicked from the server.\n");
  EXPECT_EQ(connectOnce(), tes2::net::NsBanned);
}

TEST_F(BanKickCommands, OnlyAServerGameFindsThem) {
  EXPECT_EQ(typed("admin.kickPlayer"), "Too few arguments, the min no of arguments is 1!");
  tes2::world::g_game = nullptr;
  for (const char* line : {"admin.kickPlayer 1", "admin.listBannedAddresses", "admin.banTime"})
    EXPECT_EQ(typed(line), "Unknown object or method!") << line;
}

}  // namespace
}  // namespace orka::ks::test
