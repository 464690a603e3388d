// The control-object subsection of the ghost stream: the client's own object,
// complete or as a delta against an acknowledged baseline slot, with the
// sequence number of the last action the server applied.
//
//   size 12 | sequence sign 1 | magnitude 31 | player signal 1 |
//   position (class 2 bits + 3 raw floats) | network id 16 | delta 1 | slot 3 | state
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/GhostManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/ReplicationSession.h"
#include "engine/world/IObject.h"

namespace orka::tes2::net {

void GhostManager::setControlObject(KsPlayer* player, int32_t serverStep) {
  m_controlPending = true;
  m_controlStep = serverStep;
  m_pendingSequence = m_session ? m_session->actionSequence(player) : -1;
  const uint16_t networkId = networkIdOf(m_session ? m_session->controlObject(player) : nullptr);
  if (networkId != m_controlNetworkId) m_acknowledgedSlot = -1;
  m_controlNetworkId = networkId;
  if (m_pendingSequence == m_lastSentSequence) m_pendingSequence = -1;
}

bool GhostManager::writeControlObject(BitStream& stream, GhostPacketRecord& packet) {
  if (!m_createdOnClient.count(m_controlNetworkId) || !m_baselines || !m_descriptors) return false;
  NetworkableDescriptor* descriptor = m_descriptors->getDescriptor(m_controlNetworkId);
  if (!descriptor) {
    // The player's object may be gone between two packets: a log line, no error box.
    if (m_reportedMissingControl.insert(m_controlNetworkId).second) ORKA_LOG(DTLog) << "Control object not found";
    return false;
  }
  stream.armRollback();
  auto undo = [&stream] {
    stream.rollback();
    stream.clearError();
    return false;
  };
  const uint32_t sizeAt = stream.writePosition();
  stream.writeUInt(0, 12);
  const uint32_t start = stream.writePosition();
  const int32_t sequence = m_pendingSequence;
  stream.writeBool(sequence < 0);
  stream.writeUInt(sequence < 0 ? 0u - uint32_t(sequence) : uint32_t(sequence), 31);
  stream.writeBool(m_playerSignal);
  m_playerSignal = false;
  stream.clearReference();
  world::IObject* object = m_descriptors->getObject(m_controlNetworkId);
  const Vec3 position = object ? object->getPosition() : Vec3();
  // Against the empty reference: class 0 and the raw vector.
  stream.writeUInt(0, 2);
  stream.writeVec3(position);
  stream.setReference(position);
  stream.writeUInt(m_controlNetworkId, 16);
  if (stream.hasError()) return undo();

  int32_t established = -1;
  if (m_acknowledgedSlot == -1 || m_deltasRemaining == 0) {
    const int32_t next = (m_currentSlot + 1) % c_baselineSlots;
    if (!m_descriptors->saveBaseline(descriptor, m_baselines[next])) {
      undo();
      ORKA_LOG(DTError) << "Failed to get baseLine";
      return false;
    }
    stream.writeBool(false);
    stream.writeUInt(uint32_t(next), 3);
    if (stream.hasError() || !m_descriptors->writeParts(stream, descriptor, nullptr, 3, false)) return undo();
    established = next;
  } else {
    stream.writeBool(true);
    stream.writeUInt(uint32_t(m_acknowledgedSlot), 3);
    if (stream.hasError() ||
        !m_descriptors->writePartsAgainst(stream, descriptor, m_baselines[m_acknowledgedSlot], nullptr, 3, false))
      return undo();
  }
  const uint32_t bits = stream.writePosition() - start;
  if (bits > c_maxControlBits) {
    ORKA_LOG(DTError) << "control object size is to big!!! " << bits;
    return undo();
  }
  const uint32_t end = stream.writePosition();
  stream.setWritePosition(sizeAt);
  stream.writeUInt(bits, 12);
  stream.setWritePosition(end);
  if (stream.hasError()) return undo();

  if (established != -1) {
    m_currentSlot = established;
    m_deltasRemaining = g_numDeltasPerBaseLine;
    m_slotSerial[established] = m_nextSerial;
    packet.establishedSerial = m_nextSerial++;
  } else {
    --m_deltasRemaining;
  }
  packet.establishedSlot = established;
  packet.controlNetworkId = m_controlNetworkId;
  packet.sequence = sequence;
  return true;
}

bool GhostManager::readControlObject(BitStream& stream) {
  const uint32_t size = stream.readUInt(12);
  const uint32_t start = stream.readPosition();
  const bool negative = stream.readBool();
  const uint32_t magnitude = stream.readUInt(31);
  const int32_t sequence = negative ? int32_t(0u - magnitude) : int32_t(magnitude);
  m_playerSignal = stream.readBool();
  stream.clearReference();
  const Vec3 position = stream.readRelativeVec3(stream.reference(), 1.0f);
  stream.setReference(position);
  const uint16_t networkId = uint16_t(stream.readUInt(16));
  if (stream.hasError()) return false;

  bool direct = true;
  if (m_session && !m_session->freeCameraEnabled()) {
    KsPlayer* local = m_session->localPlayer();
    if (local && !m_session->isAlive(local)) {
      world::IObject* controlled = m_session->controlObject(local);
      if (controlled && networkIdOf(controlled) == networkId) direct = false;
    }
  }
  const float timeMs = float(m_serverTime * 1000.0);
  world::IObject* object = m_descriptors ? m_descriptors->getObject(networkId) : nullptr;
  const Vec3 before = object ? object->getPosition() : Vec3();
  if (object && m_baselines) {
    const bool delta = stream.readBool();
    const uint32_t slot = stream.readUInt(3);
    if (stream.hasError()) return false;
    if (delta) {
      m_descriptors->readPartsAgainst(stream, networkId, m_baselines[slot], timeMs, direct);
    } else {
      m_descriptors->readParts(stream, networkId, timeMs, direct);
      if (!m_descriptors->saveBaseline(m_baselines[slot], networkId)) {
        ORKA_LOG(DTError) << "Failed to get baseLine";
        return false;
      }
    }
  } else {
    // What the server sent, about an object this client lacks (other content, or
    // not yet ghosted): the player can do nothing with an error box. Once an id.
    if (m_reportedMissingControl.insert(networkId).second)
      ORKA_LOG(DTLog) << "Control object not found!!! id " << networkId;
  }
  if (m_session && !m_session->predict(networkId, sequence, m_serverStep, float(1.0 / c_stepsPerSecond)))
    return false;
  if (object) noteControlCorrection(std::sqrt((object->getPosition() - before).lengthSquared()));
  const uint32_t read = stream.readPosition() - start;
  if (read != size) {
    if (!m_reportedSizeMismatch) ORKA_LOG(DTLog) << "Size differs bits read " << read << " indicated size " << size;
    m_reportedSizeMismatch = true;
    // The entries that follow start where the size says.
    if (uint64_t{start} + size > stream.size()) return false;
    stream.setReadPosition(start + size);
  }
  return true;
}

}  // namespace orka::tes2::net
