#pragma once
// Stream 2: on the server, which replicated objects (ghosts) one client sees,
// how urgently each changed one must go, and as many of them as fit each
// packet, with the client's own control object against acknowledged
// baselines; on the client, the reader that applies them, enables objects
// coming into scope and disables those leaving it. Main thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/net/GhostRecords.h"
#include "engine/net/Networkable.h"
#include "engine/net/StreamManagerBase.h"

namespace orka::tes2 {
class KsPlayer;
}

namespace orka::tes2::world {
class IObject;
}

namespace orka::tes2::net {

class IReplicationSession;
class NetworkDescriptorManager;

// One changed descriptor with its change masks, as the game server gathers
// them once per update.
struct ChangedDescriptor {
  NetworkableDescriptor* descriptor = nullptr;
  uint32_t masks[c_ghostMaskCount] = {};
};

// Where the ghost manager's debug display draws: screen positions of world
// points and text.
class IGhostDebugDrawer {
 public:
  // False when the point is not on the screen.
  virtual bool toScreen(const Vec3& world, float& x, float& y) = 0;
  virtual void print(float x, float y, const std::string& text) = 0;

 protected:
  ~IGhostDebugDrawer() = default;
};

// The console setting numDeltasPerBaseLine.
extern uint32_t g_numDeltasPerBaseLine;

class GhostManager : public StreamManagerBase {
 public:
  static constexpr uint32_t c_ghostIdCount = 1023;
  static constexpr int c_updateAttempts = 40;
  static constexpr uint32_t c_maxEntries = 255;
  static constexpr uint32_t c_maxEntryBits = 2047;
  static constexpr uint32_t c_maxControlBits = 4095;
  static constexpr int c_baselineSlots = 8;
  static constexpr float c_topPriority = 10000.0f;
  static constexpr double c_stepsPerSecond = 30.0;

  // Takes the process-wide descriptor manager and session as they are now.
  GhostManager();

  bool readPacket(BitStream& stream) override;
  void packetDelivered(const PacketRecord& record, const bool& delivered) override;
  int32_t writePacket(BitStream& stream, PacketRecord& record, int32_t budget) override;

  // How often a connection's shortage of ghost ids is logged at most, in
  // seconds of server time.
  static constexpr double c_shortageLogInterval = 60.0;

  // One object in a connection's scope and how much it matters to it.
  struct ScopeCandidate {
    NetworkableDescriptor* descriptor = nullptr;
    float priority = 0.0f;
  };

  // Server.
  void addGhost(NetworkableDescriptor* descriptor, float priority, bool raiseOnly);
  // The objects in scope, the most important first, as far as ids allow:
  // `reserved` ids stay free for ghosts added after them. Those left out are
  // counted as a shortage. The order of `candidates` changes.
  void addScopedGhosts(std::vector<ScopeCandidate>& candidates, uint32_t reserved);
  void removeGhost(NetworkableDescriptor* descriptor);
  void markAllForRemoval();
  void resetGhosts();
  // After a map restart, once the client has taken it: every ghost still held
  // (the globals the reset keeps) is sent again complete, and the control
  // object's next state is complete too.
  void fullUpdate();
  void updatePriorities(uint32_t serverStep);
  void mergeChangeMasks(const std::vector<ChangedDescriptor>& changes);
  void setControlObject(KsPlayer* player, int32_t serverStep);
  void setPlayerSignal() { m_playerSignal = true; }
  void setCreatedOnClient(uint16_t networkId);
  void clearCreatedOnClient(uint16_t networkId);
  void setPlayer(KsPlayer* player) { m_player = player; }
  // Prints each sendable ghost within 400 units of the camera and inside the
  // cone (cosine of its half angle about the view direction) at its object.
  void drawDebug(IGhostDebugDrawer& drawer, const Vec3& cameraPosition, const Vec3& viewDirection, float coneCos);
  float lowestPriority() const { return m_lowestPriority; }
  float highestPriority() const { return m_highestPriority; }

  // For tests and the game: another manager or session than the global ones.
  void setDescriptorManager(NetworkDescriptorManager* manager) { m_descriptors = manager; }
  void setSession(IReplicationSession* session) { m_session = session; }

  const GhostRecord* findGhost(uint16_t networkId) const;
  size_t ghostCount() const { return m_byNetworkId.size(); }
  // Objects refused an id since the shortage was last logged (the shortage is
  // logged with the priorities of a packet).
  size_t unloggedShortage() const { return m_shortage.size(); }
  size_t candidateCount() const { return m_candidates.size(); }
  size_t pendingRemovals() const { return m_pendingRemovals.size(); }
  size_t packetsInFlight() const { return m_inFlight.size(); }
  uint32_t serverStep() const { return m_serverStep; }
  double serverTime() const { return m_serverTime; }
  uint32_t bitsRead() const { return m_bitsRead; }
  bool playerSignal() const { return m_playerSignal; }
  void clearPlayerSignal() { m_playerSignal = false; }
  int32_t acknowledgedSlot() const { return m_acknowledgedSlot; }
  int32_t currentSlot() const { return m_currentSlot; }
  uint32_t deltasRemaining() const { return m_deltasRemaining; }
  const BaselineBuffer& baseline(int slot) const { return m_baselines[slot & 7]; }

 protected:
  ~GhostManager() override;

 private:
  struct BoostOrder {
    bool operator()(const GhostRecord* a, const GhostRecord* b) const { return a->boost < b->boost; }
  };

  bool writeUpdate(BitStream& stream, GhostRecord& ghost);
  bool appendNode(GhostPacketRecord& packet, uint8_t kind, uint16_t ghostId, uint16_t networkId,
                  const uint32_t* masks);
  void freePacket(GhostPacketRecord* packet);
  void freeGhost(GhostRecord* ghost);
  bool readEntry(BitStream& stream);
  bool writeControlObject(BitStream& stream, GhostPacketRecord& packet);
  bool readControlObject(BitStream& stream);
  uint16_t networkIdOf(world::IObject* object) const;
  // Counts the object as refused an id; the next priorities log the
  // shortage, at most once a minute.
  void noteShortage(uint16_t networkId);
  void logShortage();

  uint32_t m_bitsRead = 0;
  std::map<uint16_t, GhostRecord*> m_byNetworkId;
  std::map<uint16_t, GhostRecord*> m_byGhostId;
  std::deque<uint16_t> m_freeIds;
  bool m_idsFilled = false;
  std::set<uint16_t> m_shortage;  // network ids refused since the last log
  bool m_shortageLogged = false;
  double m_shortageLoggedAt = 0.0;
  std::vector<GhostRecord*> m_candidates;  // a max-heap by boost
  std::deque<uint16_t> m_pendingRemovals;
  std::deque<GhostPacketRecord*> m_inFlight;
  std::set<uint16_t> m_createdOnClient;
  uint32_t m_serverStep = 0;
  double m_serverTime = 0.0;
  KsPlayer* m_player = nullptr;
  float m_lowestPriority = 10000.0f;
  float m_highestPriority = -10000.0f;
  NetworkDescriptorManager* m_descriptors;
  IReplicationSession* m_session;

  // The control object and its baselines.
  bool m_controlPending = false;
  int32_t m_controlStep = 0;
  uint16_t m_controlNetworkId = 0;
  // Ids of control objects already reported missing, and whether a size
  // mismatch was reported: a client whose content differs would log each packet.
  std::set<uint16_t> m_reportedMissingControl;
  bool m_reportedSizeMismatch = false;
  int32_t m_pendingSequence = -1;
  int32_t m_lastSentSequence = -1;
  bool m_playerSignal = false;
  BaselineBuffer* m_baselines = nullptr;
  int32_t m_currentSlot = 0;
  int32_t m_acknowledgedSlot = -1;
  uint32_t m_deltasRemaining = 0;
  // Which packet last established each slot: an acknowledgement counts only
  // while its slot still holds what that packet carried.
  uint32_t m_slotSerial[c_baselineSlots] = {};
  uint32_t m_nextSerial = 1;
};

}  // namespace orka::tes2::net
