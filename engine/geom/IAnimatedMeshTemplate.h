#pragma once
// What the console's skin command needs of an animated mesh template.
#include <string>

#include "engine/core/IBase.h"

namespace orka::tes2::geom {

constexpr InterfaceId IID_IAnimatedMeshTemplate = 0x0d73939f;

class IAnimatedMeshTemplate : public IBase {
 public:
  virtual void setSkin(const std::string& skin) = 0;
};

}  // namespace orka::tes2::geom
