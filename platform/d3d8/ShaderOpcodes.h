#pragma once
// What the assembler and the validator both know of the vs.1.x and ps.1.x
// instructions and registers: one table, so the two never disagree.
#include <cstdint>
#include <string_view>

namespace orka::d3d8::shader {

// A program version as major << 8 | minor, the low half of its version token.
using Version = uint32_t;
constexpr Version version(uint32_t major, uint32_t minor) { return (major << 8) | minor; }

struct OpcodeInfo {
  std::string_view name;
  uint32_t opcode;
  uint8_t destinations;  // 0 or 1
  uint8_t sources;
  Version vertexMin;     // 0: not in vertex programs
  Version pixelMin;      // 0: not in pixel programs
  uint8_t slots;         // instruction slots taken in a vertex program
  bool texture;          // a pixel program's texture-addressing instruction
};

const OpcodeInfo* findOpcode(uint32_t opcode);
// Case-insensitive.
const OpcodeInfo* findOpcodeByName(std::string_view name);
// Whether the instruction exists in that program kind and version.
bool opcodeAvailable(const OpcodeInfo& info, bool pixel, Version v);

// Literal words after "def"'s destination.
constexpr uint32_t kDefLiterals = 4;

// Program versions the assembler and the validator take.
bool versionSupported(bool pixel, Version v);

// Whether a register may be written (destination) or read (source) in that
// program kind and version. maxVertexConstants bounds c registers of vertex programs.
bool registerAllowed(bool pixel, Version v, bool destination, uint32_t type, uint32_t number,
                     uint32_t maxVertexConstants);

// Slot limits: vertex instructions, pixel arithmetic and texture instructions.
constexpr uint32_t kMaxVertexSlots = 128;
constexpr uint32_t kMaxPixelArithmetic = 8;
constexpr uint32_t kMaxPixelTexture = 4;

}  // namespace orka::d3d8::shader
