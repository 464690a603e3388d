#include "engine/sound/SoundPatchList.h"

#include "engine/sound/SoundPatch.h"

namespace orka::tes2::sound {

SoundPatchList::~SoundPatchList() = default;

uint32_t SoundPatchList::add(SoundPatch* patch) {
  m_patches.emplace_back(patch);
  return count();
}

void SoundPatchList::deleteAll() {
  m_patches.clear();
  m_cursor = 0;
}

void SoundPatchList::rewind() { m_cursor = 0; }

SoundPatch* SoundPatchList::next() {
  if (m_cursor >= m_patches.size()) return nullptr;
  return m_patches[m_cursor++].get();
}

SoundPatchList* newScriptLineList() { return new SoundPatchList(); }

}  // namespace orka::tes2::sound
