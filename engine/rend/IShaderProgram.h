#pragma once
// Device shader programs as the renderer core sees them. The program cache fills them in.
#include <cstdint>
#include <vector>

#include "engine/core/IBase.h"

namespace orka::tes2 {

constexpr InterfaceId IID_IShaderProgram = 500031;
constexpr InterfaceId IID_IVertexShader = 500032;
constexpr InterfaceId IID_IPixelShader = 500033;
constexpr InterfaceId IID_IDeviceVertexShader = 1100070;
constexpr InterfaceId IID_IDevicePixelShader = 1100080;

class IShaderProgram : public IBase {
 public:
  virtual uint32_t getHandle() = 0;
  // Empty for a declaration-only vertex shader.
  virtual const std::vector<uint32_t>& getFunctionTokens() = 0;
  // The field that holds the device handle (a vertex format for declaration-only shaders).
  virtual uint32_t* getHandleSlot() = 0;
};

class IVertexShader : public IShaderProgram {
 public:
  // The declaration tokens built from the stream formats it was made with.
  virtual const std::vector<uint32_t>& getDeclaration() = 0;
};

}  // namespace orka::tes2
