// Shader sources from the fuzzer's bytes, assembled as vertex and as pixel
// programs. What assembles must pass the validator and end in the end token;
// what fails must say so in text and leave no tokens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/d3d8/ShaderAssembler.h"
#include "platform/d3d8/ShaderTokens.h"
#include "platform/d3d8/ShaderValidator.h"

using namespace orka::d3d8::shader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (ProgramKind kind : {ProgramKind::Vertex, ProgramKind::Pixel}) {
    const Assembly a = assembleShader(text, "fuzz", kind);
    if (!a.ok()) {
      if (!a.tokens.empty()) std::abort();
      continue;
    }
    if (a.tokens.empty() || a.tokens.back() != kEndToken) std::abort();
    if (!validateProgram(a.tokens.data(), a.tokens.size()).ok) std::abort();
  }
  return 0;
}
