// Shader programs: validated token streams translated into GLSL bodies.
#include "platform/d3d8/GLDevice.h"

namespace orka::d3d8::gl {

bool translateVertexProgram(const uint32_t*, std::string&, std::string& error) {
  error = "vertex programs are not translated yet";
  return false;
}

bool translatePixelProgram(const uint32_t*, std::string&, uint32_t&, std::string& error) {
  error = "pixel programs are not translated yet";
  return false;
}

std::string programVertexSource(const VertexShaderObject&, const FixedKey& key) { return fixedVertexShader(key); }
std::string programFragmentSource(const PixelShaderObject&, const FixedKey& key) { return fixedFragmentShader(key); }

}  // namespace orka::d3d8::gl
