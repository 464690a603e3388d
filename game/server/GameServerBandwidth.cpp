// Line types and the division of the bandwidth between the connections.
#include "engine/net/Connection.h"
#include "engine/net/ConnectionRate.h"
#include "game/events/SessionEvents.h"
#include "game/server/GameServer.h"

namespace orka::ks {

using namespace tes2;

namespace {
constexpr int32_t c_minPacketBytes = 260;
constexpr int32_t c_minRate = 10;
}  // namespace

bool GameServer::setConnectionType(int32_t connectionId, int32_t type) {
  ConnectionRecord* record = getClientRecord(connectionId);
  if (type < 0 || type >= net::CTNumTypes || !record || !record->connection) return false;
  type = std::min(type, m_maxAllowedConnectionType);
  net::Connection& connection = *record->connection;
  connection.setConnectionType(type);
  connection.packetsPerSecond = connection.rate().serverPacketsPerSecond;
  connection.maxPacketSize = connection.rate().serverPacketBytes;
  divideBandwidth();
  return true;
}

void GameServer::setMaxAllowedConnectionType(int32_t type) {
  if (type < 0 || type >= net::CTNumTypes) return;
  m_maxAllowedConnectionType = type;
  for (auto& [id, record] : m_connections) {
    if (record.connection && record.connection->connectionType() > type) setConnectionType(id, type);
  }
  // Also when nobody was lowered: the budget holds under the new maximum too.
  divideBandwidth();
}

void GameServer::divideBandwidth() {
  if (m_bandwidthChokeLimit <= 0 || m_connections.empty()) return;
  int64_t demand = 0;
  for (auto& [id, record] : m_connections) {
    if (record.connection)
      demand += int64_t(record.connection->packetsPerSecond) * int64_t(record.connection->maxPacketSize);
  }
  if (demand <= m_bandwidthChokeLimit) return;
  const int64_t share = m_bandwidthChokeLimit / static_cast<int64_t>(m_connections.size());
  for (auto& [id, record] : m_connections) {
    if (!record.connection) continue;
    net::Connection& connection = *record.connection;
    const int32_t rate = connection.packetsPerSecond;
    if (rate <= 0 || int64_t(rate) * connection.maxPacketSize <= share) continue;
    if (share / rate > c_minPacketBytes) {
      connection.maxPacketSize = static_cast<int32_t>(share / rate);
    } else if (rate > c_minRate) {
      connection.packetsPerSecond = rate >= 15 ? rate - 5 : c_minRate;
      sendToConnection(id, GEUpdateRate(static_cast<uint8_t>(connection.packetsPerSecond)));
    }
  }
}

}  // namespace orka::ks
