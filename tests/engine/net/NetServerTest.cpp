#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "ChildProcess.h"
#include "NetTestSupport.h"
#include "engine/core/ByteOrder.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"

namespace orka::tes2::net {
namespace {

using Clock = std::chrono::steady_clock;

bool waitUntil(const std::function<bool()>& done, int ms = 3000) {
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

std::vector<uint8_t> connectRequest(uint32_t protocol, uint32_t key, const char* password = "") {
  std::vector<uint8_t> d(c_connectRequestSize, 0);
  d[0] = DgConnectRequest;
  d[6] = 1;
  putLE32(d.data() + 8, protocol);
  putLE32(d.data() + 12, key);
  std::memcpy(d.data() + 16, password, std::strlen(password));
  return d;
}

class NetServerTest : public test::NetTest {
 protected:
  void SetUp() override {
    test::NetTest::SetUp();
    previousFactory = io::g_socketFactory;
    io::g_socketFactory = &system;
    server = new NetServer();
    server->setMaxConnections(2);
    server->setVersionKey(1450);
    server->setName("Kestal test");
  }
  void TearDown() override {
    for (NetClient* client : clients) {
      client->shutdown();
      client->release();
    }
    server->close();
    server->release();
    io::g_socketFactory = previousFactory;
    test::NetTest::TearDown();
  }
  void openServer(bool threaded = true) {
    ASSERT_EQ(server->open("127.0.0.1", 0, threaded), NsOk);
    port = server->boundPort();
    ASSERT_NE(port, 0);
  }
  NetClient* newClient(bool threaded = true) {
    auto* client = new NetClient();
    client->setVersionKey(1450);
    EXPECT_EQ(client->init(threaded), NsOk);
    clients.push_back(client);
    return client;
  }
  int32_t connect(NetClient* client, const char* password = "") {
    return client->connect("127.0.0.1", port, true, password, 3000, "");
  }
  // The next status the server reports, waiting a little for the thread.
  int32_t nextStatus(uint32_t& id) {
    uint8_t buffer[c_maxPayload];
    uint32_t length = 0;
    int32_t status = NsNothingToReceive;
    waitUntil([&] { return (status = server->receive(id, buffer, sizeof buffer, length)) != NsNothingToReceive; });
    return status;
  }
  // Sends raw bytes to the server and waits for one answer.
  std::vector<uint8_t> rawExchange(DatagramSocket& socket, const std::vector<uint8_t>& d) {
    socket.send(d.data(), int(d.size()));
    std::vector<uint8_t> answer(c_maxDatagram);
    if (!test::waitReadable(socket, 2.0f)) return {};
    answer.resize(socket.receiveFrom(answer.data(), int(answer.size())));
    return answer;
  }
  std::unique_ptr<DatagramSocket> rawSocket() { return system.createConnected(test::loopbackText(port), false); }

  io::SocketFactory* previousFactory = nullptr;
  NetServer* server = nullptr;
  std::vector<NetClient*> clients;
  uint16_t port = 0;
};

TEST_F(NetServerTest, AdmissionGivesIdsRefusesWhenFullAndReusesIds) {
  openServer();
  NetClient* first = newClient();
  NetClient* second = newClient();
  ASSERT_EQ(connect(first), NsOk);
  ASSERT_EQ(connect(second), NsOk);
  EXPECT_EQ(first->serverConnectionId(), 0u);
  EXPECT_EQ(second->serverConnectionId(), 1u);
  uint32_t id = 99;
  EXPECT_EQ(nextStatus(id), NsNewConnection);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(nextStatus(id), NsNewConnection);
  EXPECT_EQ(id, 1u);

  EXPECT_EQ(connect(newClient()), NsServerFull);

  EXPECT_EQ(server->disconnect(0, NsDisconnected), NsOk);
  EXPECT_EQ(server->disconnect(0, NsDisconnected), NsNotOpen) << "already being removed";
  uint8_t buffer[c_maxPayload];
  uint32_t length = 0;
  int32_t reason = NsNothingToReceive;
  ASSERT_TRUE(waitUntil([&] { return (reason = first->receive(buffer, sizeof buffer, length)) != NsNothingToReceive; }));
  EXPECT_EQ(reason, NsDisconnected);

  NetClient* fourth = newClient();
  ASSERT_EQ(connect(fourth), NsOk);
  EXPECT_EQ(fourth->serverConnectionId(), 0u);
  EXPECT_EQ(server->getConnectionCount(), 2u);
}

TEST_F(NetServerTest, RefusalsForPasswordVersionAndBans) {
  ASSERT_FALSE(server->setPassword(std::string(32, 'x'))) << "the request field holds 31";
  ASSERT_TRUE(server->setPassword("secret"));
  openServer();
  EXPECT_EQ(connect(newClient(), "wrong"), NsWrongPassword);
  NetClient* client = newClient();
  EXPECT_EQ(connect(client, "wrong"), NsWrongPassword);
  EXPECT_EQ(connect(client, "secret"), NsOk) << "a refused client can try again";

  struct Case {
    uint32_t protocol, key;
    int32_t reason;
  } cases[] = {{4097, 1450, NsClientOlder}, {4099, 1450, NsClientNewer},
               {4098, 1449, NsClientOlder}, {4098, 1451, NsClientNewer}};
  auto raw = rawSocket();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol * 10000 + c.key);
    auto answer = rawExchange(*raw, connectRequest(c.protocol, c.key, "secret"));
    ASSERT_EQ(answer.size(), c_refuseSize);
    EXPECT_EQ(datagramType(answer.data()), DgRefuse);
    EXPECT_EQ(getLE32(answer.data() + 8), uint32_t(c.reason));
  }

  ASSERT_TRUE(server->addBannedAddress("127.0.0.1:1"));
  for (int i = 0; i < 2; ++i) {
    auto other = rawSocket();  // a fresh local port each time
    auto answer = rawExchange(*other, connectRequest(4098, 1450, "secret"));
    ASSERT_EQ(answer.size(), c_refuseSize);
    EXPECT_EQ(getLE32(answer.data() + 8), uint32_t(NsBanned));
  }
  std::vector<std::string> bans;
  server->getBannedAddresses(bans);
  EXPECT_EQ(bans, std::vector<std::string>{"127.0.0.1:1"});
}

// Requests that are never confirmed hold no slot: a full table of them (a
// forged flood) refuses no real client, and one address keeps four at most,
// each a short while.
TEST_F(NetServerTest, UnconfirmedRequestsHoldNoSlot) {
  server->setMaxConnections(1);
  server->setUnconfirmedLimits(400, 4);
  openServer();
  std::vector<std::unique_ptr<DatagramSocket>> flood;
  for (int i = 0; i < 10; ++i) {
    flood.push_back(rawSocket());
    auto answer = rawExchange(*flood.back(), connectRequest(4098, 1450));
    ASSERT_EQ(answer.size(), c_acceptSize) << i;
  }
  EXPECT_EQ(server->getConnectionCount(), 0u);
  EXPECT_EQ(server->unconfirmedCount(), 4u);
  NetClient* real = newClient();
  ASSERT_EQ(connect(real), NsOk);
  uint32_t id = 99;
  EXPECT_EQ(nextStatus(id), NsNewConnection);
  EXPECT_EQ(id, real->serverConnectionId());
  EXPECT_EQ(server->getConnectionCount(), 1u);

  // A confirm that names another id than the one offered, or comes from
  // another port, gets nothing; the forgotten ones go after their time.
  std::vector<uint8_t> confirm(c_confirmSize, 0);
  confirm[0] = DgConfirm;
  confirm[6] = 7;
  flood.back()->send(confirm.data(), int(confirm.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  auto poke = rawSocket();
  std::vector<uint8_t> query(7, 0);
  query[0] = DgInfoQuery;
  rawExchange(*poke, query);
  EXPECT_TRUE(waitUntil([&] { return server->unconfirmedCount() == 0u; })) << server->unconfirmedCount();
  EXPECT_EQ(server->getConnectionCount(), 1u);
}

// A server that ends its session for the next level tells the peers it still
// has why: one whose confirm came after the game's last pass, and one that
// has the accept but has not confirmed, each take themselves for connected.
TEST_F(NetServerTest, ClosingTellsThePeersStillThereAndThoseOfferedAnIdItsReason) {
  openServer();
  NetClient* late = newClient();
  ASSERT_EQ(connect(late), NsOk);
  auto offered = rawSocket();
  ASSERT_EQ(rawExchange(*offered, connectRequest(4098, 1450)).size(), c_acceptSize);
  constexpr int32_t c_restart = 25;
  server->setCloseReason(c_restart);
  server->close();

  std::vector<int32_t> statuses;
  uint8_t buffer[c_maxPayload];
  uint32_t length = 0;
  waitUntil([&] {
    const int32_t status = late->receive(buffer, sizeof buffer, length);
    if (status != NsNothingToReceive) statuses.push_back(status);
    return status == NsDisconnected;
  });
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), c_restart), statuses.end());
  ASSERT_TRUE(test::waitReadable(*offered, 2.0f));
  std::vector<uint8_t> told(c_maxDatagram);
  told.resize(size_t(offered->receiveFrom(told.data(), int(told.size()))));
  ASSERT_EQ(told.size(), c_disconnectSize);
  EXPECT_EQ(datagramType(told.data()), DgDisconnect);
  EXPECT_EQ(int32_t(getLE32(told.data() + 8)), c_restart);
}

// Confirmed connections the game made no player on: one address holds a few,
// then it is refused as full until one of them joins or goes.
TEST_F(NetServerTest, ConnectionsWithoutAPlayerAreFewPerAddress) {
  server->setMaxConnections(8);
  server->setWithoutPlayerLimit(2);
  openServer();
  std::vector<std::unique_ptr<DatagramSocket>> peers;
  auto handshake = [&]() -> int32_t {
    peers.push_back(rawSocket());
    auto answer = rawExchange(*peers.back(), connectRequest(4098, 1450));
    if (answer.size() == c_refuseSize) return int32_t(getLE32(answer.data() + 8));
    if (answer.size() != c_acceptSize) return -1;
    std::vector<uint8_t> confirm(c_confirmSize, 0);
    confirm[0] = DgConfirm;
    confirm[6] = answer[8];
    peers.back()->send(confirm.data(), int(confirm.size()));
    uint32_t id = 99;
    return nextStatus(id) == NsNewConnection ? NsOk : -2;
  };
  EXPECT_EQ(handshake(), NsOk);
  EXPECT_EQ(handshake(), NsOk);
  EXPECT_EQ(handshake(), NsServerFull);
  server->markJoined(0);
  EXPECT_EQ(handshake(), NsOk);
  EXPECT_EQ(server->getConnectionCount(), 3u);
}

// Wrong passwords from one address lock it out: then even the right password
// from it is refused until the lock-out ends.
TEST_F(NetServerTest, WrongPasswordsLockTheAddressOut) {
  ASSERT_TRUE(server->setPassword("secret"));
  server->setPasswordLockout(3, 1);
  openServer();
  auto raw = rawSocket();
  for (int i = 0; i < 3; ++i) {
    auto answer = rawExchange(*raw, connectRequest(4098, 1450, "wrong"));
    ASSERT_EQ(answer.size(), c_refuseSize);
    EXPECT_EQ(getLE32(answer.data() + 8), uint32_t(NsWrongPassword));
  }
  EXPECT_EQ(connect(newClient(), "secret"), NsWrongPassword);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(connect(newClient(), "secret"), NsOk);
}

TEST_F(NetServerTest, ReservedSlotsTakeTheReservedPasswordAndComeBack) {
  ASSERT_TRUE(server->setReservedPassword("vip", 1));
  openServer();
  EXPECT_EQ(connect(newClient()), NsOk);
  EXPECT_EQ(connect(newClient()), NsReservedOnly) << "the last slot is kept for the reserved password";
  NetClient* vip = newClient();
  ASSERT_EQ(connect(vip, "vip"), NsOk);
  EXPECT_EQ(connect(newClient(), "vip"), NsServerFull);
  ASSERT_EQ(server->disconnect(vip->serverConnectionId(), NsDisconnected), NsOk);
  EXPECT_EQ(connect(newClient(), "vip"), NsOk) << "the slot was given back";
}

TEST_F(NetServerTest, SilentClientTimesOut) {
  server->setTimeout(500);
  openServer();
  auto raw = rawSocket();
  auto accept = rawExchange(*raw, connectRequest(4098, 1450));
  ASSERT_EQ(accept.size(), c_acceptSize);
  std::vector<uint8_t> confirm(c_confirmSize, 0);
  confirm[0] = DgConfirm;
  confirm[6] = accept[8];
  raw->send(confirm.data(), int(confirm.size()));
  uint32_t id = 99;
  ASSERT_EQ(nextStatus(id), NsNewConnection);
  auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  // Any datagram wakes the receive thread for its maintenance pass.
  auto poke = rawSocket();
  std::vector<uint8_t> query(7, 0);
  query[0] = DgInfoQuery;
  rawExchange(*poke, query);
  EXPECT_EQ(nextStatus(id), NsTimedOut);
  EXPECT_EQ(id, 0u);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(NetServerTest, ConnectToSilentPortGivesUpAfterThreeRequests) {
  auto silent = system.createBound("127.0.0.1:0", false);
  ASSERT_TRUE(silent);
  port = test::localPort(*silent);
  NetClient* client = newClient(false);
  auto start = Clock::now();
  EXPECT_EQ(client->connect("127.0.0.1", port, true, "", 900, ""), NsAttemptsExhausted);
  auto elapsed = Clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(850));
  EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
  int requests = 0;
  uint8_t buffer[c_maxDatagram];
  while (int n = silent->receiveFrom(buffer, sizeof buffer)) {
    EXPECT_EQ(n, int(c_connectRequestSize));
    ++requests;
  }
  EXPECT_EQ(requests, 3);
}

TEST_F(NetServerTest, ClientIgnoresStrangers) {
  openServer();
  NetClient* client = newClient(false);
  ASSERT_EQ(connect(client), NsOk);
  uint32_t id = 99;
  ASSERT_EQ(nextStatus(id), NsNewConnection);
  std::string clientAddress;
  ASSERT_TRUE(server->getAddressString(id, clientAddress));

  auto stranger = system.createConnected(clientAddress, false);
  ASSERT_TRUE(stranger);
  std::vector<uint8_t> bye(c_disconnectSize, 0);
  bye[0] = DgDisconnect;
  putLE32(bye.data() + 8, NsDisconnected);
  stranger->send(bye.data(), int(bye.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(client->update(), NsNothingToReceive);
  uint8_t buffer[c_maxPayload];
  uint32_t length = 0;
  EXPECT_EQ(client->receive(buffer, sizeof buffer, length), NsNothingToReceive);
  EXPECT_TRUE(client->isConnected());

  // Still aimed at the server both ways.
  const char hello[] = "hello";
  ASSERT_EQ(client->send(hello, 5, 0), NsOk);
  ASSERT_EQ(client->flush(), NsOk);
  int32_t status = NsNothingToReceive;
  ASSERT_TRUE(waitUntil([&] { return (status = server->receive(id, buffer, sizeof buffer, length)) != NsNothingToReceive; }));
  EXPECT_EQ(status, NsOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), length), "hello");
  ASSERT_EQ(server->send(id, "back", 4, 0), NsOk);
  server->flush(id);
  ASSERT_TRUE(waitUntil([&] {
    client->update();
    return (status = client->receive(buffer, sizeof buffer, length)) != NsNothingToReceive;
  }));
  EXPECT_EQ(status, NsOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), length), "back");
}

TEST_F(NetServerTest, InfoQueriesAreAnsweredAndLimitedPerSource) {
  openServer();
  auto raw = rawSocket();
  std::vector<uint8_t> query(7, 0);
  query[0] = DgInfoQuery;
  for (int i = 0; i < 15; ++i) raw->send(query.data(), int(query.size()));
  int replies = 0;
  uint8_t buffer[c_maxDatagram];
  while (test::waitReadable(*raw, 0.5f)) {
    int n = raw->receiveFrom(buffer, sizeof buffer);
    EXPECT_EQ(n, int(c_infoReplySize));
    EXPECT_EQ(buffer[0], DgInfoReply);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer + 8), "Kestal test");
    ++replies;
  }
  EXPECT_EQ(replies, 10);
}

// All sources together get a bounded number of replies a second, and a source
// asking for the first time in its second draws on a reserve the others leave.
TEST_F(NetServerTest, InfoRepliesOfAllSourcesAreLimitedWithRoomForANewOne) {
  server->setAllInfoReplyLimit(10);
  openServer();
  auto raw = rawSocket();
  std::vector<uint8_t> query(7, 0);
  query[0] = DgInfoQuery;
  for (int i = 0; i < 15; ++i) raw->send(query.data(), int(query.size()));
  uint8_t buffer[c_maxDatagram];
  int replies = 0;
  while (test::waitReadable(*raw, 0.3f)) replies += raw->receiveFrom(buffer, sizeof buffer) == int(c_infoReplySize);
  EXPECT_EQ(replies, 8) << "two of ten are kept for new sources";

  const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(other, 0);
  sockaddr_in local{}, to{};
  local.sin_family = to.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(0x7f000002);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  ::sendto(other, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  pollfd readable{other, POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 500), 1) << "a new source is answered";
  EXPECT_EQ(::recv(other, buffer, sizeof buffer, 0), ssize_t(c_infoReplySize));
  ::close(other);
}

TEST_F(NetServerTest, AnOversizedDatagramIsDroppedAndTheReadPassGoesOn) {
  openServer(false);
  auto raw = rawSocket();
  std::vector<uint8_t> big(c_maxDatagram + 100, 0);
  big[0] = DgInfoQuery;
  std::vector<uint8_t> query(7, 0);
  query[0] = DgInfoQuery;
  raw->send(big.data(), int(big.size()));
  raw->send(query.data(), int(query.size()));
  // Both wait at the server before its one pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  uint32_t id = 0;
  server->update(id);
  uint8_t buffer[c_maxDatagram];
  ASSERT_TRUE(test::waitReadable(*raw, 0.5f)) << "the query behind it is answered in the same pass";
  EXPECT_EQ(raw->receiveFrom(buffer, sizeof buffer), int(c_infoReplySize));
  EXPECT_FALSE(test::waitReadable(*raw, 0.1f)) << "the oversized one is not answered";
  EXPECT_EQ(takeDebugOutput(), "WSAEMSGSIZE\n");
}

TEST_F(NetServerTest, NetcatInfoQueryShowsTheReply) {
  if (!test::haveProgram("nc") || !test::haveProgram("xxd")) GTEST_SKIP() << "netcat or xxd is not installed";
  openServer();
  test::ChildProcess nc;
  ASSERT_TRUE(nc.start({"nc", "-u", "-w1", "127.0.0.1", std::to_string(port)}));
  ASSERT_TRUE(nc.writeAndClose(std::string("\x03\0\0\0\0\0\0", 7)));
  std::string reply = nc.readOutput(5.0);
  nc.finish(5.0);
  test::ChildProcess xxd;
  ASSERT_TRUE(xxd.start({"xxd", "-p", "-c", "136"}));
  ASSERT_TRUE(xxd.writeAndClose(reply));
  std::string hex = xxd.readOutput(5.0);
  xxd.finish(5.0);
  ASSERT_EQ(hex.size(), 136u * 2 + 1);
  EXPECT_EQ(hex.substr(0, 2), "01");
  EXPECT_EQ(hex.substr(12, 2), "01");
  EXPECT_EQ(hex.substr(16, 22), "4b657374616c2074657374");  // "Kestal test"
}

}  // namespace
}  // namespace orka::tes2::net
