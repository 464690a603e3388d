#include "engine/sound/SoundObject.h"

#include <cstddef>

#include "engine/core/IMemoryPool.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/SoundPatchList.h"
#include "engine/sound/SoundPatchSet.h"

namespace orka::tes2::sound {

namespace {

IMemoryPool* s_pool = nullptr;

}  // namespace

uint32_t soundObjectBlockSize() {
  constexpr size_t align = alignof(std::max_align_t);
  return static_cast<uint32_t>((sizeof(SoundObject) + align - 1) & ~(align - 1));
}

bool createSoundObjectPool() {
  if (!s_pool) s_pool = createMemoryPool(soundObjectBlockSize(), soundObjectBlockSize() * c_soundObjectsPerChunk);
  return s_pool != nullptr;
}

IMemoryPool* soundObjectPool() { return s_pool; }

void setSoundObjectPool(IMemoryPool* pool) { s_pool = pool; }

void* SoundObject::operator new(size_t size) noexcept {
  if (!s_pool) {
    ORKA_SOUND_LOG(DTError) << "mem err";
    return nullptr;
  }
  return s_pool->allocate(size);
}

void SoundObject::operator delete(void* block) noexcept {
  if (!block) return;
  if (!s_pool) {
    ORKA_SOUND_LOG(DTError) << "mem err";
    return;
  }
  s_pool->free(block);
}

SoundObject* SoundObject::create() { return new SoundObject(); }

SoundObject::~SoundObject() = default;

uint32_t SoundObject::addPatches(SoundPatchList* list) {
  std::unique_ptr<SoundPatchSet> set;
  if (list) {
    set.reset(newSoundPatchSet());
    if (set && !set->fill(list)) set.reset();
  }
  m_sets.push_back(std::move(set));
  return static_cast<uint32_t>(m_sets.size() - 1);
}

uint32_t SoundObject::loadScript(const std::string& fileName) {
  // The sets copy what they need, so the list goes right after.
  std::unique_ptr<SoundPatchList> list(newScriptLineList());
  ScriptPreprocessor::instance().process(fileName, list.get());
  return addPatches(list.get());
}

SoundPatchSet* SoundObject::getPatchSet(uint32_t index) {
  return index < m_sets.size() ? m_sets[index].get() : nullptr;
}

void SoundObject::playAll() {
  for (auto& set : m_sets)
    if (set) set->startAll();
}

void SoundObject::releaseAll() {
  for (auto& set : m_sets)
    if (set) set->stopAll();
}

void SoundObject::setExtern(uint32_t index, float value) {
  for (auto& set : m_sets)
    if (set) set->setExternAll(index, value);
}

void SoundObject::setTransform(const Mat4* matrix) {
  for (auto& set : m_sets)
    if (set) set->setTransformAll(matrix);
}

void SoundObject::setOwner(world::IObject* owner) {
  for (auto& set : m_sets)
    if (set) set->setOwnerAll(owner);
}

void SoundObject::setAtListener(bool on) {
  for (auto& set : m_sets)
    if (set) set->setAttachedToListenerAll(on);
}

}  // namespace orka::tes2::sound
