#pragma once
// Doubles around the game client: a network client that answers as told and
// records what it is asked, and front-end and HUD hosts that record.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/net/BitStream.h"
#include "engine/net/Connection.h"
#include "engine/net/GameEvent.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetStatus.h"
#include "game/root/GameHosts.h"

namespace orka::ks::test {

class FakeNetClient final : public tes2::RefCounted<tes2::net::INetClient> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::net::IID_INetClient ? this : nullptr;
  }
  int32_t init(bool) override { return tes2::net::NsOk; }
  int32_t connect(const std::string& address, int32_t port, bool, const std::string&, uint32_t timeoutMs,
                  const std::string& key) override {
    connectedTo = address + ":" + std::to_string(port);
    this->timeoutMs = timeoutMs;
    this->key = key;
    return connectCode;
  }
  void shutdown() override {}
  int32_t sendDisconnect(int32_t reason) override {
    if (disconnects) disconnects->push_back(reason);
    return tes2::net::NsOk;
  }
  int32_t sendStream(const tes2::net::BitStream&, int32_t) override { return tes2::net::NsOk; }
  int32_t send(const void*, uint32_t, int32_t) override { return tes2::net::NsOk; }
  int32_t flush() override { return tes2::net::NsOk; }
  bool canSend() override { return true; }
  bool popDeliveryNotification(uint8_t&) override { return false; }
  int32_t receiveStream(tes2::net::BitStream&) override { return tes2::net::NsNothingToReceive; }
  int32_t receive(void*, uint32_t, uint32_t&) override { return tes2::net::NsNothingToReceive; }
  int32_t update() override { return tes2::net::NsNothingToReceive; }
  void setTimeout(uint32_t) override {}
  uint32_t getTimeout() const override { return 0; }
  void setVersionKey(uint32_t) override {}
  uint32_t getVersionKey() const override { return 0; }
  uint32_t getTime() const override { return 1234; }
  uint32_t getPacketSizeLimit() const override { return 1472; }
  float getPacketLoss() const override { return loss; }
  void setPacketLoss(float value) override { loss = value; }
  void setStatisticsEnabled(bool) override {}
  bool getStatisticsEnabled() const override { return false; }
  bool isConnected() const override { return true; }
  bool getRoundTripTime(uint32_t&) override { return false; }
  bool getStatistics(tes2::net::ConnectionStatistics&) override { return false; }

  int32_t connectCode = tes2::net::NsOk;
  std::string connectedTo;
  uint32_t timeoutMs = 0;
  std::string key;
  float loss = 0.0f;
  // Outlives the client, which frees it on disconnect.
  std::vector<int32_t>* disconnects = nullptr;
};

class RecordingFrontEnd final : public IClientFrontEnd {
 public:
  void showDisconnectReason(int32_t reason) override { reasons.push_back(reason); }
  void showWaitingForServer() override { ++waiting; }
  void rejoinServer(const std::string& address) override { rejoined.push_back(address); }
  std::vector<int32_t> reasons;
  int32_t waiting = 0;
  std::vector<std::string> rejoined;
};

// The game events a connection queued, read back through a peer connection.
inline std::vector<tes2::net::GameEvent*> sentEvents(tes2::net::Connection& connection) {
  std::vector<tes2::net::GameEvent*> out;
  tes2::net::Connection peer;
  if (!connection.transmit()) return out;
  const tes2::net::BitStream& written = connection.writeStream();
  if (!peer.readStream().loadForReading(written.data(), (written.writePosition() + 7) / 8) || !peer.readHeader() ||
      !peer.readSections()) {
    return out;
  }
  auto* events = static_cast<tes2::net::GameEventManager*>(peer.manager(1));
  while (tes2::net::GameEvent* event = events->popReceivedEvent()) out.push_back(event);
  return out;
}

}  // namespace orka::ks::test
