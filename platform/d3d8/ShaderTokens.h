#pragma once
// The 32-bit token format of vertex and pixel shader programs (vs.1.x, ps.1.x)
// and of vertex declarations, with the device's documented numbers. Assembled
// program files hold these tokens as they are, so the values are a file format.
//
// A program is: version token, instructions, end token. An instruction is an
// opcode token (bit 31 clear) followed by its parameter tokens (bit 31 set):
// the destination first, then the sources. 1.x tokens carry no length, so the
// number of parameters comes from the opcode (see ShaderValidator).
#include <cstdint>

namespace orka::d3d8::shader {

// --- Version, end and comment tokens -------------------------------------

constexpr uint32_t kVertexVersionBase = 0xFFFE0000u;
constexpr uint32_t kPixelVersionBase = 0xFFFF0000u;
constexpr uint32_t kVersionKindMask = 0xFFFF0000u;
constexpr uint32_t kVersionMajorShift = 8;
constexpr uint32_t kVersionMajorMask = 0x0000FF00u;
constexpr uint32_t kVersionMinorMask = 0x000000FFu;

constexpr uint32_t vertexVersion(uint32_t major, uint32_t minor) {
  return kVertexVersionBase | (major << kVersionMajorShift) | minor;
}
constexpr uint32_t pixelVersion(uint32_t major, uint32_t minor) {
  return kPixelVersionBase | (major << kVersionMajorShift) | minor;
}
constexpr uint32_t versionMajor(uint32_t token) { return (token & kVersionMajorMask) >> kVersionMajorShift; }
constexpr uint32_t versionMinor(uint32_t token) { return token & kVersionMinorMask; }
constexpr bool isVertexVersion(uint32_t token) { return (token & kVersionKindMask) == kVertexVersionBase; }
constexpr bool isPixelVersion(uint32_t token) { return (token & kVersionKindMask) == kPixelVersionBase; }

constexpr uint32_t kEndToken = 0x0000FFFFu;

// A comment: opcode 0xFFFE with the number of following 32-bit words of free data.
constexpr uint32_t kCommentSizeShift = 16;
constexpr uint32_t kCommentSizeMask = 0x7FFF0000u;
constexpr uint32_t commentToken(uint32_t words) { return 0x0000FFFEu | ((words << kCommentSizeShift) & kCommentSizeMask); }
constexpr uint32_t commentWords(uint32_t token) { return (token & kCommentSizeMask) >> kCommentSizeShift; }

// --- Instruction tokens --------------------------------------------------

constexpr uint32_t kOpcodeMask = 0x0000FFFFu;
// Pixel programs: the instruction runs on the alpha pipe beside the one before it ("+").
constexpr uint32_t kCoIssue = 0x40000000u;
// Set on every parameter token, clear on instruction tokens.
constexpr uint32_t kParameterBit = 0x80000000u;

enum Opcode : uint32_t {
  OpNop = 0,
  OpMov = 1,
  OpAdd = 2,
  OpSub = 3,
  OpMad = 4,
  OpMul = 5,
  OpRcp = 6,
  OpRsq = 7,
  OpDp3 = 8,
  OpDp4 = 9,
  OpMin = 10,
  OpMax = 11,
  OpSlt = 12,
  OpSge = 13,
  OpExp = 14,
  OpLog = 15,
  OpLit = 16,
  OpDst = 17,
  OpLrp = 18,
  OpFrc = 19,
  OpM4x4 = 20,
  OpM4x3 = 21,
  OpM3x4 = 22,
  OpM3x3 = 23,
  OpM3x2 = 24,

  OpTexCoord = 64,
  OpTexKill = 65,
  OpTex = 66,
  OpTexBem = 67,
  OpTexBemL = 68,
  OpTexReg2AR = 69,
  OpTexReg2GB = 70,
  OpTexM3x2Pad = 71,
  OpTexM3x2Tex = 72,
  OpTexM3x3Pad = 73,
  OpTexM3x3Tex = 74,
  OpTexM3x3Diff = 75,
  OpTexM3x3Spec = 76,
  OpTexM3x3VSpec = 77,
  OpExpP = 78,
  OpLogP = 79,
  OpCnd = 80,
  OpDef = 81,
  OpTexReg2RGB = 82,
  OpTexDp3Tex = 83,
  OpTexM3x2Depth = 84,
  OpTexDp3 = 85,
  OpTexM3x3 = 86,
  OpTexDepth = 87,
  OpCmp = 88,
  OpBem = 89,

  OpPhase = 0xFFFD,
  OpComment = 0xFFFE,
  OpEnd = 0xFFFF,
};

// --- Parameter tokens ----------------------------------------------------

constexpr uint32_t kRegisterNumberMask = 0x00001FFFu;
constexpr uint32_t kRegisterTypeShift = 28;
constexpr uint32_t kRegisterTypeMask = 0x70000000u;

enum RegisterType : uint32_t {
  RegTemp = 0,          // r
  RegInput = 1,         // v
  RegConst = 2,         // c
  RegAddress = 3,       // a0 (vertex programs)
  RegTexture = 3,       // t (pixel programs)
  RegRasterOut = 4,     // oPos, oFog, oPts
  RegAttributeOut = 5,  // oD0, oD1
  RegTexCoordOut = 6,   // oT0..oT7
};

// Register numbers of the raster outputs.
enum RasterOut : uint32_t {
  RasterPosition = 0,
  RasterFog = 1,
  RasterPointSize = 2,
};

constexpr uint32_t registerType(uint32_t token) { return (token & kRegisterTypeMask) >> kRegisterTypeShift; }
constexpr uint32_t registerNumber(uint32_t token) { return token & kRegisterNumberMask; }
constexpr uint32_t registerBits(uint32_t type, uint32_t number) {
  return kParameterBit | ((type << kRegisterTypeShift) & kRegisterTypeMask) | (number & kRegisterNumberMask);
}

// Vertex program sources: c[a0.x + n].
constexpr uint32_t kRelativeAddressing = 0x00002000u;

// Destination: write mask, result modifier, result shift.
constexpr uint32_t kWriteX = 0x00010000u;
constexpr uint32_t kWriteY = 0x00020000u;
constexpr uint32_t kWriteZ = 0x00040000u;
constexpr uint32_t kWriteW = 0x00080000u;
constexpr uint32_t kWriteAll = 0x000F0000u;
constexpr uint32_t kWriteMaskMask = 0x000F0000u;

constexpr uint32_t kResultModifierShift = 20;
constexpr uint32_t kResultModifierMask = 0x00F00000u;
constexpr uint32_t kResultSaturate = 0x00100000u;  // _sat

// Signed 4-bit scale: 1 _x2, 2 _x4, 3 _x8, 15 _d2, 14 _d4, 13 _d8.
constexpr uint32_t kResultShiftShift = 24;
constexpr uint32_t kResultShiftMask = 0x0F000000u;
enum ResultShift : uint32_t {
  ShiftNone = 0,
  ShiftX2 = 1,
  ShiftX4 = 2,
  ShiftX8 = 3,
  ShiftD8 = 13,
  ShiftD4 = 14,
  ShiftD2 = 15,
};

// Source: swizzle, two bits a component, the component read into x at bits 16-17.
constexpr uint32_t kSwizzleShift = 16;
constexpr uint32_t kSwizzleMask = 0x00FF0000u;
constexpr uint32_t kSwizzleXShift = 16;
constexpr uint32_t kSwizzleYShift = 18;
constexpr uint32_t kSwizzleZShift = 20;
constexpr uint32_t kSwizzleWShift = 22;
constexpr uint32_t swizzle(uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
  return (x << kSwizzleXShift) | (y << kSwizzleYShift) | (z << kSwizzleZShift) | (w << kSwizzleWShift);
}
constexpr uint32_t kNoSwizzle = swizzle(0, 1, 2, 3);  // 0x00E40000
constexpr uint32_t kReplicateRed = swizzle(0, 0, 0, 0);
constexpr uint32_t kReplicateGreen = swizzle(1, 1, 1, 1);
constexpr uint32_t kReplicateBlue = swizzle(2, 2, 2, 2);
constexpr uint32_t kReplicateAlpha = swizzle(3, 3, 3, 3);
constexpr uint32_t swizzleComponent(uint32_t token, uint32_t index) { return (token >> (kSwizzleShift + 2 * index)) & 3u; }

constexpr uint32_t kSourceModifierShift = 24;
constexpr uint32_t kSourceModifierMask = 0x0F000000u;
enum SourceModifier : uint32_t {
  SrcNone = 0,
  SrcNegate = 1,      // -r
  SrcBias = 2,        // r_bias
  SrcBiasNegate = 3,  // -r_bias
  SrcSign = 4,        // r_bx2
  SrcSignNegate = 5,  // -r_bx2
  SrcComplement = 6,  // 1-r
  SrcX2 = 7,          // r_x2
  SrcX2Negate = 8,    // -r_x2
  SrcDivideZ = 9,     // r_dz
  SrcDivideW = 10,    // r_dw
};

// --- Vertex declaration tokens -------------------------------------------

constexpr uint32_t kDeclTokenTypeShift = 29;
constexpr uint32_t kDeclTokenTypeMask = 0xE0000000u;
enum DeclTokenType : uint32_t {
  DeclNop = 0,
  DeclStream = 1,
  DeclStreamData = 2,
  DeclTessellator = 3,
  DeclConstMemory = 4,
  DeclExtension = 5,
  DeclEnd = 7,
};
constexpr uint32_t declTokenType(uint32_t token) { return (token & kDeclTokenTypeMask) >> kDeclTokenTypeShift; }

constexpr uint32_t kDeclEnd = 0xFFFFFFFFu;
constexpr uint32_t kDeclNop = 0x00000000u;

constexpr uint32_t kDeclStreamNumberMask = 0x0000000Fu;
constexpr uint32_t kDeclStreamTessellator = 0x10000000u;
constexpr uint32_t declStream(uint32_t stream) {
  return (DeclStream << kDeclTokenTypeShift) | (stream & kDeclStreamNumberMask);
}

// Stream data: load a register (bit 28 clear) or skip words (bit 28 set).
constexpr uint32_t kDeclSkipBit = 0x10000000u;
constexpr uint32_t kDeclDataTypeShift = 16;
constexpr uint32_t kDeclDataTypeMask = 0x000F0000u;
constexpr uint32_t kDeclRegisterMask = 0x0000001Fu;
constexpr uint32_t kDeclSkipCountShift = 16;
constexpr uint32_t kDeclSkipCountMask = 0x000F0000u;

enum DeclDataType : uint32_t {
  DeclFloat1 = 0,
  DeclFloat2 = 1,
  DeclFloat3 = 2,
  DeclFloat4 = 3,
  DeclColor = 4,  // packed 8-bit ARGB read as four floats 0..1
  DeclUByte4 = 5,
  DeclShort2 = 6,
  DeclShort4 = 7,
};

constexpr uint32_t declRegister(uint32_t reg, uint32_t type) {
  return (DeclStreamData << kDeclTokenTypeShift) | ((type << kDeclDataTypeShift) & kDeclDataTypeMask) |
         (reg & kDeclRegisterMask);
}
constexpr uint32_t declSkip(uint32_t words) {
  return (DeclStreamData << kDeclTokenTypeShift) | kDeclSkipBit | ((words << kDeclSkipCountShift) & kDeclSkipCountMask);
}

// Constants loaded with the declaration: a token, then count × 4 floats.
constexpr uint32_t kDeclConstCountShift = 25;
constexpr uint32_t kDeclConstCountMask = 0x1E000000u;
constexpr uint32_t kDeclConstAddressMask = 0x0000007Fu;
constexpr uint32_t declConstants(uint32_t firstRegister, uint32_t count) {
  return (DeclConstMemory << kDeclTokenTypeShift) | ((count << kDeclConstCountShift) & kDeclConstCountMask) |
         (firstRegister & kDeclConstAddressMask);
}

// The usual input registers of vertex data.
enum DeclInputRegister : uint32_t {
  InputPosition = 0,
  InputBlendWeight = 1,
  InputBlendIndices = 2,
  InputNormal = 3,
  InputPointSize = 4,
  InputDiffuse = 5,
  InputSpecular = 6,
  InputTexCoord0 = 7,
  InputTexCoord1 = 8,
  InputTexCoord2 = 9,
  InputTexCoord3 = 10,
  InputTexCoord4 = 11,
  InputTexCoord5 = 12,
  InputTexCoord6 = 13,
  InputTexCoord7 = 14,
  InputPosition2 = 15,
  InputNormal2 = 16,
};

}  // namespace orka::d3d8::shader
