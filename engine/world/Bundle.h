#pragma once
// Bundle: the object of a bundle template. Its parts are made in its
// construction; it passes events and the input id down to them and can throw
// a destroyed part off.
#include <cstdint>

#include "engine/world/SimpleObject.h"

namespace orka::tes2::world {

class BundleImpl : public SimpleObjectImpl {
 public:
  void handleEvent(int32_t event, intptr_t value) override;
  void setInputId(uint8_t id) override;

  // The part's placement in its parent's bundle template, or the identity.
  const Mat4& getTemplateChildTransform();

 protected:
  explicit BundleImpl(IObjectTemplate* objectTemplate);
  ~BundleImpl() override = default;

 private:
  void breakOff();
};

using Bundle = ObjectShell<BundleImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
