#pragma once
// Turns shader names into shaders through its registered shader handlers.
#include "engine/core/IBase.h"

namespace orka::tes2 {

constexpr InterfaceId IID_IShaderManager = 500039;
constexpr ClassId CLSID_ShaderManager = 0x467bc7fe;

class IShaderManager : public IBase {};

// Process-wide: the shader manager singleton.
extern IShaderManager* gShaderManager;

}  // namespace orka::tes2
