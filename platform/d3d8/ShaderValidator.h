#pragma once
// Checks shader token streams before a device takes them: a program (version,
// each instruction's length, registers and version rules, slot limits, end
// token) or a vertex declaration. Token streams come from files, so nothing in
// them is trusted.
#include <cstddef>
#include <cstdint>
#include <string>

namespace orka::d3d8::shader {

// A count for streams that only their own end token bounds (the device calls).
constexpr size_t kUnbounded = static_cast<size_t>(-1);

struct Validation {
  bool ok = false;
  size_t at = 0;       // token index of the fault
  size_t length = 0;   // tokens up to and including the end token, when ok
  std::string message;
};

// With a bounded count the end token must be the last token.
Validation validateProgram(const uint32_t* tokens, size_t count, uint32_t maxVertexConstants = 96);
Validation validateDeclaration(const uint32_t* tokens, size_t count);

}  // namespace orka::d3d8::shader
