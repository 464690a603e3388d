#pragma once
// Records that travel in the game-event stream. Every record lives in one
// block of the process-wide event pool and goes back to it through destroy.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <new>
#include <utility>

namespace orka::tes2 {
class IMemoryPool;
}

namespace orka::tes2::net {

class BitStream;

// What every pooled record of the event stream has: its type, its return to
// the pool, and the notifications of the stream manager.
class GameEventItem {
 public:
  GameEventItem() = default;
  GameEventItem(const GameEventItem& other) : id(other.id) {}
  GameEventItem& operator=(const GameEventItem&) = delete;

  virtual uint32_t getType() const = 0;
  // Runs the destructor and gives the block back to the event pool.
  virtual void destroy();
  virtual void onWritten(bool /*written*/, int32_t /*connectionId*/) {}
  virtual void onDelivered(const int32_t& /*connectionId*/) {}

  uint32_t id = 0;
  // The next record in a queue of a stream manager; a copy is in no queue.
  GameEventItem* next = nullptr;

 protected:
  virtual ~GameEventItem() = default;
};

class GameEvent : public GameEventItem {
 public:
  // The type id in this many bits leads every event on the wire.
  static constexpr uint32_t c_typeBits = 7;

  // Reads the fields after the type id.
  virtual bool read(BitStream& stream) = 0;
  // Writes the type id, then the fields.
  virtual bool write(BitStream& stream) = 0;
};

constexpr uint32_t c_gameEventBlockSize = 256;
constexpr uint32_t c_gameEventPoolBytes = 262144;

// The current event pool; null until one is created.
IMemoryPool* gameEventPool();
// The process's one event pool: the first call creates it (1024 blocks of 256
// bytes through createMemoryPool, chaining overflow pools when full); later
// calls keep it, so every record goes back to the pool it came from.
IMemoryPool* createGameEventPool();
// Makes the pool current (the caller keeps its reference); null clears it.
void setGameEventPool(IMemoryPool* pool);
// A block of the pool for a record of this size; null with no pool (logs
// "mem err") or no block.
void* allocateGameEventBlock(size_t size);

// A record constructed in a pool block; null (nothing constructed) without one.
template <class T, class... Args>
T* newGameEventRecord(Args&&... args) {
  static_assert(sizeof(T) <= c_gameEventBlockSize, "a record fits one pool block");
  void* block = allocateGameEventBlock(sizeof(T));
  return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

// Makes and copies records of one type in event-pool memory.
class GameEventCreator {
 public:
  virtual ~GameEventCreator() = default;
  virtual GameEvent* clone(const GameEvent& source) = 0;
  virtual GameEvent* create() = 0;
};

template <class T>
class GameEventCreatorOf final : public GameEventCreator {
  static_assert(sizeof(T) <= c_gameEventBlockSize, "an event fits one pool block");

 public:
  // A source of another type gets no copy.
  GameEvent* clone(const GameEvent& source) override {
    const T* typed = dynamic_cast<const T*>(&source);
    return typed ? newGameEventRecord<T>(*typed) : nullptr;
  }
  GameEvent* create() override { return newGameEventRecord<T>(); }
};

// Type id to creator; process-wide, never owns the creators.
class GameEventRegistry {
 public:
  static GameEventRegistry& instance();
  // A second creator for a present id is refused with a message.
  bool registerType(uint32_t type, GameEventCreator* creator);
  GameEventCreator* getCreator(uint32_t type) const;

 private:
  GameEventRegistry() = default;
  std::map<uint32_t, GameEventCreator*> m_creators;
};

// The name log messages give an event type; "GENone" for unnamed types.
const char* gameEventTypeName(uint32_t type);
// Writes that name to the stream.
std::ostream& writeGameEventTypeName(std::ostream& out, uint32_t type);

}  // namespace orka::tes2::net
