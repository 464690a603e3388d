#pragma once
// Results, refusal reasons and receive statuses of the datagram transport:
// one number space, shared with the peer in refuse and disconnect datagrams.
#include <cstddef>
#include <cstdint>

namespace orka::tes2::net {

enum NetStatus : int32_t {
  NsOk = 0,
  NsNewConnection = 1,
  NsServerFull = 2,
  NsAttemptsExhausted = 4,
  NsUnknownConnection = 5,
  NsSendFailed = 6,
  NsOutOfMemory = 7,
  NsNothingToReceive = 8,
  NsNotOpen = 9,
  NsTimedOut = 10,
  NsIgnored = 11,
  NsDisconnected = 13,
  NsQueueFull = 14,
  NsWindowFull = 15,
  NsTooLarge = 16,
  NsWrongPassword = 17,
  NsConnectPending = 18,
  NsBanned = 22,
  NsClientOlder = 23,
  NsClientNewer = 24,
  NsReservedOnly = 30,
};

// Datagram types (low 4 bits of the control word).
enum DatagramType : uint8_t {
  DgInfoReply = 1,
  DgAccept = 2,
  DgInfoQuery = 3,
  DgRefuse = 4,
  DgPong = 5,
  DgConnectRequest = 6,
  DgConfirm = 7,
  DgDisconnect = 8,
  DgPing = 9,
  DgData = 15,
};

constexpr uint32_t c_maxDatagram = 1472;
constexpr uint32_t c_headerSize = 7;
constexpr uint32_t c_dataHeaderSize = 9;
constexpr uint32_t c_maxPayload = c_maxDatagram - c_dataHeaderSize;  // 1463
constexpr uint32_t c_protocolNumber = 4098;
constexpr uint32_t c_infoReplySize = 136;
constexpr uint32_t c_acceptSize = 13;
constexpr uint32_t c_refuseSize = 16;
constexpr uint32_t c_pongSize = 17;
constexpr uint32_t c_connectRequestSize = 84;
// The longest password a connect request carries (its 32-byte field keeps a zero).
constexpr size_t c_maxPasswordLength = 31;
constexpr uint32_t c_confirmSize = 8;
constexpr uint32_t c_disconnectSize = 12;
constexpr uint32_t c_pingSize = 13;
constexpr uint32_t c_pingInterval = 3000;

inline uint8_t datagramType(const uint8_t* d) { return d[0] & 0x0f; }
inline uint32_t datagramSequence(const uint8_t* d) { return (d[0] >> 4 | d[1] << 4) & 63; }
inline uint32_t datagramAck(const uint8_t* d) { return d[1] >> 2; }

}  // namespace orka::tes2::net
