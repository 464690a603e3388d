#pragma once
// A counted reference to an engine object: each CountedRef holds one reference
// that copying adds and destruction releases, so standard containers of them
// keep their objects alive.
#include <utility>

#include "engine/core/IBase.h"

namespace orka::tes2 {

template <class T = IBase>
class CountedRef {
 public:
  CountedRef() = default;
  // Takes a reference of its own on the object.
  explicit CountedRef(T* object) : m_object(object) {
    if (m_object) m_object->addRef();
  }
  // Takes over a reference the caller already holds (a create operation's result).
  static CountedRef adopt(T* object) {
    CountedRef ref;
    ref.m_object = object;
    return ref;
  }
  CountedRef(const CountedRef& o) : CountedRef(o.m_object) {}
  CountedRef(CountedRef&& o) noexcept : m_object(std::exchange(o.m_object, nullptr)) {}
  CountedRef& operator=(CountedRef o) noexcept {
    std::swap(m_object, o.m_object);
    return *this;
  }
  ~CountedRef() {
    if (m_object) m_object->release();
  }

  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  T* m_object = nullptr;
};

}  // namespace orka::tes2
