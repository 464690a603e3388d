#pragma once
// The reference count most engine objects share: it starts at one (the
// creator's reference) and the object deletes itself when the last one goes.
// A class with several interfaces names them all; the one addRef/release
// serves each of them. Classes that must be destroyed some other way keep
// their own addRef/release.
#include <cstdint>

namespace orka::tes2 {

template <class Interface, class... More>
class RefCounted : public Interface, public More... {
 public:
  uint32_t addRef() override { return ++m_refCount; }
  uint32_t release() override {
    uint32_t count = --m_refCount;
    if (count == 0) delete this;
    return count;
  }

 protected:
  RefCounted() = default;
  ~RefCounted() override = default;

 private:
  uint32_t m_refCount = 1;
};

}  // namespace orka::tes2
