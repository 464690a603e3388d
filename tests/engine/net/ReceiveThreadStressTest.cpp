// The receive threads hand datagrams to the game thread through the
// connections' queues. These run both sides flat out, change the server's
// settings and end sessions while the other side still works, many times
// over; scripts/tsan.sh runs them under ThreadSanitizer, which reports any
// access the two threads share unguarded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"

namespace orka::tes2::net {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// "<sender>:<number>", the payload every side sends here.
std::string payload(int sender, int number) { return std::to_string(sender) + ":" + std::to_string(number); }

bool parsePayload(const uint8_t* bytes, uint32_t length, int& sender, int& number) {
  const std::string text(reinterpret_cast<const char*>(bytes), length);
  char rest = 0;
  return std::sscanf(text.c_str(), "%d:%d%c", &sender, &number, &rest) == 2;
}

class ReceiveThreadStress : public test::NetTest {
 protected:
  void SetUp() override {
    test::NetTest::SetUp();
    previousFactory = io::g_socketFactory;
    io::g_socketFactory = &system;
  }
  void TearDown() override {
    io::g_socketFactory = previousFactory;
    test::NetTest::TearDown();
  }
  uint16_t open(NetServer& server) {
    server.setMaxConnections(8);
    server.setVersionKey(7);
    if (server.open("127.0.0.1", 0, true) != NsOk) return 0;
    return server.boundPort();
  }
  static NetClient* connectedClient(uint16_t port, const char* password = "") {
    auto* client = new NetClient();
    client->setVersionKey(7);
    if (client->init(true) != NsOk ||
        client->connect("127.0.0.1", port, true, password, 3000, "") != NsOk) {
      client->shutdown();
      client->release();
      return nullptr;
    }
    return client;
  }
  static void end(NetClient* client) {
    client->shutdown();
    client->release();
  }

  io::SocketFactory* previousFactory = nullptr;
};

// Clients send numbered payloads as fast as they can; the game thread reads
// them, echoes each, and meanwhile changes the settings the receive thread
// admits by, while another thread keeps knocking with new clients.
TEST_F(ReceiveThreadStress, ServerReceiveThreadToGameThread) {
  NetServer server;
  const uint16_t port = open(server);
  ASSERT_NE(port, 0);
  constexpr int c_clients = 3;
  std::vector<NetClient*> clients;
  for (int i = 0; i < c_clients; ++i) {
    clients.push_back(connectedClient(port));
    ASSERT_NE(clients.back(), nullptr) << i;
  }

  std::atomic<bool> done{false};
  std::atomic<int> knocks{0};
  std::thread knocker([&] {
    while (!done) {
      // Refused or admitted, as the password of the moment says.
      if (NetClient* stranger = connectedClient(port, "secret")) end(stranger);
      ++knocks;
    }
  });
  std::vector<std::thread> senders;
  std::atomic<int> echoes{0};
  for (int i = 0; i < c_clients; ++i) {
    senders.emplace_back([&, i] {
      NetClient* client = clients[size_t(i)];
      uint8_t buffer[c_maxPayload];
      uint32_t length = 0;
      for (int n = 0; !done; ++n) {
        const std::string text = payload(i, n);
        client->send(text.data(), uint32_t(text.size()), 0);
        client->flush();
        for (int32_t s; (s = client->receive(buffer, sizeof buffer, length)) != NsNothingToReceive;) {
          int sender = -1, number = -1;
          if (s == NsOk && parsePayload(buffer, length, sender, number) && sender == i) ++echoes;
        }
        uint32_t rtt = 0;
        client->getRoundTripTime(rtt);
        (void)client->getTime();
        std::this_thread::sleep_for(1ms);
      }
    });
  }

  int received = 0, malformed = 0;
  uint8_t buffer[c_maxPayload];
  const auto stopAt = Clock::now() + 3s;
  for (int round = 0; Clock::now() < stopAt; ++round) {
    uint32_t id = 0, length = 0;
    for (int32_t s; (s = server.receive(id, buffer, sizeof buffer, length)) != NsNothingToReceive;) {
      if (s != NsOk) continue;
      int sender = -1, number = -1;
      if (!parsePayload(buffer, length, sender, number)) {
        ++malformed;
        continue;
      }
      ++received;
      server.send(id, buffer, length, 0);
    }
    server.flushAll();
    for (uint32_t c = 0; c < 8; ++c) {
      for (uint8_t note; server.popDeliveryNotification(c, note);) {
      }
      ConnectionStatistics statistics;
      server.getStatistics(c, statistics);
    }
    // What an admin or a vote changes on a running server.
    server.setPassword(round % 2 ? "secret" : "");
    server.setMaxConnections(round % 3 ? 8 : 5);
    server.setTimeout(round % 2 ? 30000 : 20000);
    server.setReservedPassword(round % 4 ? "" : "vip", round % 4 ? 0 : 1);
    server.setKeySlots("", round % 5 ? 0 : 1);
    server.setPacketLoss(0.0f);
    server.setName(round % 2 ? "stress a" : "stress b");
    (void)server.getConnectionCount();
    std::this_thread::sleep_for(1ms);
  }
  done = true;
  knocker.join();
  for (std::thread& sender : senders) sender.join();
  for (NetClient* client : clients) end(client);
  server.close();

  EXPECT_GT(received, 100);
  EXPECT_EQ(malformed, 0);
  EXPECT_GT(echoes.load(), 0);
  EXPECT_GT(knocks.load(), 0);
}

// The server floods a client while the client's game thread reads, takes its
// clock (which the receive thread corrects once synchronised) and statistics.
TEST_F(ReceiveThreadStress, ClientReceiveThreadToGameThread) {
  NetServer server;
  const uint16_t port = open(server);
  ASSERT_NE(port, 0);
  NetClient* client = connectedClient(port);
  ASSERT_NE(client, nullptr);
  std::atomic<bool> done{false};
  std::thread serverGame([&] {
    uint8_t buffer[c_maxPayload];
    for (int n = 0; !done; ++n) {
      uint32_t id = 0, length = 0;
      while (server.receive(id, buffer, sizeof buffer, length) != NsNothingToReceive) {
      }
      const std::string text = payload(99, n);
      server.send(0, text.data(), uint32_t(text.size()), 0);
      server.flushAll();
      std::this_thread::sleep_for(1ms);
    }
  });

  int received = 0, malformed = 0;
  uint8_t buffer[c_maxPayload];
  // Long enough for the clock to synchronise (a ping every 200 ms, 32 samples).
  const auto stopAt = Clock::now() + 9s;
  while (Clock::now() < stopAt) {
    uint32_t length = 0;
    for (int32_t s; (s = client->receive(buffer, sizeof buffer, length)) != NsNothingToReceive;) {
      if (s != NsOk) continue;
      int sender = -1, number = -1;
      parsePayload(buffer, length, sender, number) && sender == 99 ? ++received : ++malformed;
    }
    for (uint8_t note; client->popDeliveryNotification(note);) {
    }
    client->send("ack", 3, 0);
    client->flush();
    (void)client->getTime();
    (void)client->isConnected();
    client->setPacketLoss(0.0f);
    ConnectionStatistics statistics;
    client->getStatistics(statistics);
    std::this_thread::sleep_for(1ms);
  }
  done = true;
  serverGame.join();
  end(client);
  server.close();
  EXPECT_GT(received, 100);
  EXPECT_EQ(malformed, 0);
}

// The releasing side races the working one: a client shuts down while the
// server sends to it, and the server closes while a client floods it.
TEST_F(ReceiveThreadStress, SessionsEndWhileTheOtherSideStillSends) {
  for (int round = 0; round < 25; ++round) {
    NetServer server;
    const uint16_t port = open(server);
    ASSERT_NE(port, 0) << round;
    NetClient* leaving = connectedClient(port);
    NetClient* staying = connectedClient(port);
    ASSERT_TRUE(leaving && staying) << round;
    std::atomic<bool> done{false};
    std::thread clientGame([&] {
      for (int n = 0; !done; ++n) {
        const std::string text = payload(1, n);
        staying->send(text.data(), uint32_t(text.size()), 0);
        staying->flush();
        uint8_t buffer[c_maxPayload];
        uint32_t length = 0;
        while (staying->receive(buffer, sizeof buffer, length) != NsNothingToReceive) {
        }
      }
    });
    auto serverSends = [&](std::chrono::milliseconds span) {
      uint8_t buffer[c_maxPayload];
      for (const auto until = Clock::now() + span; Clock::now() < until;) {
        for (uint32_t id = 0; id < 2; ++id) server.send(id, "flood", 5, 0);
        server.flushAll();
        uint32_t id = 0, length = 0;
        while (server.receive(id, buffer, sizeof buffer, length) != NsNothingToReceive) {
        }
      }
    };
    serverSends(std::chrono::milliseconds(5 + round % 7));
    end(leaving);
    serverSends(std::chrono::milliseconds(round % 5));
    server.close();
    done = true;
    clientGame.join();
    end(staying);
  }
}

}  // namespace
}  // namespace orka::tes2::net
