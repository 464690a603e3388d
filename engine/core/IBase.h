#pragma once
// The engine's object model: every interface starts with addRef, release and
// queryInterface. queryInterface adds no reference; objects returned by create
// operations carry one reference owned by the receiver.
#include <cstdint>

namespace orka::tes2 {

using InterfaceId = uint32_t;
using ClassId = uint32_t;

constexpr InterfaceId IID_IBase = 1;

class IBase {
 public:
  virtual uint32_t addRef() = 0;
  virtual uint32_t release() = 0;
  // The object seen through the interface, or null when it does not implement it.
  virtual IBase* queryInterface(InterfaceId iid) = 0;

 protected:
  virtual ~IBase() = default;
};

// Asks an object for an interface and casts the answer to its C++ type.
template <class I>
I* queryAs(IBase* object, InterfaceId iid) {
  return object ? static_cast<I*>(object->queryInterface(iid)) : nullptr;
}

}  // namespace orka::tes2
