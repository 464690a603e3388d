#pragma once
// The interface of the editor tools. The tools' own operations come with the
// editor; for now a tool is an object the class registry can make.
#include "engine/core/IBase.h"

namespace orka::tes2::tool {

constexpr InterfaceId IID_ITool = 850006;

class ITool : public IBase {};

}  // namespace orka::tes2::tool
