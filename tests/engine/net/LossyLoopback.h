#pragma once
// A network server and client connected over 127.0.0.1, both losing a share
// of the datagrams they send: the stage of the tests that run game
// connections over the real transport.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetStatus.h"

namespace orka::tes2::test {

class LossyLoopback {
 public:
  using Reader = std::function<void(const uint8_t* bytes, uint32_t length)>;
  using Reporter = std::function<void(bool delivered)>;

  ~LossyLoopback() {
    if (client) {
      client->shutdown();
      client->release();
    }
    if (server) {
      server->close();
      server->release();
    }
  }

  // Opens both ends with version key 1450, connects the client and sets the
  // loss at both ends; false when the connection is not made.
  bool connect(float loss) {
    server = new net::NetServer();
    server->setVersionKey(1450);
    client = new net::NetClient();
    client->setVersionKey(1450);
    if (server->open("127.0.0.1", 0, false) != net::NsOk || client->init(false) != net::NsOk) return false;
    int32_t result = net::NsConnectPending;
    uint32_t ignored = 0;
    for (int step = 0; step < 3000 && result == net::NsConnectPending; ++step) {
      result = client->connect("127.0.0.1", server->boundPort(), false, "", 3000, "");
      server->update(ignored);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server->setPacketLoss(loss);
    client->setPacketLoss(loss);
    return result == net::NsOk;
  }

  // One round at both ends: arrived payloads go to the readers, delivery
  // notifications to the reporters; the server's side learns the
  // connection's id from its first event.
  void pump(const Reader& serverRead, const Reporter& serverReport, const Reader& clientRead,
            const Reporter& clientReport) {
    uint32_t id = 0, length = 0;
    server->update(id);
    for (int32_t s; (s = server->receive(id, m_payload, sizeof m_payload, length)) != net::NsNothingToReceive;) {
      if (s == net::NsNewConnection) {
        connected = true;
        connectionId = id;
      } else if (s == net::NsOk) {
        serverRead(m_payload, length);
      }
    }
    for (uint8_t n; server->popDeliveryNotification(connectionId, n);) serverReport(n != 0);
    while (client->update() != net::NsNothingToReceive) {
    }
    for (int32_t s; (s = client->receive(m_payload, sizeof m_payload, length)) != net::NsNothingToReceive;) {
      if (s == net::NsOk) clientRead(m_payload, length);
    }
    for (uint8_t n; client->popDeliveryNotification(n);) clientReport(n != 0);
  }

  net::NetServer* server = nullptr;
  net::NetClient* client = nullptr;
  uint32_t connectionId = 0;
  bool connected = false;

 private:
  uint8_t m_payload[net::c_maxPayload];
};

}  // namespace orka::tes2::test
