#include "engine/sound/SoundPatchList.h"

#include "engine/sound/SoundPatch.h"

namespace orka::tes2::sound {

SoundPatchList::SoundPatchList() = default;

SoundPatchList::~SoundPatchList() { deleteAll(); }

uint32_t SoundPatchList::add(SoundPatch* patch) {
  Node* node = new Node{m_head.previous, &m_head, patch};
  m_head.previous->next = node;
  m_head.previous = node;
  return ++m_count;
}

void SoundPatchList::deleteAll() {
  for (Node* node = m_head.next; node != &m_head;) {
    Node* following = node->next;
    delete node->object;
    delete node;
    node = following;
  }
  m_head.next = m_head.previous = &m_head;
  m_cursor = &m_head;
  m_count = 0;
}

void SoundPatchList::rewind() { m_cursor = m_head.next; }

SoundPatch* SoundPatchList::next() {
  if (m_cursor == &m_head) return nullptr;
  SoundPatch* object = m_cursor->object;
  m_cursor = m_cursor->next;
  return object;
}

SoundPatchList* newScriptLineList() { return new SoundPatchList(); }

}  // namespace orka::tes2::sound
