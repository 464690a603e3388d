#pragma once
// The owned, ordered list of patches that one script load fills: circular and
// doubly linked around a head node. Null entries may be added; they are
// skipped on deletion and by nothing else.
#include <cstdint>

namespace orka::tes2::sound {

class SoundPatch;

class SoundPatchList {
 public:
  SoundPatchList();
  virtual ~SoundPatchList();
  // The head lives inside the list: neither copied nor moved.
  SoundPatchList(const SoundPatchList&) = delete;
  SoundPatchList& operator=(const SoundPatchList&) = delete;

  // Appends the patch and takes ownership; returns the new count.
  virtual uint32_t add(SoundPatch* patch);
  // Destroys every patch and empties the list.
  virtual void deleteAll();
  virtual void rewind();
  // The patch at the cursor, then advances; null once the cursor is back at
  // the head, until rewind.
  virtual SoundPatch* next();

  uint32_t count() const { return m_count; }

 private:
  struct Node {
    Node* previous;
    Node* next;
    SoundPatch* object;
  };

  Node m_head{&m_head, &m_head, nullptr};
  Node* m_cursor = &m_head;
  uint32_t m_count = 0;
};

// A new empty list; the caller owns it.
SoundPatchList* newScriptLineList();

}  // namespace orka::tes2::sound
