#include "engine/net/Connection.h"

#include <cmath>
#include <new>

#include "engine/core/Debug.h"
#include "engine/net/DataTransferManager.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/GhostManager.h"
#include "engine/net/MessageManager.h"
#include "engine/net/PlayerActionManager.h"
#include "platform/sys/Time.h"

namespace orka::tes2::net {

bool g_useAutoPingAdjust = true;

namespace {

constexpr double c_stepsPerSecond = 30.0;
constexpr float c_roundTripCeiling = 1.5f;
constexpr uint32_t c_averagesPerLatencyUpdate = 8;

const int64_t s_processStart = platform::queryCounter();

}  // namespace

double getSystemTime() {
  return double(platform::queryCounter() - s_processStart) / double(platform::counterFrequency());
}

Connection::Connection(bool defaultManagers) {
  if (!m_writeStream.data() || !m_readStream.data()) ORKA_LOG(DTError) << "failed to create bitstream";
  if (defaultManagers) {
    for (int i = 0; i < 5; ++i) {
      IStreamManager* manager = nullptr;
      if (i == 0)
        manager = new (std::nothrow) PlayerActionManager();
      else if (i == 1)
        manager = new (std::nothrow) GameEventManager();
      else if (i == 2)
        manager = new (std::nothrow) GhostManager();
      else if (i == 3)
        manager = new (std::nothrow) MessageManager();
      else
        manager = new (std::nothrow) DataTransferManager();
      if (!manager) {
        ORKA_LOG(DTError) << "Failed to create netmessagehandler";
        continue;
      }
      addStreamManager(manager);
      manager->release();  // the connection holds its own reference
    }
  }
  m_creationTime = getSystemTime();
  m_lastLatencyUpdate = m_creationTime;
  connectionRate(CTConnecting, m_rate);
}

Connection::~Connection() {
  for (IStreamManager* manager : m_managers) manager->release();
}

void Connection::addStreamManager(IStreamManager* manager) {
  if (!manager) return;
  if (static_cast<int32_t>(m_managers.size()) >= c_maxStreamManagers) {
    ORKA_LOG(DTError) << "Too many streamManagers";
    return;
  }
  manager->addRef();
  manager->setId(static_cast<int32_t>(m_managers.size()));
  m_managers.push_back(manager);
  m_statistics.push_back({});
}

IStreamManager* Connection::manager(int32_t id) const {
  return id >= 0 && id < managerCount() ? m_managers[id] : nullptr;
}

void Connection::setPlayer(KsPlayer* player) {
  m_player = player;
  if (auto* ghosts = dynamic_cast<GhostManager*>(manager(2))) ghosts->setPlayer(player);
}

GhostManager* Connection::ghostManager() const { return dynamic_cast<GhostManager*>(manager(2)); }

void Connection::setConnectionId(int32_t id) {
  m_connectionId = id;
  for (IStreamManager* manager : m_managers) manager->setConnection(id);
}

bool Connection::setConnectionType(int32_t type) {
  if (!connectionRate(type, m_rate)) return false;
  m_connectionType = type;
  return true;
}

bool Connection::transmit() {
  if (sendBlocked) return true;
  PacketRecord record;
  m_writeStream.reset();
  m_writeStream.setLimit(static_cast<uint32_t>(maxPacketSize));
  BitStreamMark header;
  m_writeStream.savePosition(header);
  const uint8_t noMask = 0;
  if (!m_writeStream.writeBits(&noMask, 6)) {
    ORKA_LOG(DTError) << "Failed to transmit data";
    m_writeStream.restorePosition(header);
    m_writeStream.clearError();
    return false;
  }
  for (int32_t id = 0; id < managerCount(); ++id) {
    IStreamManager* manager = m_managers[id];
    int32_t written = manager->writePacket(m_writeStream, record, id == 1 ? c_gameEventBudget : 0);
    if (written > 0) record.setStream(id);
    if (manager->getError() != 0) return false;
    uint32_t bytes = written > 0 ? static_cast<uint32_t>(written) : 0;
    m_statistics[id].lastPacketBytes = bytes;
    m_statistics[id].totalBytes += bytes;
  }
  const uint8_t mask = static_cast<uint8_t>(record.streamMask());
  m_writeStream.setPosition(header);
  m_writeStream.writeBits(&mask, 6);
  m_writeStream.resetWritePosition();
  if (m_writeStream.hasError()) {
    m_writeStream.clearError();
    return false;
  }
  if (mask == 0) {
    // Nothing to say: the stream is emptied so that the caller sends nothing.
    m_writeStream.reset();
    m_writeStream.setLimit(static_cast<uint32_t>(maxPacketSize));
    return true;
  }
  record.packetNumber = m_packetsSent;
  record.sendTime = getSystemTime();
  m_outstanding.push_back(record);
  ++m_packetsSent;
  return true;
}

bool Connection::readHeader() {
  uint8_t mask = 0;
  if (!m_readStream.readBits(&mask, 6)) {
    m_readStream.clearError();
    return false;
  }
  m_receivedHeader = uint32_t{mask} << PacketRecord::c_maskShift;
  ++m_packetsRead;
  return true;
}

bool Connection::readSections() {
  uint32_t mask = receivedMask();
  for (int32_t id = 0; id < managerCount(); ++id) {
    if (((mask >> id) & 1) && !m_managers[id]->readPacket(m_readStream)) return false;
  }
  // A set bit without a manager is a section nobody can read.
  return (mask >> managerCount()) == 0;
}

bool Connection::packetDelivered(const bool& delivered) {
  if (m_outstanding.empty()) return false;
  const PacketRecord& record = m_outstanding.front();
  for (int32_t id = 0; id < managerCount(); ++id)
    if (record.hasStream(id)) m_managers[id]->packetDelivered(record, delivered);
  if (delivered) {
    m_roundTrips[m_roundTripIndex++] = float(m_transportRoundTripMs) * 0.001f;
    if (m_roundTripIndex > 31) {
      double sum = 0;
      int count = 0;
      for (float sample : m_roundTrips) {
        if (sample < c_roundTripCeiling) {
          sum += sample;
          ++count;
        }
      }
      if (count > 0) m_smoothedRoundTrip = (m_smoothedRoundTrip + sum / count) / 2;
      if (!std::isfinite(m_smoothedRoundTrip)) {
        m_roundTripIndex = 31;  // the record stays queued; the next report retries
        return false;
      }
      m_roundTripIndex = 0;
      ++m_completedAverages;
      latencyStep();
      if (m_smoothedRoundTrip < 0) {
        m_outstanding.pop_front();
        return false;
      }
    }
  }
  m_outstanding.pop_front();
  return true;
}

void Connection::latencyStep() {
  if (m_player && m_latency) {
    m_bufferLengthSum += float(m_latency->actionBufferLength(m_player));
    ++m_bufferLengthSamples;
  }
  if (m_completedAverages < c_averagesPerLatencyUpdate) return;
  m_completedAverages = 0;
  if (!m_player || !m_latency || !g_useAutoPingAdjust || !m_latency->autoPingAdjust()) return;
  double now = getSystemTime();
  int32_t msPerPacket = m_packetsRead > 0 ? int32_t((now - m_lastLatencyUpdate) / m_packetsRead * 1000) : 0;
  float meanBuffer = m_bufferLengthSamples > 0 ? m_bufferLengthSum / float(m_bufferLengthSamples) : 0.0f;
  int32_t latency = int32_t(meanBuffer * (1000.0 / c_stepsPerSecond) + msPerPacket);
  m_lastLatencyUpdate = now;
  m_packetsRead = 0;
  m_bufferLengthSum = 0;
  m_bufferLengthSamples = 0;
  if (m_smoothedRoundTrip < 0 || latency < 0) return;
  m_latency->setInterpolationTimes(uint32_t(latency), uint32_t(latency));
}

}  // namespace orka::tes2::net
