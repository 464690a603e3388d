#pragma once
// Network ids and descriptors: the one manager (created by start-up, kept in
// g_networkDescriptorManager) that numbers every replicated unit and groups
// alike networkables of a unit into parts, so that one write serves them all;
// it writes, reads, captures and baselines descriptors part by part for the
// ghost stream. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/net/PredictionMode.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::tes2::net {

class BitStream;
class Networkable;
struct BaselineBuffer;

// One replicated unit: a player control object with what hangs below it, or
// a root object with its subtree. Only the first networkable of a part writes;
// every networkable of the part reads the same bits.
struct NetworkableDescriptor {
  int32_t owner = -1;
  uint16_t networkId = 0;
  std::vector<std::vector<Networkable*>> parts;
  uint8_t own = 0;
  uint32_t maxSize = 0;

  Networkable* first() const { return parts.empty() || parts[0].empty() ? nullptr : parts[0][0]; }
};

// What the game server hears of descriptors.
class IDescriptorNotices {
 public:
  virtual void globalDescriptorAdded(NetworkableDescriptor* descriptor) = 0;
  virtual void scopedDescriptorAdded(NetworkableDescriptor* descriptor) = 0;
  virtual void descriptorRemoved(NetworkableDescriptor* descriptor) = 0;

 protected:
  ~IDescriptorNotices() = default;
};

class NetworkDescriptorManager {
 public:
  static constexpr uint16_t c_firstAutomaticId = 513;
  static constexpr size_t c_maxMasks = 12;
  using DescriptorMap = std::map<uint16_t, NetworkableDescriptor*>;

  NetworkDescriptorManager() = default;
  ~NetworkDescriptorManager();
  NetworkDescriptorManager(const NetworkDescriptorManager&) = delete;
  NetworkDescriptorManager& operator=(const NetworkDescriptorManager&) = delete;

  // Frees every descriptor; ids start again at 513. Layouts and templates stay.
  void reset();
  // Next id = max(512, highest id + 1).
  void recomputeNextId();
  // The player's networkable takes 2 x id + 1; 0 when it has none.
  uint16_t addPlayer(world::IPlayer* player);
  uint16_t registerObject(world::IObject* object, uint16_t requestedId = 0);
  uint16_t createDescriptor(Networkable* networkable, uint16_t requestedId = 0);
  void removeDescriptor(uint16_t networkId);
  world::IObject* getObject(uint16_t networkId) const;
  NetworkableDescriptor* getDescriptor(uint16_t networkId) const;

  // masks: one per part (at most 12), or null for all bits.
  bool writeParts(BitStream& stream, NetworkableDescriptor* descriptor, const uint32_t* masks, int32_t mode,
                  bool useMasks);
  bool writeParts(BitStream& stream, uint16_t networkId, const uint32_t* masks, int32_t mode, bool useMasks);
  bool readParts(BitStream& stream, uint16_t networkId, float timeMs, bool flag);
  bool readParts(BitStream& stream, NetworkableDescriptor* descriptor, float timeMs, bool flag);
  bool saveBaseline(NetworkableDescriptor* descriptor, BaselineBuffer& baseline);
  bool saveBaseline(BaselineBuffer& baseline, uint16_t networkId);
  bool writePartsAgainst(BitStream& stream, uint16_t networkId, BaselineBuffer& baseline, const uint32_t* masks,
                         int32_t mode, bool useMasks);
  bool writePartsAgainst(BitStream& stream, NetworkableDescriptor* descriptor, BaselineBuffer& baseline,
                         const uint32_t* masks, int32_t mode, bool useMasks);
  bool readPartsAgainst(BitStream& stream, uint16_t networkId, BaselineBuffer& baseline, float timeMs, bool flag);
  bool readPartsAgainst(BitStream& stream, NetworkableDescriptor* descriptor, BaselineBuffer& baseline,
                        float timeMs, bool flag);
  // masks: 12 words; the parts beyond 12 are not captured.
  bool captureMasks(NetworkableDescriptor* descriptor, uint32_t* masks);

  const std::map<uint16_t, world::IObject*>& objects() const { return m_objects; }
  const DescriptorMap& descriptors() const { return m_all; }
  const DescriptorMap& scopedDescriptors() const { return m_scoped; }
  const DescriptorMap& globalDescriptors() const { return m_global; }
  const std::set<int32_t>& registeredTemplates() const { return m_templates; }

  // The network id of the object's own networkable (0 when it has none).
  uint16_t createDescriptors(world::IObject* object, uint16_t requestedId);
  void initDescriptor(NetworkableDescriptor* descriptor, uint16_t networkId);
  // 0 when the requested id names a descriptor already.
  uint16_t assignNetworkId(uint16_t requestedId);
  // The first of `count` consecutive free automatic ids, from the next one
  // on and round; 0 ("Out of network ids" logged) when there is none.
  uint16_t freeRunStart(size_t count);
  uint16_t nextNetworkId() const { return m_nextId; }

  uint32_t interpolationTime() const { return m_interpolationTime; }
  void setInterpolationTime(uint32_t ms) { m_interpolationTime = ms; }
  uint32_t extrapolationTime() const { return m_extrapolationTime; }
  void setExtrapolationTime(uint32_t ms) { m_extrapolationTime = ms; }
  PredictionMode globalPredictionMode() const { return m_predictionMode; }
  void setGlobalPredictionMode(PredictionMode mode) { m_predictionMode = mode; }
  uint8_t stateFlag() const { return m_stateFlag; }
  void setStateFlag(uint8_t flag) { m_stateFlag = flag; }
  // The carried bit of the last soldier update that had its force bit.
  uint8_t receivedCarried() const { return m_receivedCarried; }
  void setReceivedCarried(uint8_t carried) { m_receivedCarried = carried; }
  uint8_t debugStatistics() const { return m_debugStatistics; }
  void setDebugStatistics(uint8_t on) { m_debugStatistics = on; }

  // Another listener than the program's (g_descriptorNotices), for tests.
  void setNotices(IDescriptorNotices* notices) { m_notices = notices; }

 private:
  // Per root: groups of indexes into the root's member list.
  using Layout = std::vector<std::vector<std::vector<size_t>>>;
  struct Member {
    world::IObject* object;
    Networkable* networkable;
    uint32_t templateClass;
  };

  Layout computeLayout(world::IObject* registered, const std::vector<std::vector<Member>>& members) const;
  IDescriptorNotices* notices() const;
  // Takes the descriptor out of every map, tells the game server and frees it.
  void dropDescriptor(uint16_t networkId);
  bool writeAll(BitStream& stream, NetworkableDescriptor* descriptor, BaselineBuffer* baseline,
                const uint32_t* masks, int32_t mode, bool useMasks);
  bool readAll(BitStream& stream, NetworkableDescriptor* descriptor, BaselineBuffer* baseline, float timeMs,
               bool flag);

  std::map<uint16_t, world::IObject*> m_objects;
  uint16_t m_nextId = c_firstAutomaticId;
  DescriptorMap m_all;
  DescriptorMap m_global;
  DescriptorMap m_scoped;
  std::set<int32_t> m_templates;
  uint32_t m_interpolationTime = 100;
  uint32_t m_extrapolationTime = 1200;
  PredictionMode m_predictionMode = PMLinear;
  uint8_t m_stateFlag = 0;
  uint8_t m_receivedCarried = 0;
  uint8_t m_debugStatistics = 0;
  std::map<int32_t, Layout> m_layouts;
  IDescriptorNotices* m_notices = nullptr;
};

// Made by start-up and never replaced while the program runs; null before.
extern Hook<NetworkDescriptorManager*> g_networkDescriptorManager;
// The running game server; null on a client and before a server starts.
extern Hook<IDescriptorNotices*> g_descriptorNotices;

}  // namespace orka::tes2::net
