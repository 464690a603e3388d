#pragma once
// The owned, ordered list of patches that one script load fills. Null
// entries may be added; they are skipped on deletion and by nothing else.
#include <cstdint>
#include <memory>
#include <vector>

namespace orka::tes2::sound {

class SoundPatch;

class SoundPatchList {
 public:
  SoundPatchList() = default;
  virtual ~SoundPatchList();
  SoundPatchList(const SoundPatchList&) = delete;
  SoundPatchList& operator=(const SoundPatchList&) = delete;

  // Appends the patch and takes ownership; returns the new count.
  virtual uint32_t add(SoundPatch* patch);
  // Destroys every patch and empties the list.
  virtual void deleteAll();
  virtual void rewind();
  // The patch at the cursor, then advances; null at the end until rewind.
  virtual SoundPatch* next();

  uint32_t count() const { return static_cast<uint32_t>(m_patches.size()); }

 private:
  std::vector<std::unique_ptr<SoundPatch>> m_patches;
  size_t m_cursor = 0;
};

// A new empty list; the caller owns it.
SoundPatchList* newScriptLineList();

}  // namespace orka::tes2::sound
