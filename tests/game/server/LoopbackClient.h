#pragma once
// A raw client of a game server over 127.0.0.1: a NetClient and a client-side
// Connection whose game events are kept by type, in arrival order.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Connection.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/MessageManager.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetStatus.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionManager.h"
#include "game/server/GameServer.h"

namespace orka::ks::test {

class LoopbackClient {
 public:
  ~LoopbackClient() {
    for (tes2::net::GameEvent* event : events) event->destroy();
    if (client) {
      client->shutdown();
      client->release();
    }
  }

  // Starts the connect handshake with the game's version key unless another
  // is given; the server's pump admits it.
  bool start(uint16_t port, uint32_t versionKey = GameServer::c_networkVersionKey) {
    m_port = port;
    client = new tes2::net::NetClient();
    client->setVersionKey(versionKey);
    return client->init(false) == tes2::net::NsOk;
  }
  // One step of the handshake; true once connected.
  bool connectStep() {
    if (connected) return true;
    const int32_t result = client->connect("127.0.0.1", m_port, false, "", 3000, "");
    connected = result == tes2::net::NsOk;
    return connected;
  }

  tes2::net::GameEventManager* stream() {
    return static_cast<tes2::net::GameEventManager*>(connection.manager(1));
  }
  bool send(const tes2::net::GameEvent& event) { return stream()->sendEvent(event); }

  // Reads what arrived and answers with one packet, so the server learns
  // what was delivered.
  void pump() {
    if (!connected) return;
    while (client->update() != tes2::net::NsNothingToReceive) {
    }
    uint32_t length = 0;
    for (int32_t s; (s = client->receive(m_payload, sizeof m_payload, length)) != tes2::net::NsNothingToReceive;) {
      if (s != tes2::net::NsOk) {
        status.push_back(s);
        continue;
      }
      receivedBytes += length;
      ++receivedPackets;
      if (!connection.readStream().loadForReading(m_payload, length) || !connection.readHeader() ||
          !connection.readSections()) {
        continue;
      }
      while (tes2::net::GameEvent* event = stream()->popReceivedEvent()) {
        types.push_back(event->getType());
        events.push_back(event);
      }
      while (tes2::net::MessageEvent* line = messages()->popReceivedMessage()) {
        chat.push_back({std::string(line->text, size_t(line->length)), line->flagA, line->flagB});
        line->destroy();
      }
    }
    for (uint8_t n; client->popDeliveryNotification(n);) connection.packetDelivered(n != 0);
    if (connection.transmit() && connection.writeStream().writePosition() > 0) {
      client->sendStream(connection.writeStream(), 0);
      client->flush();
    }
  }

  tes2::net::MessageManager* messages() {
    return static_cast<tes2::net::MessageManager*>(connection.manager(3));
  }
  // A payload of the client's own making, past its connection's streams.
  bool sendRaw(const tes2::net::BitStream& payload) {
    const bool sent = client->sendStream(payload, 0) == tes2::net::NsOk;
    client->flush();
    return sent;
  }
  // Queues one step of player input, numbered on from the last; pumps send
  // it (each action in three packets, as a game client does).
  void queueInput(const tes2::io::PlayerInputState& input) {
    auto* actions = dynamic_cast<tes2::net::PlayerActionManager*>(connection.manager(0));
    if (!actions) return;
    // The manager writes only once it has a player, which it never reads:
    // any address marks it (the server reads into its own player).
    actions->setPlayer(reinterpret_cast<tes2::KsPlayer*>(this), nullptr);
    tes2::net::PlayerAction action;
    action.fromInput(input);
    action.sequence = m_nextAction++;
    actions->queueAction(action);
  }
  bool disconnectedWith(int32_t reason) const {
    for (int32_t s : status)
      if (s == reason) return true;
    return false;
  }

  // The first received event of the type, or null.
  template <class T>
  T* first() {
    for (tes2::net::GameEvent* event : events) {
      if (event->getType() == T::c_type) return static_cast<T*>(event);
    }
    return nullptr;
  }

  tes2::net::NetClient* client = nullptr;
  tes2::net::Connection connection;
  bool connected = false;
  uint64_t receivedBytes = 0;  // payload bytes of the packets read
  uint32_t receivedPackets = 0;  // the server's packets read
  std::vector<uint32_t> types;
  std::vector<tes2::net::GameEvent*> events;
  // Statuses other than a packet (a disconnect carries its reason).
  std::vector<int32_t> status;
  struct ChatLine {
    std::string text;
    uint8_t flagA = 0, flagB = 0;
  };
  std::vector<ChatLine> chat;

 private:
  uint16_t m_port = 0;
  int32_t m_nextAction = 0;
  uint8_t m_payload[1500] = {};
};

}  // namespace orka::ks::test
