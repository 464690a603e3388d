#pragma once
// Objects with a skeleton of their own (animated bundles, fire arms, the
// soldier's face): their bones and their animation state.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/Mat4.h"

namespace orka::ks {

constexpr tes2::InterfaceId IID_IAnimatedBundle = 50334;

class IAnimatedBundle : public tes2::IBase {
 public:
  // Both do nothing without a skeleton or for a bone it does not have.
  virtual void setBoneLocalTransform(int32_t bone, const tes2::Mat4& transform) = 0;
  // The bone keeps the matrix as its override.
  virtual void setBoneOverride(int32_t bone, const tes2::Mat4& transform) = 0;
  virtual void setAnimationState(int32_t state) = 0;
  // An unknown name changes nothing.
  virtual void setAnimationStateByName(const std::string& name) = 0;
  // An empty name disables the object; otherwise the geometry is attached
  // and a skin is bound to the skeleton.
  virtual void setMesh(const std::string& name) = 0;

 protected:
  ~IAnimatedBundle() override = default;
};

}  // namespace orka::ks
