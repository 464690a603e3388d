// Vertex declarations: which stream and offset feed each input register.
#include <cstring>

#include "platform/d3d8/GLDevice.h"

namespace orka::d3d8::gl {

namespace {
constexpr uint32_t c_end = 0xFFFFFFFFu;
constexpr uint32_t c_maxTokens = 4096;  // a list without its end stops here
uint32_t dataSize(uint32_t type) {
  switch (type) {
    case 0: case 4: case 5: case 6: return 4;
    case 1: case 7: return 8;
    case 2: return 12;
    case 3: return 16;
    default: return 0;
  }
}
}  // namespace

bool parseDeclaration(const uint32_t* tokens, VertexShaderObject& out) {
  if (!tokens) return false;
  uint32_t stream = 0;
  uint32_t offsets[16] = {};
  for (uint32_t i = 0; i < c_maxTokens; ++i) {
    const uint32_t t = tokens[i];
    if (t == c_end) return true;
    switch (t >> 29) {
      case 0: break;  // no operation
      case 1: stream = t & 0xF; break;
      case 2: {
        const uint32_t count = (t >> 16) & 0xF;
        if (t & (1u << 28)) {
          offsets[stream] += count * 4;
        } else {
          const uint32_t reg = t & 0x1F, size = dataSize(count);
          if (size == 0 || reg >= 16) return false;
          out.elements.push_back(VertexElement{stream, reg, count, offsets[stream]});
          offsets[stream] += size;
        }
        break;
      }
      case 3: break;  // tessellation is not offered
      case 4: {
        const uint32_t count = (t >> 25) & 0xF, address = t & 0x7F;
        if (address + count > 96 || i + 1 + count * 4 > c_maxTokens) return false;
        for (uint32_t c = 0; c < count; ++c) {
          std::array<float, 4> value;
          std::memcpy(value.data(), tokens + i + 1 + c * 4, sizeof value);
          out.constants.emplace_back(address + c, value);
        }
        i += count * 4;
        break;
      }
      case 5: i += (t >> 24) & 0x1F; break;
      default: return false;
    }
  }
  return false;
}

}  // namespace orka::d3d8::gl
