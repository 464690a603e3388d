// Assembled shader files and vertex declarations from the fuzzer's bytes,
// read as little-endian tokens the way the program cache reads them. A stream
// the bounded check accepts must measure the same when only its end token
// bounds it, as the device reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "platform/d3d8/ShaderValidator.h"

using namespace orka::d3d8::shader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint32_t> tokens(size / 4);
  for (size_t i = 0; i < tokens.size(); ++i) tokens[i] = orka::tes2::getLE32(data + 4 * i);
  // The first byte picks the constant count the device would allow.
  const uint32_t constants = size ? 96u + data[0] : 96u;
  const Validation program = validateProgram(tokens.data(), tokens.size(), constants);
  if (program.ok) {
    if (program.length != tokens.size()) std::abort();
    if (validateProgram(tokens.data(), kUnbounded, constants).length != program.length) std::abort();
  }
  const Validation declaration = validateDeclaration(tokens.data(), tokens.size());
  if (declaration.ok && validateDeclaration(tokens.data(), kUnbounded).length != tokens.size()) std::abort();
  return 0;
}
