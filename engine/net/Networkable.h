#pragma once
// The replicated state of one world object: the base every networkable kind
// derives from, the second interface through which the descriptor manager
// reaches the object, and the baseline buffer of the control object. The kinds
// themselves fill in capture, write, read and their baselines.
#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/core/IBase.h"
#include "engine/core/IMemoryPool.h"
#include "engine/core/Mat4.h"
#include "engine/net/PredictionMode.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::tes2::net {

class BitStream;
class NetworkableInfo;

constexpr InterfaceId CINetworkable = 1477861374;
constexpr InterfaceId IID_INetworkablePredictor = 1475851474;

// One baseline of a control object: 1024 bytes of state and a cursor counted
// in 2-byte units, which every part moves on by what it stores.
struct BaselineBuffer {
  static constexpr uint32_t c_bytes = 1024;
  static constexpr uint16_t c_cursorLimit = 512;
  uint8_t data[c_bytes] = {};
  uint16_t cursor = 0;
};

// The client's per-frame update and, in this view, the owning player and the
// world object. Shares the networkable's reference count.
class INetworkablePredictor : public IBase {
 public:
  virtual void predict(float nowMs) = 0;
  int32_t getPlayerId() const { return m_playerId; }
  void setPlayerId(int32_t id) { m_playerId = id; }
  world::IObject* getObject() const { return m_object; }

 protected:
  ~INetworkablePredictor() override = default;
  int32_t m_playerId = -1;
  world::IObject* m_object = nullptr;
};

// Walks forward from the oldest snapshot to the first whose time is at
// least t; from is the one before it. False when none of the count - 1
// later snapshots reaches t.
template <class Snapshot>
bool findSnapshotPair(const Snapshot* ring, int32_t count, int32_t oldest, double t, int32_t& from, int32_t& to) {
  constexpr int32_t c_wrap = 15;
  for (int32_t step = 1; step < count; ++step) {
    int32_t index = (oldest + step) & c_wrap;
    if (double(ring[index].time) >= t) {
      to = index;
      from = (index - 1) & c_wrap;
      return true;
    }
  }
  return false;
}

class Networkable : public IBase {
 public:
  uint32_t addRef() override { return ++m_refCount; }
  // At zero the kind's destructor runs and the memory goes back to the
  // networkable pool or the general allocator, whichever it came from.
  uint32_t release() override;
  IBase* queryInterface(InterfaceId iid) override;

  // Binds the networkable to its object; false when it cannot be set up.
  virtual bool attach(world::IObject* object);
  virtual uint32_t getValidStateBits() { return ~0u; }
  // Server: samples the object and ORs the bits of what changed into mask.
  virtual void capture(uint32_t& mask) = 0;
  // Writes the state bits of mask, against the baseline when one is given;
  // mode 2 for ghost updates, 3 for the control object. False on overflow.
  virtual bool write(BitStream& stream, BaselineBuffer* baseline, uint32_t mask, int32_t mode) = 0;
  // Client: reads what write wrote and applies it; errors are logged and swallowed.
  virtual void read(BitStream& stream, float timeMs, bool reset, BaselineBuffer* baseline) = 0;
  // Kinds without baseline coding store nothing.
  virtual bool saveBaseline(BaselineBuffer&) { return true; }
  // Bits that must be free before the parts of a descriptor may write.
  virtual uint32_t getMinimumBits() = 0;
  virtual void predict(float) {}

  uint16_t getNetworkId() const { return m_networkId; }
  void setNetworkId(uint16_t id) { m_networkId = id; }
  NetworkableInfo* getInfo() const { return m_info; }
  void setInfo(NetworkableInfo* info) { m_info = info; }
  // Cleared on the client when the server takes the ghost out of scope.
  bool isActive() const { return m_active != 0; }
  void setActive(bool on) { m_active = on ? 1 : 0; }
  float getBasePriority() const { return m_basePriority; }
  void setBasePriority(float priority) { m_basePriority = priority; }
  bool isPooled() const { return m_pooled != 0; }
  // While set, reads leave the object's hit points and rest state alone.
  bool holdsLocalState() const { return m_holdLocalState != 0; }
  void setHoldLocalState(bool on) { m_holdLocalState = on ? 1 : 0; }
  bool hasRead() const { return m_firstRead == 0; }
  int32_t snapshotCount() const { return m_count; }
  int32_t newestIndex() const { return m_newest; }
  int32_t oldestIndex() const { return m_oldest; }
  // -1 after a reset; 0 placed at the newest snapshot, 1 extrapolated, 2 interpolated.
  int32_t predictionState() const { return m_predictionState; }
  INetworkablePredictor* predictor() { return &m_predictorPart; }
  world::IObject* getObject() const { return m_predictorPart.getObject(); }
  int32_t getPlayerId() const { return m_predictorPart.getPlayerId(); }
  // Counts the reads, wrapping: a change between two fixed steps tells that
  // a ghost update arrived.
  uint8_t readCount() const { return m_readCount; }

  // Placement of the kinds: the factory allocates, the last release frees.
  static void* allocate(size_t size, bool& pooled);
  void setPooled(bool on) { m_pooled = on ? 1 : 0; }

 protected:
  Networkable() = default;
  ~Networkable() override = default;

  static constexpr int32_t c_ringSize = 16;
  // A ring of 16 snapshots from the snapshot pool (or the heap without one);
  // null when neither gives memory.
  void* allocateRing(size_t snapshotSize);
  void freeRing(void* ring);
  // The ring of a kind, every snapshot value-initialised (identity rotations).
  template <class Snapshot>
  Snapshot* makeRing() {
    void* memory = allocateRing(sizeof(Snapshot));
    if (!memory) return nullptr;
    auto* ring = static_cast<Snapshot*>(memory);
    for (int32_t i = 0; i < c_ringSize; ++i) new (&ring[i]) Snapshot();
    return ring;
  }
  // attach's common part: binds the object and takes the ring; null when
  // there is no object or no memory.
  template <class Snapshot>
  Snapshot* attachRing(world::IObject* object) {
    Networkable::attach(object);
    return object ? makeRing<Snapshot>() : nullptr;
  }
  // Server: moves the ring on for a capture; answers the new newest slot.
  int32_t advanceNewest() {
    m_newest = (m_newest + 1) & (c_ringSize - 1);
    return m_newest;
  }
  // The pair of snapshots around t, walking forward from the oldest; false when none.
  template <class Snapshot>
  bool findPair(const Snapshot* ring, double t, int32_t& from, int32_t& to) const {
    return findSnapshotPair(ring, m_count, m_oldest, t, from, to);
  }
  // Ends a write: a stream error is cleared and fails it, otherwise the bits
  // used are added to the kind's counter.
  bool finishWrite(BitStream& stream, uint32_t& counter) const;
  // Ends a read the same way; an error is logged with the kind's text.
  bool finishRead(BitStream& stream, uint32_t& counter, const char* errorText = "error reading data") const;
  // The same, putting back the snapshot the failed read filled; a failed
  // reset leaves the history unread, so the client update waits for a good one.
  template <class Snapshot>
  bool finishRead(BitStream& stream, uint32_t& counter, const char* errorText, Snapshot* s, const Snapshot& kept) {
    if (finishRead(stream, counter, errorText)) return true;
    *s = kept;
    if (m_count == 1) m_firstRead = 1;
    return false;
  }
  template <class Snapshot>
  bool finishRead(BitStream& stream, uint32_t& counter, Snapshot* s, const Snapshot& kept) {
    return finishRead(stream, counter, "error reading data", s, kept);
  }
  // Client: starts a read at the stream's position and moves the ring on.
  // Answers the slot the read fills; previous is the slot to copy from, or
  // -1 when the history starts afresh.
  int32_t beginRead(const BitStream& stream, bool reset, bool honourPhysicsMode, int32_t& previous);
  // beginRead's slot, holding a copy of the previous snapshot when there is one.
  template <class Snapshot>
  Snapshot& nextSnapshot(Snapshot* ring, const BitStream& stream, bool reset, bool honourPhysicsMode,
                         int32_t& previous) {
    Snapshot& s = ring[beginRead(stream, reset, honourPhysicsMode, previous)];
    if (previous >= 0) s = ring[previous];
    return s;
  }
  // Bits used since the write or read began.
  uint32_t bitsUsed(const BitStream& stream) const;
  // The mode the client update follows, raised to cubic when the global mode is.
  PredictionMode effectivePredictionMode() const;

  uint16_t m_networkId = 0;
  uint8_t m_active = 1;
  uint8_t m_holdLocalState = 1;
  uint8_t m_pooled = 0;
  uint8_t m_firstRead = 1;
  uint8_t m_ringPooled = 0;
  uint8_t m_readCount = 0;
  float m_basePriority = 1.0f;
  NetworkableInfo* m_info = nullptr;
  int32_t m_count = 0;
  int32_t m_newest = 0;
  int32_t m_oldest = 0;
  uint32_t m_startPosition = 0;
  int32_t m_predictionState = -1;

 private:
  class PredictorPart final : public INetworkablePredictor {
   public:
    explicit PredictorPart(Networkable& owner) : m_owner(owner) {}
    uint32_t addRef() override { return m_owner.addRef(); }
    uint32_t release() override { return m_owner.release(); }
    IBase* queryInterface(InterfaceId iid) override { return m_owner.queryInterface(iid); }
    void predict(float nowMs) override { m_owner.predict(nowMs); }
    void bind(world::IObject* object) { m_object = object; }

   private:
    Networkable& m_owner;
  };

  PredictorPart m_predictorPart{*this};
  uint32_t m_refCount = 1;
};

// The world object's networkable component, or null.
Networkable* networkableOf(world::IObject* object);

// The networkable pool's blocks: kinds that fit one come from it.
constexpr uint32_t c_networkableBlockSize = 100;
constexpr uint32_t c_networkableBlockCount = 2048;
constexpr uint32_t c_snapshotBlockSize = 2304;
constexpr uint32_t c_snapshotBlockCount = 512;
IMemoryPool* networkablePool();
IMemoryPool* snapshotPool();
// Creates both pools through the registry's default pool class; kept once made.
bool createNetworkablePools();

// The class factory of a networkable kind: refuses an outer object, takes
// the memory from the networkable pool when the kind fits a block, and
// releases the object again when it does not answer the interface.
template <class Kind>
IBase* createNetworkable(InterfaceId iid, IBase* outer) {
  if (outer) return nullptr;
  bool pooled = false;
  void* memory = Networkable::allocate(sizeof(Kind), pooled);
  if (!memory) return nullptr;
  Kind* object = new (memory) Kind();
  object->setPooled(pooled);
  IBase* answer = object->queryInterface(iid);
  if (!answer) object->release();
  return answer;
}

}  // namespace orka::tes2::net
