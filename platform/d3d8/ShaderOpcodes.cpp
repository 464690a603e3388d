#include "platform/d3d8/ShaderOpcodes.h"

#include "platform/d3d8/ShaderTokens.h"

namespace orka::d3d8::shader {

namespace {

constexpr Version V10 = version(1, 0), V11 = version(1, 1), V12 = version(1, 2), V13 = version(1, 3);

constexpr OpcodeInfo kOpcodes[] = {
    {"nop", OpNop, 0, 0, V10, V10, 1, false},
    {"mov", OpMov, 1, 1, V10, V10, 1, false},
    {"add", OpAdd, 1, 2, V10, V10, 1, false},
    {"sub", OpSub, 1, 2, V10, V10, 1, false},
    {"mad", OpMad, 1, 3, V10, V10, 1, false},
    {"mul", OpMul, 1, 2, V10, V10, 1, false},
    {"rcp", OpRcp, 1, 1, V10, 0, 1, false},
    {"rsq", OpRsq, 1, 1, V10, 0, 1, false},
    {"dp3", OpDp3, 1, 2, V10, V10, 1, false},
    {"dp4", OpDp4, 1, 2, V10, V12, 1, false},
    {"min", OpMin, 1, 2, V10, 0, 1, false},
    {"max", OpMax, 1, 2, V10, 0, 1, false},
    {"slt", OpSlt, 1, 2, V10, 0, 1, false},
    {"sge", OpSge, 1, 2, V10, 0, 1, false},
    {"exp", OpExp, 1, 1, V10, 0, 10, false},
    {"log", OpLog, 1, 1, V10, 0, 10, false},
    {"lit", OpLit, 1, 1, V10, 0, 3, false},
    {"dst", OpDst, 1, 2, V10, 0, 1, false},
    {"lrp", OpLrp, 1, 3, 0, V10, 1, false},
    {"frc", OpFrc, 1, 1, V10, 0, 3, false},
    {"m4x4", OpM4x4, 1, 2, V10, 0, 4, false},
    {"m4x3", OpM4x3, 1, 2, V10, 0, 3, false},
    {"m3x4", OpM3x4, 1, 2, V10, 0, 4, false},
    {"m3x3", OpM3x3, 1, 2, V10, 0, 3, false},
    {"m3x2", OpM3x2, 1, 2, V10, 0, 2, false},
    {"expp", OpExpP, 1, 1, V10, 0, 1, false},
    {"logp", OpLogP, 1, 1, V10, 0, 1, false},
    {"cnd", OpCnd, 1, 3, 0, V10, 1, false},
    {"cmp", OpCmp, 1, 3, 0, V12, 1, false},
    {"def", OpDef, 1, 0, 0, V10, 0, false},
    {"texcoord", OpTexCoord, 1, 0, 0, V10, 1, true},
    {"texkill", OpTexKill, 1, 0, 0, V10, 1, true},
    {"tex", OpTex, 1, 0, 0, V10, 1, true},
    {"texbem", OpTexBem, 1, 1, 0, V10, 1, true},
    {"texbeml", OpTexBemL, 1, 1, 0, V10, 1, true},
    {"texreg2ar", OpTexReg2AR, 1, 1, 0, V10, 1, true},
    {"texreg2gb", OpTexReg2GB, 1, 1, 0, V10, 1, true},
    {"texm3x2pad", OpTexM3x2Pad, 1, 1, 0, V10, 1, true},
    {"texm3x2tex", OpTexM3x2Tex, 1, 1, 0, V10, 1, true},
    {"texm3x3pad", OpTexM3x3Pad, 1, 1, 0, V10, 1, true},
    {"texm3x3tex", OpTexM3x3Tex, 1, 1, 0, V10, 1, true},
    {"texm3x3spec", OpTexM3x3Spec, 1, 2, 0, V10, 1, true},
    {"texm3x3vspec", OpTexM3x3VSpec, 1, 1, 0, V10, 1, true},
    {"texreg2rgb", OpTexReg2RGB, 1, 1, 0, V12, 1, true},
    {"texdp3tex", OpTexDp3Tex, 1, 1, 0, V12, 1, true},
    {"texdp3", OpTexDp3, 1, 1, 0, V12, 1, true},
    {"texm3x3", OpTexM3x3, 1, 1, 0, V12, 1, true},
    {"texm3x2depth", OpTexM3x2Depth, 1, 1, 0, V13, 1, true},
};

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

const OpcodeInfo* findOpcode(uint32_t opcode) {
  for (const OpcodeInfo& info : kOpcodes)
    if (info.opcode == opcode) return &info;
  return nullptr;
}

const OpcodeInfo* findOpcodeByName(std::string_view name) {
  for (const OpcodeInfo& info : kOpcodes)
    if (equalNoCase(info.name, name)) return &info;
  return nullptr;
}

bool opcodeAvailable(const OpcodeInfo& info, bool pixel, Version v) {
  const Version min = pixel ? info.pixelMin : info.vertexMin;
  return min != 0 && v >= min;
}

bool versionSupported(bool pixel, Version v) {
  return pixel ? (v >= V10 && v <= V13) : (v == V10 || v == V11);
}

bool registerAllowed(bool pixel, Version v, bool destination, uint32_t type, uint32_t number,
                     uint32_t maxVertexConstants) {
  if (pixel) {
    switch (type) {
      case RegTemp: return number < 2;
      case RegInput: return !destination && number < 2;
      case RegConst: return number < 8;  // written only by def, which the callers check
      case RegTexture: return number < 4;
      default: return false;
    }
  }
  if (destination) {
    switch (type) {
      case RegTemp: return number < 12;
      case RegAddress: return v >= V11 && number == 0;
      case RegRasterOut: return number <= RasterPointSize;
      case RegAttributeOut: return number < 2;
      case RegTexCoordOut: return number < 8;
      default: return false;
    }
  }
  switch (type) {
    case RegTemp: return number < 12;
    case RegInput: return number < 16;
    case RegConst: return number < maxVertexConstants;
    default: return false;
  }
}

}  // namespace orka::d3d8::shader
