#pragma once
// Assembles vs.1.0/1.1 and ps.1.0 to 1.3 source text into shader tokens, in
// process. Any diagnostic counts as failure: the caller gets the text, one
// "<file>(<line>): error: <message>" line each, and no tokens. The result has
// passed the validator.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orka::d3d8::shader {

enum class ProgramKind { Vertex, Pixel };

struct Assembly {
  std::vector<uint32_t> tokens;  // empty when diagnostics were printed
  std::string diagnostics;
  bool ok() const { return diagnostics.empty(); }
};

// kind: what the file must hold (".vs" vertex, ".ps" pixel).
Assembly assembleShader(std::string_view source, const std::string& fileName, ProgramKind kind);

}  // namespace orka::d3d8::shader
