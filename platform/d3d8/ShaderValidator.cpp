#include "platform/d3d8/ShaderValidator.h"

#include <algorithm>

#include "platform/d3d8/ShaderOpcodes.h"
#include "platform/d3d8/ShaderTokens.h"

namespace orka::d3d8::shader {

namespace {

// Longer than any program or declaration the 1.x limits allow.
constexpr size_t kMaxTokens = 1u << 16;
constexpr uint32_t kReservedParameterBits = 0x0000C000u;

std::string hex(uint32_t value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) text.push_back(digits[(value >> shift) & 0xF]);
  return text;
}

std::string versionName(bool pixel, Version v) {
  return std::string(pixel ? "ps." : "vs.") + std::to_string(v >> 8) + "." + std::to_string(v & 0xFF);
}

std::string registerName(bool pixel, uint32_t type, uint32_t number) {
  const std::string n = std::to_string(number);
  switch (type) {
    case RegTemp: return "r" + n;
    case RegInput: return "v" + n;
    case RegConst: return "c" + n;
    case RegTexture: return pixel ? "t" + n : "a" + n;
    case RegRasterOut:
      return number == RasterPosition ? "oPos" : number == RasterFog ? "oFog" : number == RasterPointSize ? "oPts" : "o" + n;
    case RegAttributeOut: return "oD" + n;
    case RegTexCoordOut: return "oT" + n;
    default: return "register type " + std::to_string(type);
  }
}

Validation failure(size_t at, std::string message) {
  Validation v;
  v.at = at;
  v.message = std::move(message);
  return v;
}

size_t limitOf(size_t count) { return std::min(count, kMaxTokens); }

std::string pastEnd(size_t count, size_t limit) {
  return count > limit ? "the stream is too long" : "the stream ends before its end token";
}

}  // namespace

Validation validateProgram(const uint32_t* tokens, size_t count, uint32_t maxVertexConstants) {
  const size_t limit = tokens ? limitOf(count) : 0;
  if (limit == 0) return failure(0, "no version token");
  const uint32_t versionToken = tokens[0];
  const bool pixel = isPixelVersion(versionToken);
  if (!pixel && !isVertexVersion(versionToken)) return failure(0, "not a version token: " + hex(versionToken));
  const Version ver = versionToken & 0xFFFF;
  if (!versionSupported(pixel, ver)) return failure(0, "unsupported version " + versionName(pixel, ver));
  const std::string in = " in " + versionName(pixel, ver);

  uint32_t slots = 0, arithmetic = 0, texture = 0;
  bool arithmeticSeen = false, instructionSeen = false, lastArithmetic = false;
  size_t i = 1;
  for (;;) {
    if (i >= limit) return failure(i, pastEnd(count, limit));
    const uint32_t token = tokens[i];
    if (token == kEndToken) {
      if (count != kUnbounded && i + 1 != count) return failure(i + 1, "tokens after the end token");
      Validation ok;
      ok.ok = true;
      ok.length = i + 1;
      return ok;
    }
    if (token & kParameterBit) return failure(i, "parameter token where an instruction was expected");
    const uint32_t opcode = token & kOpcodeMask;
    if (opcode == OpComment) {
      const size_t words = commentWords(token);
      if (words >= limit - i) return failure(i, "comment runs past the end");
      i += 1 + words;
      continue;
    }
    const OpcodeInfo* info = findOpcode(opcode);
    if (!info) return failure(i, "unknown opcode " + std::to_string(opcode));
    const std::string name(info->name);
    if (!opcodeAvailable(*info, pixel, ver)) return failure(i, name + " is not available" + in);
    const bool coIssue = (token & kCoIssue) != 0;
    if (token & ~(kOpcodeMask | kCoIssue)) return failure(i, "reserved bits set in " + name);
    if (coIssue && (!pixel || !lastArithmetic || info->texture || opcode == OpDef)) {
      return failure(i, name + " cannot be co-issued here");
    }
    if (pixel && opcode == OpDef && instructionSeen) return failure(i, "def after instructions");
    const size_t at = i++;

    if (info->destinations) {
      if (i >= limit) return failure(i, name + " runs past the end");
      const uint32_t d = tokens[i];
      if (!(d & kParameterBit)) return failure(i, name + " has no destination");
      const uint32_t type = registerType(d), number = registerNumber(d);
      const std::string reg = registerName(pixel, type, number);
      if (d & (kRelativeAddressing | kReservedParameterBits)) return failure(i, "reserved bits set in destination " + reg);
      if (opcode == OpDef) {
        if (type != RegConst || number >= 8) return failure(i, "def needs a constant register c0..c7");
      } else if (pixel && type == RegConst) {
        return failure(i, "constant registers cannot be written");
      } else if (!registerAllowed(pixel, ver, true, type, number, maxVertexConstants)) {
        return failure(i, reg + " cannot be written" + in);
      }
      if (!pixel && type == RegAddress && opcode != OpMov) return failure(i, "a0 is written only by mov");
      if (!pixel && (d & (kResultModifierMask | kResultShiftMask))) {
        return failure(i, "result modifiers belong to pixel programs");
      }
      if (pixel) {
        const uint32_t shift = (d & kResultShiftMask) >> kResultShiftShift;
        const uint32_t modifier = d & kResultModifierMask;
        if (shift != ShiftNone && shift != ShiftX2 && shift != ShiftX4 && shift != ShiftD2) {
          return failure(i, "unsupported result shift" + in);
        }
        if (modifier != 0 && modifier != kResultSaturate) return failure(i, "unsupported result modifier");
      }
      if (!(d & kWriteMaskMask)) return failure(i, "empty write mask");
      ++i;
    }
    if (opcode == OpDef) {
      if (kDefLiterals > limit - i) return failure(i, "def runs past the end");
      i += kDefLiterals;
    }

    // A vertex instruction reads at most one constant and one input register.
    uint32_t constantKey = 0, inputKey = 0;
    bool constantSeen = false, inputSeen = false;
    for (uint32_t s = 0; s < info->sources; ++s, ++i) {
      if (i >= limit) return failure(i, name + " runs past the end");
      const uint32_t src = tokens[i];
      if (!(src & kParameterBit)) return failure(i, name + " is missing a source");
      const uint32_t type = registerType(src), number = registerNumber(src);
      const std::string reg = registerName(pixel, type, number);
      const bool relative = (src & kRelativeAddressing) != 0;
      if (src & kReservedParameterBits) return failure(i, "reserved bits set in source " + reg);
      if (relative && (pixel || ver < version(1, 1) || type != RegConst)) {
        return failure(i, "relative addressing is for vs.1.1 constants only");
      }
      if (!registerAllowed(pixel, ver, false, type, number, maxVertexConstants)) {
        return failure(i, reg + " cannot be read" + in);
      }
      const uint32_t modifier = (src & kSourceModifierMask) >> kSourceModifierShift;
      if (pixel ? modifier > SrcComplement : (modifier != SrcNone && modifier != SrcNegate)) {
        return failure(i, "unsupported source modifier" + in);
      }
      if (!pixel && (type == RegConst || type == RegInput)) {
        const uint32_t key = src & (kRegisterNumberMask | kRelativeAddressing);
        bool& seen = type == RegConst ? constantSeen : inputSeen;
        uint32_t& held = type == RegConst ? constantKey : inputKey;
        if (seen && held != key) {
          return failure(i, std::string("only one ") + (type == RegConst ? "constant" : "input") +
                                " register may be read by an instruction");
        }
        seen = true;
        held = key;
      }
    }

    if (!pixel) {
      slots += info->slots;
      if (slots > kMaxVertexSlots) return failure(at, "more than 128 instruction slots");
    } else if (opcode != OpDef) {
      instructionSeen = true;
      if (info->texture) {
        if (arithmeticSeen) return failure(at, name + " follows an arithmetic instruction");
        if (++texture > kMaxPixelTexture) return failure(at, "more than 4 texture instructions");
      } else if (opcode != OpNop) {
        arithmeticSeen = true;
        if (!coIssue && ++arithmetic > kMaxPixelArithmetic) return failure(at, "more than 8 arithmetic instructions");
      }
    }
    lastArithmetic = pixel && !info->texture && opcode != OpDef && opcode != OpNop;
  }
}

Validation validateDeclaration(const uint32_t* tokens, size_t count) {
  const size_t limit = tokens ? limitOf(count) : 0;
  bool streamSeen = false;
  for (size_t i = 0;;) {
    if (i >= limit) return failure(i, pastEnd(count, limit));
    const uint32_t token = tokens[i];
    if (token == kDeclEnd) {
      if (count != kUnbounded && i + 1 != count) return failure(i + 1, "tokens after the end token");
      Validation ok;
      ok.ok = true;
      ok.length = i + 1;
      return ok;
    }
    switch (declTokenType(token)) {
      case DeclNop:
        if (token != kDeclNop) return failure(i, "reserved bits set in " + hex(token));
        ++i;
        break;
      case DeclStream:
        if (token & ~(kDeclTokenTypeMask | kDeclStreamTessellator | kDeclStreamNumberMask)) {
          return failure(i, "reserved bits set in stream token " + hex(token));
        }
        streamSeen = true;
        ++i;
        break;
      case DeclStreamData:
        if (!streamSeen) return failure(i, "vertex data before a stream token");
        if (token & kDeclSkipBit) {
          if (token & ~(kDeclTokenTypeMask | kDeclSkipBit | kDeclSkipCountMask)) {
            return failure(i, "reserved bits set in " + hex(token));
          }
        } else {
          if (token & ~(kDeclTokenTypeMask | kDeclDataTypeMask | kDeclRegisterMask)) {
            return failure(i, "reserved bits set in " + hex(token));
          }
          if (((token & kDeclDataTypeMask) >> kDeclDataTypeShift) > DeclShort4) {
            return failure(i, "unknown data type in " + hex(token));
          }
          if ((token & kDeclRegisterMask) > InputNormal2) return failure(i, "input register out of range");
        }
        ++i;
        break;
      case DeclConstMemory: {
        const size_t words = 4 * ((token & kDeclConstCountMask) >> kDeclConstCountShift);
        if (words >= limit - i) return failure(i, "constants run past the end");
        i += 1 + words;
        break;
      }
      default: return failure(i, "unsupported declaration token " + hex(token));
    }
  }
}

}  // namespace orka::d3d8::shader
