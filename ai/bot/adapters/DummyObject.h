#pragma once
// The AI module's one object kind: a plain simple object with no behaviour of
// its own, which the AI uses as a placeholder. Scripts create its templates
// by the class id string "orka.ks.ai.DummyObject".
#include <cstddef>
#include <cstdint>

#include "engine/world/ObjectTemplate.h"
#include "engine/world/SimpleObject.h"

namespace orka::ks::ai {

constexpr tes2::ClassId CLSID_DummyObjectTemplate = 9990003;
inline constexpr const char* c_dummyObjectClassName = "orka.ks.ai.DummyObject";

class DummyObjectTemplate : public tes2::world::SimpleObjectTemplate {
 public:
  tes2::ClassId getClassId() override { return CLSID_DummyObjectTemplate; }
  // Only the dummy family: the simple-object property commands must not reach it.
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // Null, with "mem err" logged, while the object pool does not exist.
  tes2::world::IObject* createObject() override;

  bool isDummy() const { return m_dummy; }

 private:
  bool m_dummy = true;
};

class DummyObject final : public tes2::world::SimpleObjectImpl {
 public:
  explicit DummyObject(DummyObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate, objectTemplate) {}
  // From the object pool; null ("mem err" logged) while it does not exist.
  static void* operator new(std::size_t size) noexcept { return SimpleObjectImpl::operator new(size); }
  // Logs "mem err" when the pool is gone; the block then never came from it.
  // Inline, so the compiler pairs it with the pool's operator new above.
  static void operator delete(void* block) noexcept {
    logWithoutPool();
    SimpleObjectImpl::operator delete(block);
  }

  uint32_t addRef() override { return ++m_refCount; }
  // Destroys the object at 0.
  uint32_t release() override;
  // The object for 1 and 50040 only.
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void releaseAfterDestroy() override { release(); }

 private:
  static void logWithoutPool();
  ~DummyObject() override = default;

  uint32_t m_refCount = 1;
};

}  // namespace orka::ks::ai
