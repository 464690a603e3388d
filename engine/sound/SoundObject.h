#pragma once
// The sound player that world objects, effects, menus and soldiers own: one
// patch set per loaded patch list, with play, release, controller inputs and
// placement forwarded to every set. Objects live in blocks of their own pool,
// made by the sound module's init; create is the only way to make one.
// Main thread only.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace orka::tes2 {
class IMemoryPool;
class Mat4;
}  // namespace orka::tes2
namespace orka::tes2::world {
class IObject;
}

namespace orka::tes2::sound {

class SoundPatchList;
class SoundPatchSet;

class SoundObject {
 public:
  // A new empty object; null ("mem err" logged) while there is no pool.
  static SoundObject* create();
  // Destroys every patch set; the block goes back to the pool.
  virtual ~SoundObject();
  SoundObject(const SoundObject&) = delete;
  SoundObject& operator=(const SoundObject&) = delete;

  // Appends exactly one entry: the set loaded from the list, or an empty
  // entry when there is no list or it loads nothing. Returns the entry's index.
  virtual uint32_t addPatches(SoundPatchList* list);
  // Reads the script into a list of its own and adds it; returns the index.
  virtual uint32_t loadScript(const std::string& fileName);
  // Null at or past the end and for empty entries.
  virtual SoundPatchSet* getPatchSet(uint32_t index);
  virtual void playAll();
  virtual void releaseAll();
  virtual void setExtern(uint32_t index, float value);
  // The matrix is followed, not copied.
  virtual void setTransform(const Mat4* matrix);
  virtual void setOwner(world::IObject* owner);
  virtual void setAtListener(bool on);

  uint32_t entryCount() const { return static_cast<uint32_t>(m_sets.size()); }

  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

 private:
  SoundObject() = default;

  std::vector<std::unique_ptr<SoundPatchSet>> m_sets;
};

// 1024 objects per chunk; further chunks are chained when one is full.
constexpr uint32_t c_soundObjectsPerChunk = 1024;

// Makes the pool when there is none (the sound module's init); false when the
// class registry cannot make one. The pool lives for the rest of the process.
bool createSoundObjectPool();
IMemoryPool* soundObjectPool();
// Installs a pool made elsewhere (tests); the previous one is not freed.
void setSoundObjectPool(IMemoryPool* pool);
// The pool's block size: one object, rounded up to the fundamental alignment.
uint32_t soundObjectBlockSize();

}  // namespace orka::tes2::sound
