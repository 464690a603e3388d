#include "engine/net/GhostManager.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/ReplicationSession.h"
#include "engine/net/SectionBudget.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayerControlObject.h"

namespace orka::tes2::net {

uint32_t g_numDeltasPerBaseLine = 5;

namespace {

bool anyMask(const GhostRecord& ghost) {
  for (uint32_t mask : ghost.masks)
    if (mask) return true;
  return false;
}

uint32_t byteRoom(const BitStream& stream) {
  uint32_t limit = stream.byteLimit() != 0 && stream.byteLimit() < stream.capacity() ? stream.byteLimit()
                                                                                      : stream.capacity();
  return limit > stream.sizeInBytes() ? limit - stream.sizeInBytes() : 0;
}

}  // namespace

GhostManager::GhostManager()
    : m_descriptors(g_networkDescriptorManager), m_session(replicationSession()) {
  createGhostPools();
  m_baselines = new (std::nothrow) BaselineBuffer[c_baselineSlots];
  if (!m_baselines) ORKA_LOG(DTError) << "Failed to allocate baseLine date";
}

GhostManager::~GhostManager() {
  for (GhostPacketRecord* packet : m_inFlight) freePacket(packet);
  m_inFlight.clear();
  for (auto& [id, ghost] : m_byGhostId) freeGhostRecord(ghost);
  m_byGhostId.clear();
  m_byNetworkId.clear();
  delete[] m_baselines;
}

const GhostRecord* GhostManager::findGhost(uint16_t networkId) const {
  auto it = m_byNetworkId.find(networkId);
  return it == m_byNetworkId.end() ? nullptr : it->second;
}

void GhostManager::addGhost(NetworkableDescriptor* descriptor, float priority, bool raiseOnly) {
  if (!descriptor) return;
  auto found = m_byNetworkId.find(descriptor->networkId);
  if (found != m_byNetworkId.end()) {
    GhostRecord& ghost = *found->second;
    ghost.state = GhostRecord::Active;
    ghost.descriptor = descriptor;  // the id may name a newer descriptor by now
    ghost.priority = raiseOnly && ghost.priority < c_topPriority ? std::max(ghost.priority, priority) : priority;
    return;
  }
  if (descriptor->parts.size() > size_t(c_ghostMaskCount)) {
    // Its later parts could never be written or read in step.
    ORKA_LOG(DTError) << "To many statemasks";
    return;
  }
  if (!m_idsFilled) {
    for (uint16_t id = 0; id < c_ghostIdCount; ++id) m_freeIds.push_back(id);
    m_idsFilled = true;
  }
  if (m_freeIds.empty()) {
    noteShortage(descriptor->networkId);
    return;
  }
  GhostRecord* ghost = newGhostRecord();
  if (!ghost) return;
  ghost->ghostId = m_freeIds.front();
  m_freeIds.pop_front();
  ghost->networkId = descriptor->networkId;
  ghost->state = GhostRecord::Active;
  ghost->boost = 0.0f;
  ghost->priority = c_topPriority;
  ghost->descriptor = descriptor;
  ghost->maskCount = uint32_t(descriptor->parts.size());
  std::fill(std::begin(ghost->masks), std::end(ghost->masks), ~0u);
  ghost->negative = priority < 0.0f;
  ghost->sendAllowed = true;
  Networkable* first = descriptor->first();
  if (first && first->getObject() && !m_createdOnClient.count(descriptor->networkId) &&
      !(first->getInfo() && first->getInfo()->getForceNetworkableId()))
    ghost->sendAllowed = false;
  m_byGhostId[ghost->ghostId] = ghost;
  m_byNetworkId[ghost->networkId] = ghost;
}

void GhostManager::noteShortage(uint16_t networkId) { m_shortage.insert(networkId); }

void GhostManager::logShortage() {
  if (m_shortage.empty()) return;
  // The server time starts again with a new level.
  const bool due = !m_shortageLogged || m_serverTime < m_shortageLoggedAt ||
                   m_serverTime - m_shortageLoggedAt >= c_shortageLogInterval;
  if (!due) return;
  ORKA_LOG(DTError) << "Out of ghost ids: " << m_shortage.size() << (m_shortage.size() == 1 ? " object" : " objects")
                    << " went without one" << (m_shortageLogged ? " in the last minute" : "");
  m_shortage.clear();
  m_shortageLogged = true;
  m_shortageLoggedAt = m_serverTime;
}

void GhostManager::addScopedGhosts(std::vector<ScopeCandidate>& candidates, uint32_t reserved) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const ScopeCandidate& a, const ScopeCandidate& b) { return a.priority > b.priority; });
  // Ids held by ghosts that stay whatever the scope (negative priority) are not for the scope.
  size_t kept = 0;
  for (const auto& [id, ghost] : m_byNetworkId)
    if (ghost->negative && ghost->state == GhostRecord::Active) ++kept;
  const size_t room = c_ghostIdCount > kept + reserved ? c_ghostIdCount - kept - reserved : 0;
  size_t taken = 0;
  for (const ScopeCandidate& candidate : candidates) {
    if (!candidate.descriptor) continue;
    if (taken < room) {
      // An object that already holds a negative ghost takes nothing from the room.
      const GhostRecord* held = findGhost(candidate.descriptor->networkId);
      if (!held || !held->negative) ++taken;
      addGhost(candidate.descriptor, candidate.priority, false);
    } else if (!findGhost(candidate.descriptor->networkId)) {
      // The least important go without; those that hold an id lose it once
      // their removal is sent, for a more important one next time.
      noteShortage(candidate.descriptor->networkId);
    }
  }
}

void GhostManager::removeGhost(NetworkableDescriptor* descriptor) {
  if (!descriptor) return;
  auto found = m_byNetworkId.find(descriptor->networkId);
  if (found == m_byNetworkId.end()) return;
  found->second->state = GhostRecord::Removing;
  found->second->priority = c_topPriority;
}

void GhostManager::markAllForRemoval() {
  for (auto& [id, ghost] : m_byNetworkId) {
    if (ghost->negative) {
      ghost->priority = 255.0f;
    } else {
      ghost->state = GhostRecord::Removing;
      ghost->priority = c_topPriority;
    }
  }
}

void GhostManager::resetGhosts() {
  m_candidates.clear();
  markAllForRemoval();
  std::vector<GhostRecord*> doomed;
  for (auto& [id, ghost] : m_byNetworkId)
    if (ghost->state == GhostRecord::Removing) doomed.push_back(ghost);
  for (GhostRecord* ghost : doomed) freeGhost(ghost);
}

void GhostManager::fullUpdate() {
  for (auto& [id, ghost] : m_byNetworkId) {
    if (ghost->state != GhostRecord::Active) continue;
    std::fill(std::begin(ghost->masks), std::end(ghost->masks), ~0u);
    ghost->priority = c_topPriority;
  }
  m_acknowledgedSlot = -1;
  // Sent even when the player has made no new action since.
  m_lastSentSequence = -1;
}

void GhostManager::freeGhost(GhostRecord* ghost) {
  m_freeIds.push_back(ghost->ghostId);
  m_byGhostId.erase(ghost->ghostId);
  m_byNetworkId.erase(ghost->networkId);
  freeGhostRecord(ghost);
}

void GhostManager::updatePriorities(uint32_t serverStep) {
  m_candidates.clear();
  m_serverStep = serverStep;
  m_serverTime = serverStep / c_stepsPerSecond;
  logShortage();
  for (auto& [id, ghost] : m_byNetworkId) {
    if (!ghost->sendAllowed) continue;
    if (ghost->state == GhostRecord::Removing || (ghost->state == GhostRecord::Active && anyMask(*ghost))) {
      ghost->boost += ghost->priority;
      m_candidates.push_back(ghost);
    }
  }
  std::make_heap(m_candidates.begin(), m_candidates.end(), BoostOrder());
}

void GhostManager::mergeChangeMasks(const std::vector<ChangedDescriptor>& changes) {
  for (const ChangedDescriptor& change : changes) {
    if (!change.descriptor) continue;
    auto found = m_byNetworkId.find(change.descriptor->networkId);
    if (found == m_byNetworkId.end()) continue;
    for (int i = 0; i < c_ghostMaskCount; ++i) found->second->masks[i] |= change.masks[i];
  }
}

void GhostManager::setCreatedOnClient(uint16_t networkId) {
  m_createdOnClient.insert(networkId);
  auto found = m_byNetworkId.find(networkId);
  if (found != m_byNetworkId.end()) found->second->sendAllowed = true;
}

void GhostManager::clearCreatedOnClient(uint16_t networkId) { m_createdOnClient.erase(networkId); }

bool GhostManager::appendNode(GhostPacketRecord& packet, uint8_t kind, uint16_t ghostId, uint16_t networkId,
                              const uint32_t* masks) {
  GhostEntryNode* node = newGhostEntryNode();
  if (!node) return false;
  node->kind = kind;
  node->ghostId = ghostId;
  node->networkId = networkId;
  if (masks) std::memcpy(node->masks, masks, sizeof node->masks);
  if (packet.last)
    packet.last->next = node;
  else
    packet.first = node;
  packet.last = node;
  return true;
}

void GhostManager::freePacket(GhostPacketRecord* packet) {
  for (GhostEntryNode* node = packet->first; node;) {
    GhostEntryNode* next = node->next;
    freeGhostEntryNode(node);
    node = next;
  }
  freeGhostPacketRecord(packet);
}

// Kind, network id, the first flag and 11 bits of size, then the parts.
bool GhostManager::writeUpdate(BitStream& stream, GhostRecord& ghost) {
  stream.writeUInt(GhostEntryNode::Update, 2);
  stream.writeUInt(ghost.networkId, 16);
  stream.writeBool(false);
  const uint32_t sizeAt = stream.writePosition();
  stream.writeUInt(0, 11);
  if (stream.hasError() || !m_descriptors) return false;
  const uint32_t start = stream.writePosition();
  if (!m_descriptors->writeParts(stream, ghost.descriptor, ghost.masks, 2, true)) return false;
  const uint32_t bits = stream.writePosition() - start;
  if (bits > c_maxEntryBits) {
    ORKA_LOG(DTError) << "ghost " << ghost.networkId << " update of " << bits << " bits does not fit its size field";
    return false;
  }
  const uint32_t end = stream.writePosition();
  stream.setWritePosition(sizeAt);
  stream.writeUInt(bits, 11);
  stream.setWritePosition(end);
  return !stream.hasError();
}

int32_t GhostManager::writePacket(BitStream& stream, PacketRecord& record, int32_t budget) {
  const SectionBudget section(stream, budget);
  const uint32_t startBytes = section.startBytes;
  const uint32_t savedLimit = section.savedLimit;
  const uint32_t headerAt = stream.writePosition();
  stream.armRollback();
  if (!stream.writeUInt(0, 32) || !stream.writeUInt(0, 8) || !stream.writeBool(false)) {
    stream.rollback();
    stream.clearError();
    stream.setLimit(savedLimit);
    return 0;
  }
  auto giveUp = [&](GhostPacketRecord* packet) {
    if (packet) freePacket(packet);
    stream.setWritePosition(headerAt);
    stream.setSize(startBytes);
    stream.setLimit(savedLimit);
    return 0;
  };
  GhostPacketRecord* packet = newGhostPacketRecord();
  if (!packet) return giveUp(nullptr);

  bool controlWritten = false;
  if (m_controlPending && m_pendingSequence != -1) {
    stream.clearReference();
    controlWritten = writeControlObject(stream, *packet);
    m_lastSentSequence = m_pendingSequence;
    m_pendingSequence = -1;
  }

  uint32_t count = 0;
  while (!m_pendingRemovals.empty() && count < c_maxEntries) {
    const uint16_t networkId = m_pendingRemovals.front();
    stream.armRollback();
    if (!stream.writeUInt(GhostEntryNode::Removal, 2) || !stream.writeUInt(networkId, 16)) {
      // Stays queued for a later packet.
      stream.rollback();
      break;
    }
    if (!appendNode(*packet, GhostEntryNode::Removal, 0, networkId, nullptr)) {
      stream.rollback();
      break;
    }
    m_pendingRemovals.pop_front();
    ++count;
  }

  for (int attempt = 0; attempt < c_updateAttempts && !m_candidates.empty() && count < c_maxEntries; ++attempt) {
    std::pop_heap(m_candidates.begin(), m_candidates.end(), BoostOrder());
    GhostRecord* ghost = m_candidates.back();
    m_candidates.pop_back();
    if (ghost->state == GhostRecord::Active && m_descriptors &&
        m_descriptors->getDescriptor(ghost->networkId) != ghost->descriptor) {
      // Its descriptor is gone: the client is told to drop it instead.
      ghost->state = GhostRecord::Removing;
    }
    stream.armRollback();
    bool written = false;
    if (ghost->state == GhostRecord::Active) {
      written = writeUpdate(stream, *ghost);
    } else {
      written = stream.writeUInt(GhostEntryNode::Removal, 2) && stream.writeUInt(ghost->networkId, 16);
    }
    if (written) written = appendNode(*packet, uint8_t(ghost->state), ghost->ghostId, ghost->networkId, ghost->masks);
    if (!written) {
      stream.rollback();
      stream.clearError();
      if (byteRoom(stream) < 3) break;
      continue;
    }
    std::fill(std::begin(ghost->masks), std::end(ghost->masks), 0u);
    ghost->boost = 0.0f;
    ++ghost->sentCount;
    ++count;
  }
  // Rebuilt before the next packet; ghosts freed below must not stay in it.
  m_candidates.clear();

  if (count == 0 && !controlWritten) return giveUp(packet);

  m_inFlight.push_back(packet);
  const uint32_t end = stream.writePosition();
  stream.setWritePosition(headerAt);
  stream.writeUInt(m_serverStep, 32);
  stream.writeUInt(count, 8);
  stream.writeBool(controlWritten);
  stream.setWritePosition(end);
  record.tracking = (record.tracking & ~(0xffu << 17)) | count << 17;

  std::vector<GhostRecord*> done;
  for (auto& [id, ghost] : m_byNetworkId)
    if (ghost->state == GhostRecord::Removing && ghost->boost <= 0.0f) done.push_back(ghost);
  for (GhostRecord* ghost : done) freeGhost(ghost);
  stream.clearReference();
  stream.setLimit(savedLimit);
  return int32_t(stream.sizeInBytes() - startBytes);
}

void GhostManager::packetDelivered(const PacketRecord&, const bool& delivered) {
  if (m_inFlight.empty()) return;
  GhostPacketRecord* packet = m_inFlight.front();
  m_inFlight.pop_front();
  if (delivered) {
    if (packet->establishedSlot != -1 && packet->controlNetworkId == m_controlNetworkId &&
        m_slotSerial[packet->establishedSlot] == packet->establishedSerial)
      m_acknowledgedSlot = packet->establishedSlot;
  } else {
    struct Lost {
      uint16_t networkId;
      uint32_t masks[c_ghostMaskCount];
    };
    std::map<uint16_t, Lost> lost;
    for (GhostEntryNode* node = packet->first; node; node = node->next) {
      if (node->kind == GhostEntryNode::Update) {
        Lost entry{node->networkId, {}};
        std::memcpy(entry.masks, node->masks, sizeof entry.masks);
        lost.emplace(node->ghostId, entry);
      } else if (node->kind == GhostEntryNode::Removal) {
        m_pendingRemovals.push_back(node->networkId);
      }
    }
    // What a later packet still carries needs no resend.
    for (GhostPacketRecord* later : m_inFlight) {
      for (GhostEntryNode* node = later->first; node; node = node->next) {
        if (node->kind != GhostEntryNode::Update) continue;
        auto it = lost.find(node->ghostId);
        if (it == lost.end() || it->second.networkId != node->networkId) continue;
        for (int i = 0; i < c_ghostMaskCount; ++i) it->second.masks[i] &= ~node->masks[i];
      }
    }
    for (auto& [ghostId, entry] : lost) {
      auto found = m_byGhostId.find(ghostId);
      // A freed ghost id may name another ghost by now.
      if (found == m_byGhostId.end() || found->second->networkId != entry.networkId) continue;
      GhostRecord& ghost = *found->second;
      for (int i = 0; i < c_ghostMaskCount; ++i) ghost.masks[i] |= entry.masks[i];
      ghost.priority = c_topPriority;
    }
  }
  freePacket(packet);
}

bool GhostManager::readPacket(BitStream& stream) {
  const uint32_t start = stream.readPosition();
  const uint32_t step = stream.readUInt(32);
  const uint32_t count = stream.readUInt(8);
  const bool control = stream.readBool();
  if (stream.hasError()) {
    stream.clearError();
    m_error = ReadFailed;
    return false;
  }
  m_serverStep = step;
  m_serverTime = step / c_stepsPerSecond;
  stream.clearReference();
  if (control && (!readControlObject(stream) || stream.hasError())) {
    stream.clearError();
    m_error = ReadFailed;
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (!readEntry(stream)) {
      stream.clearError();
      m_error = ReadFailed;
      return false;
    }
  }
  stream.clearReference();
  m_bitsRead = stream.readPosition() - start;
  return true;
}

bool GhostManager::readEntry(BitStream& stream) {
  const uint32_t kind = stream.readUInt(2);
  const uint16_t networkId = uint16_t(stream.readUInt(16));
  if (stream.hasError()) return false;
  if (kind == 0) return true;
  if (kind == 2) return false;
  NetworkableDescriptor* descriptor = m_descriptors ? m_descriptors->getDescriptor(networkId) : nullptr;
  Networkable* first = descriptor ? descriptor->first() : nullptr;
  if (kind == GhostEntryNode::Update) {
    bool firstUpdate = stream.readBool();
    const uint32_t size = stream.readUInt(11);
    if (stream.hasError()) return false;
    if (!first) {
      // Unknown here (its creation failed on this machine): skipped by its
      // size. The server writes empty updates too; there is nothing to skip.
      if (uint64_t{stream.readPosition()} + size > stream.size()) return false;
      stream.setReadPosition(stream.readPosition() + size);
      return true;
    }
    if (!first->isActive()) {
      world::IObject* object = first->getObject();
      if (object && (!object->getParent() ||
                     queryAs<world::IPlayerControlObject>(object, world::IID_IPlayerControlObject)))
        object->setFlags(0, world::OFDisabled);
      first->setActive(true);
      firstUpdate = true;
    }
    const uint32_t at = stream.readPosition();
    if (!m_descriptors->readParts(stream, descriptor, float(m_serverTime * 1000.0), firstUpdate)) return false;
    return !stream.hasError() && stream.readPosition() - at == size;
  }
  // A removal: the client keeps the object but stops showing it.
  world::IObject* object = first ? first->getObject() : nullptr;
  if (object && !object->getParent()) {
    bool disable = false;
    const int32_t owner = first->getPlayerId();
    if (owner >= 0) {
      KsPlayer* player = m_session ? m_session->findPlayer(owner) : nullptr;
      disable = player && m_session->isBot(player);
    } else if (m_session) {
      KsPlayer* local = m_session->localPlayer();
      world::IObject* controlled = local ? m_session->controlObject(local) : nullptr;
      if (controlled) {
        while (controlled->getParent()) controlled = controlled->getParent();
        disable = object != controlled;
      }
    }
    if (disable) object->setFlags(world::OFDisabled, 0);
  }
  if (first) first->setActive(false);
  return true;
}

uint16_t GhostManager::networkIdOf(world::IObject* object) const {
  Networkable* networkable = networkableOf(object);
  return networkable ? networkable->getNetworkId() : 0;
}

}  // namespace orka::tes2::net
