#pragma once
// The server end of the datagram protocol: one bound UDP socket, one
// NetConnection per admitted client, admission (password, reserved and key
// slots, version, bans, capacity), pings, time-outs and a receive thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/RefCounted.h"
#include "engine/net/NetClock.h"
#include "engine/net/AddressLockout.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetStatus.h"
#include "engine/net/RepeatedLog.h"
#include "platform/sys/PriorityThread.h"

namespace orka::tes2::net {

class BitStream;
class DatagramSocket;
class SocketSystem;

constexpr InterfaceId IID_INetServer = 0x2b9243ff;
constexpr ClassId CLSID_NetServerStandard = 0x68ec88fe;

class INetServer : public IBase {
 public:
  virtual int32_t open(const std::string& address, int32_t port, bool threaded) = 0;
  virtual void close() = 0;
  virtual int32_t sendStream(uint32_t id, const BitStream& stream, int32_t unused) = 0;
  virtual int32_t send(uint32_t id, const void* bytes, uint32_t length, int32_t unused) = 0;
  virtual int32_t flush(uint32_t id) = 0;
  // Whether the connection's send buffer takes another packet now; false for an unknown id.
  virtual bool canSend(uint32_t id) = 0;
  virtual int32_t flushAll() = 0;
  // The next record of any connection; payloads longer than `capacity` give 16.
  virtual int32_t receive(uint32_t& id, void* buffer, uint32_t capacity, uint32_t& length) = 0;
  virtual int32_t update(uint32_t& id) = 0;
  virtual void setTimeout(uint32_t ms) = 0;
  virtual uint32_t getTimeout() const = 0;
  virtual void setVersionKey(uint32_t key) = 0;
  virtual uint32_t getVersionKey() const = 0;
  virtual bool setPassword(const std::string& password) = 0;
  virtual bool setKeySlots(const std::string& key, int32_t count) = 0;
  virtual bool setReservedPassword(const std::string& password, int32_t count) = 0;
  virtual std::string getPassword() const = 0;
  virtual void setMaxConnections(uint32_t count) = 0;
  virtual uint32_t getMaxConnections() const = 0;
  virtual bool addBannedAddress(const std::string& address) = 0;
  virtual bool removeBannedAddress(const std::string& address) = 0;
  virtual void clearBannedAddresses() = 0;
  virtual bool getBannedAddresses(std::vector<std::string>& out) const = 0;
  virtual void setBanTag(float tag) = 0;
  virtual float getBanTag() const = 0;
  virtual bool popDeliveryNotification(uint32_t id, uint8_t& out) = 0;
  virtual int32_t disconnect(uint32_t id, int32_t reason) = 0;
  virtual uint32_t getConnectionCount() const = 0;
  virtual uint32_t getTime() const = 0;
  virtual uint32_t getPacketSizeLimit() const = 0;
  virtual float getPacketLoss() const = 0;
  virtual void setPacketLoss(float loss) = 0;
  virtual void setStatisticsEnabled(uint32_t id, bool on) = 0;
  virtual bool getStatisticsEnabled(uint32_t id) const = 0;
  virtual bool getStatistics(uint32_t id, ConnectionStatistics& out) = 0;
  virtual bool getRoundTripTime(uint32_t id, uint32_t& ms) = 0;
  virtual bool getAddressString(uint32_t id, std::string& out) = 0;
  virtual uint32_t getAddress(int32_t id) = 0;
  virtual std::string getHostAddressString() const = 0;
  // The game made a player on the connection: it no longer counts as one
  // that holds a slot without playing.
  virtual void markJoined(uint32_t id) = 0;
  // What close() tells the peers still there, those offered an id too: a
  // server that ends its session for the next level has them wait for it.
  virtual void setCloseReason(int32_t reason) = 0;
};

class NetServer : public RefCounted<INetServer> {
 public:
  NetServer();
  ~NetServer() override;
  IBase* queryInterface(InterfaceId iid) override;

  int32_t open(const std::string& address, int32_t port, bool threaded) override;
  void close() override;
  int32_t sendStream(uint32_t id, const BitStream& stream, int32_t unused) override;
  int32_t send(uint32_t id, const void* bytes, uint32_t length, int32_t unused) override;
  int32_t flush(uint32_t id) override;
  bool canSend(uint32_t id) override;
  int32_t flushAll() override;
  int32_t receive(uint32_t& id, void* buffer, uint32_t capacity, uint32_t& length) override;
  int32_t update(uint32_t& id) override;
  // The settings the receive thread admits and times out by change under the
  // connections' mutex: an admin or a vote changes them on a running server.
  void setTimeout(uint32_t ms) override;
  uint32_t getTimeout() const override { return m_timeoutMs; }
  void setVersionKey(uint32_t key) override;
  uint32_t getVersionKey() const override { return m_versionKey; }
  bool setPassword(const std::string& password) override;
  bool setKeySlots(const std::string& key, int32_t count) override;
  bool setReservedPassword(const std::string& password, int32_t count) override;
  std::string getPassword() const override { return m_password; }
  void setMaxConnections(uint32_t count) override;
  uint32_t getMaxConnections() const override { return m_maxConnections; }
  bool addBannedAddress(const std::string& address) override;
  bool removeBannedAddress(const std::string& address) override;
  void clearBannedAddresses() override;
  bool getBannedAddresses(std::vector<std::string>& out) const override;
  void setBanTag(float tag) override { m_banTag = tag; }
  float getBanTag() const override { return m_banTag; }
  bool popDeliveryNotification(uint32_t id, uint8_t& out) override;
  int32_t disconnect(uint32_t id, int32_t reason) override;
  uint32_t getConnectionCount() const override;
  uint32_t getTime() const override { return m_clock.nowMs(); }
  uint32_t getPacketSizeLimit() const override { return 1472; }
  float getPacketLoss() const override;
  void setPacketLoss(float loss) override;
  void setStatisticsEnabled(uint32_t id, bool on) override;
  bool getStatisticsEnabled(uint32_t id) const override;
  bool getStatistics(uint32_t id, ConnectionStatistics& out) override;
  bool getRoundTripTime(uint32_t id, uint32_t& ms) override;
  bool getAddressString(uint32_t id, std::string& out) override;
  uint32_t getAddress(int32_t id) override;
  std::string getHostAddressString() const override;
  void markJoined(uint32_t id) override;
  void setCloseReason(int32_t reason) override;

  // An accepted connect request waits this long for its confirm. Until then
  // it holds no slot: a table of its own keeps it, so forged requests never
  // refuse a client that receives at its address.
  static constexpr uint32_t c_unconfirmedMs = 5000;
  // Unconfirmed requests one address may have at once (players behind one
  // router may join together); its next request takes the oldest one's place.
  static constexpr uint32_t c_maxUnconfirmedPerAddress = 8;
  // Unconfirmed requests of all addresses; a full table forgets the oldest.
  static constexpr size_t c_maxUnconfirmed = 1024;
  // Confirmed connections without a player (see markJoined) that one
  // address may hold; 0, a bare transport's default, counts none. The game
  // server sets it and drops a connection that makes no player soon.
  static constexpr uint32_t c_maxWithoutPlayerPerAddress = 4;
  void setWithoutPlayerLimit(uint32_t perAddress);
  // Unconfirmed requests waiting now.
  size_t unconfirmedCount() const;
  // Wrong passwords from one address before it is refused for a while.
  static constexpr int c_maxWrongPasswords = 10;
  static constexpr int c_passwordLockoutSeconds = 60;
  void setPasswordLockout(int maxFailures, int seconds) { m_passwordLockout.configure(maxFailures, seconds); }
  void setUnconfirmedLimits(uint32_t ms, uint32_t perAddress) {
    m_unconfirmedMs = ms;
    m_maxUnconfirmedPerAddress = perAddress;
  }

  // The name sent in info replies (at most 32 characters reach the wire).
  void setName(const std::string& name);
  // Info replies per second to one source address; 0 answers none.
  void setInfoReplyLimit(uint32_t perSecond);
  // Info replies per second to all sources together (forged ones among them),
  // a fifth of them kept for a source's first query of its second.
  static constexpr uint32_t c_allInfoRepliesPerSecond = 200;
  void setAllInfoReplyLimit(uint32_t perSecond);
  // The local port of the open socket (host order), 0 when closed.
  uint16_t boundPort() const;
  uint32_t datagramsReceived() const;
  // The ban tag each entry recorded when it was added, in list order.
  std::vector<float> getBanTags() const;

 private:
  NetConnection* find(uint32_t id) const;
  void threadLoop();
  void stopThread();
  void maintain();
  void readDatagrams();
  void handleDatagram(const uint8_t* d, uint32_t length, const AddressRecord& from, uint32_t now);
  void handleConnectRequest(const uint8_t* d, const AddressRecord& from, uint32_t now);
  void answerInfoQuery(const AddressRecord& from, uint32_t now);
  void sendTo(const AddressRecord& to, const uint8_t* d, uint32_t length);
  void sendAccept(const AddressRecord& to, uint32_t id);
  void refuse(const AddressRecord& to, int32_t reason);
  int32_t disconnectLocked(uint32_t id, int32_t reason);
  bool isBanned(const SocketAddress& address) const;
  // False (and the request refused) when the address is locked out or its password is wrong.
  bool passwordAdmits(const AddressRecord& from, bool correct, int32_t reason);
  struct Unconfirmed {
    AddressRecord from;
    uint32_t id = 0;
    uint32_t since = 0;
    bool reservedPassword = false;
    uint8_t key[4] = {};
  };
  // Forgets the address's oldest unconfirmed request when it has as many as it may.
  void limitUnconfirmed(const AddressRecord& from);
  Unconfirmed* findUnconfirmed(const SocketAddress& from);
  void forgetUnconfirmed(std::vector<Unconfirmed>::iterator it);
  // A free id, one not offered to another unconfirmed request when there is such.
  bool offerId(uint32_t& id) const;
  // NsOk when a slot is there for the request; `take` claims it (a reserved
  // or key slot) and tells whether it is a reserved one.
  int32_t slotFor(bool reservedPassword, const uint8_t* key, bool take, bool& reservedSlot);
  uint32_t withoutPlayer(const SocketAddress& from) const;
  void confirm(const SocketAddress& from, uint32_t id, uint32_t now);
  void sendDisconnect(const AddressRecord& to, int32_t reason);

  std::map<uint32_t, std::unique_ptr<NetConnection>> m_connections;
  uint32_t m_receiveCursor = 0;
  std::vector<uint32_t> m_pendingRemoval;
  std::deque<uint32_t> m_freeIds;
  uint32_t m_maxConnections = 64;
  std::unique_ptr<uint8_t[]> m_receiveBuffer;
  std::unique_ptr<uint8_t[]> m_secondBuffer;
  int32_t m_port = 14567;
  SocketSystem* m_system = nullptr;
  std::unique_ptr<DatagramSocket> m_socket;
  uint8_t m_controlByte = 0;
  bool m_isOpen = false;
  std::atomic<bool> m_stopRequested{false};
  std::string m_name;
  uint32_t m_versionKey = 0;
  uint32_t m_timeoutMs = 30000;
  int32_t m_closeReason = NsDisconnected;
  std::string m_password;
  std::string m_slotKey;
  int32_t m_keySlots = 0;
  int32_t m_keySlotsTimeLeft = 0;
  std::string m_reservedPassword;
  int32_t m_reservedSlots = 0;
  int32_t m_reservedSlotsFree = 0;
  NetClock m_clock;
  bool m_threaded = false;
  struct Ban {
    SocketAddress address;
    float tag;
  };
  std::vector<Ban> m_bans;
  float m_banTag = 0;
  uint32_t m_datagramsReceived = 0;
  mutable platform::Mutex m_connectionsMutex;
  platform::Mutex m_runMutex;
  platform::PriorityThread m_thread;
  bool m_maintained = false;
  uint32_t m_lastUpdateTime = 0;
  std::string m_boundAddress;
  struct InfoWindow {
    uint32_t start;
    uint32_t count;
  };
  std::unordered_map<uint32_t, InfoWindow> m_infoReplies;
  uint32_t m_infoReplyLimit = 10;
  InfoWindow m_allInfoReplies{0, 0};
  uint32_t m_allInfoReplyLimit = c_allInfoRepliesPerSecond;
  AddressLockout m_passwordLockout{c_maxWrongPasswords, c_passwordLockoutSeconds};
  uint32_t m_unconfirmedMs = c_unconfirmedMs;
  uint32_t m_maxUnconfirmedPerAddress = c_maxUnconfirmedPerAddress;
  // When each address's unconfirmed requests were last logged, for a line a minute at most.
  std::unordered_map<uint32_t, uint32_t> m_unconfirmedLogged;
  std::vector<Unconfirmed> m_unconfirmed;
  // How many unconfirmed requests were offered each id, so an offer is found without a scan.
  uint16_t m_offered[256] = {};
  // Lines about the peers' datagrams, a few per address.
  AddressLogLimit m_peerLines;
  uint32_t m_maxWithoutPlayerPerAddress = 0;
  // Refused joins by reason (a handful): a forged sender can ask again and again.
  std::map<int32_t, RepeatedLog> m_refusedJoinLogs;
};

}  // namespace orka::tes2::net
