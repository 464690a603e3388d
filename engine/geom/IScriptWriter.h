#pragma once
// Objects that can write themselves back as console script.
#include "engine/core/IBase.h"

namespace orka::tes2::io {
class IBasicStream;
}

namespace orka::tes2 {

constexpr InterfaceId IID_IScriptWriter = 923378943;

class IScriptWriter : public IBase {
 public:
  virtual bool writeScript(io::IBasicStream* out) = 0;
};

}  // namespace orka::tes2
