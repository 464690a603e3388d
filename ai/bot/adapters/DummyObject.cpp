#include "ai/bot/adapters/DummyObject.h"

#include "engine/core/Debug.h"
#include "engine/world/BlockPool.h"
#include "engine/world/WorldPools.h"

namespace orka::ks::ai {

tes2::world::IObjectTemplate* DummyObjectTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_DummyObjectTemplate ? this : nullptr;
}

// The object pool's operator new logs "mem err" and gives null without a pool.
tes2::world::IObject* DummyObjectTemplate::createObject() { return new DummyObject(this); }

void DummyObject::logWithoutPool() {
  if (!tes2::world::objectPool().exists()) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "mem err";
}

uint32_t DummyObject::release() {
  const uint32_t count = --m_refCount;
  if (count == 0) {
    teardown();
    delete this;
  }
  return count;
}

tes2::IBase* DummyObject::queryInterface(tes2::InterfaceId iid) {
  if (iid == tes2::IID_IBase || iid == tes2::world::IID_IObject) return static_cast<tes2::world::IObject*>(this);
  return nullptr;
}

}  // namespace orka::ks::ai
