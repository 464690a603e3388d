#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d8/ShaderAssembler.h"
#include "platform/d3d8/ShaderTokens.h"
#include "platform/d3d8/ShaderValidator.h"

namespace orka::d3d8::shader {
namespace {

using Tokens = std::vector<uint32_t>;

TEST(ShaderAssemblerTest, VertexProgramEncodesRegistersMasksSwizzlesAndRelativeConstants) {
  const char* source =
      "vs.1.1 ; transform\n"
      "m4x4 oPos, v0, c0\n"
      "mov oD0, v5   // colour\n"
      "mad r0.xy, -v7.yx, c[a0.x + 17], r1.w\n"
      "mov a0.x, v1.x\n"
      "mov oT0.xy, v7\n";
  const Assembly a = assembleShader(source, "t.vs", ProgramKind::Vertex);
  ASSERT_TRUE(a.ok()) << a.diagnostics;
  const Tokens expected = {0xFFFE0101, 0x00000014, 0xC00F0000, 0x90E40000, 0xA0E40000, 0x00000001,
                           0xD00F0000, 0x90E40005, 0x00000004, 0x80030000, 0x91010007, 0xA0E42011,
                           0x80FF0001, 0x00000001, 0xB0010000, 0x90000001, 0x00000001, 0xE0030000,
                           0x90E40007, 0x0000FFFF};
  EXPECT_EQ(a.tokens, expected);
}

TEST(ShaderAssemblerTest, PixelProgramEncodesDefModifiersAndCoIssue) {
  const char* source =
      "ps.1.1\n"
      "def c0, 1.0, 0.5, 0, -2\n"
      "tex t0\n"
      "mul_x2 r0, t0, v0\n"
      "+mov_sat r0.a, 1-c0\n"
      "cnd r0, r0.a, t0, -v0_bias\n";
  const Assembly a = assembleShader(source, "t.ps", ProgramKind::Pixel);
  ASSERT_TRUE(a.ok()) << a.diagnostics;
  const Tokens expected = {0xFFFF0101, 0x00000051, 0xA00F0000, 0x3F800000, 0x3F000000, 0x00000000,
                           0xC0000000, 0x00000042, 0xB00F0000, 0x00000005, 0x810F0000, 0xB0E40000,
                           0x90E40000, 0x40000001, 0x80180000, 0xA6E40000, 0x00000050, 0x800F0000,
                           0x80FF0000, 0xB0E40000, 0x93E40000, 0x0000FFFF};
  EXPECT_EQ(a.tokens, expected);
}

TEST(ShaderAssemblerTest, DiagnosticsNameFileAndLineAndLeaveNoTokens) {
  struct Case {
    const char* source;
    ProgramKind kind;
    const char* diagnostics;
  };
  const Case cases[] = {
      {"", ProgramKind::Vertex, "t(1): error: no version statement\n"},
      {"; only\nmov r0, v0\n", ProgramKind::Vertex,
       "t(2): error: expected a version statement (vs.1.1 or ps.1.x), found \"mov r0, v0\"\n"},
      {"ps.1.1\n", ProgramKind::Vertex, "t(1): error: a vertex program file holds ps.1.1\n"},
      {"vs.2.0\n", ProgramKind::Vertex, "t(1): error: unsupported version vs.2.0\n"},
      {"vs.1.1\nmov r0, v0\nfoo r0, v0\n", ProgramKind::Vertex, "t(3): error: unknown instruction \"foo\"\n"},
      // CR LF counts lines as LF does.
      {"vs.1.1\r\n\r\nmov r12, v0\r\n", ProgramKind::Vertex, "t(3): error: r12 cannot be written in vs.1.1\n"},
      {"vs.1.1\n/* two\nlines */ mov oPos, v9x\n", ProgramKind::Vertex, "t(3): error: unknown register \"v9x\"\n"},
      {"vs.1.1\nadd r0, c1, c2\n", ProgramKind::Vertex,
       "t(2): error: only one constant register may be read by an instruction\n"},
      {"vs.1.1\nmov r0, c96\n", ProgramKind::Vertex, "t(2): error: c96 cannot be read in vs.1.1\n"},
      {"vs.1.0\nmov a0.x, v0.x\n", ProgramKind::Vertex, "t(2): error: a0 cannot be written in vs.1.0\n"},
      {"vs.1.1\nmov r0, v0,\n", ProgramKind::Vertex, "t(2): error: mov takes 2 operands, found 3\n"},
      {"vs.1.1\nmov_sat r0, v0\n", ProgramKind::Vertex, "t(2): error: result modifiers belong to pixel programs\n"},
      {"vs.1.1\nmov r0.yx, v0\n", ProgramKind::Vertex, "t(2): error: invalid write mask \"yx\"\n"},
      {"ps.1.1\nmov r0, t0\ntex t0\n", ProgramKind::Pixel, "t(3): error: tex follows an arithmetic instruction\n"},
      {"ps.1.1\ndp4 r0, t0, v0\n", ProgramKind::Pixel, "t(2): error: dp4 is not available in ps.1.1\n"},
      {"ps.1.1\ndef c0, 1.0, zz, 0, 0\n", ProgramKind::Pixel, "t(2): error: def needs four numbers, found \"zz\"\n"},
      {"ps.1.3\ntex t4\n", ProgramKind::Pixel, "t(2): error: t4 cannot be written in ps.1.3\n"},
  };
  for (const Case& c : cases) {
    const Assembly a = assembleShader(c.source, "t", c.kind);
    EXPECT_EQ(a.diagnostics, c.diagnostics) << c.source;
    EXPECT_TRUE(a.tokens.empty()) << c.source;
  }
}

TEST(ShaderValidatorTest, ProgramsNeedVersionKnownLengthsRegistersAndAClosingEnd) {
  struct Case {
    Tokens tokens;
    bool ok;
  };
  const Case cases[] = {
      {{0xFFFE0101, 0x0000FFFF}, true},
      {{0xFFFF0103, 0x0000FFFF}, true},
      {{0xFFFE0101, commentToken(1), 0x12345678, 0x0000FFFF}, true},
      {{}, false},
      {{0x12345678, 0x0000FFFF}, false},                               // not a version
      {{0xFFFE0200, 0x0000FFFF}, false},                               // vs.2.0
      {{0xFFFF0104, 0x0000FFFF}, false},                               // ps.1.4
      {{0xFFFE0101, 0x00000001, 0x800F0000, 0x90E40000}, false},       // no end token
      {{0xFFFE0101, 0x00000001, 0x800F0000, 0x0000FFFF}, false},       // mov short of a source
      {{0xFFFE0101, 0x00000063, 0x0000FFFF}, false},                   // unknown opcode
      {{0xFFFE0101, 0x0000FFFF, 0x00000000}, false},                   // tokens after the end
      {{0xFFFE0101, commentToken(5), 0x0000FFFF}, false},              // comment past the end
      {{0xFFFE0101, 0x00000001, 0x800F000C, 0x90E40000, 0x0000FFFF}, false},  // r12
      {{0xFFFE0101, 0x00000001, 0x800F0000, 0x90E40010, 0x0000FFFF}, false},  // v16
      {{0xFFFF0101, 0x00000001, 0xA00F0000, 0xB0E40000, 0x0000FFFF}, false},  // writes c0
  };
  for (const Case& c : cases) {
    const Validation v = validateProgram(c.tokens.data(), c.tokens.size());
    EXPECT_EQ(v.ok, c.ok) << (c.tokens.empty() ? 0u : c.tokens.size()) << " tokens: " << v.message;
    if (v.ok) {
      EXPECT_EQ(v.length, c.tokens.size());
    }
  }
  // The device's form: the end token bounds the stream.
  const uint32_t bare[] = {0xFFFE0101, 0x00000001, 0x800F0000, 0x90E40000, 0x0000FFFF};
  EXPECT_EQ(validateProgram(bare, kUnbounded).length, 5u);
  // Constants past 96 are there when the device has them.
  const uint32_t high[] = {0xFFFE0101, 0x00000001, 0x800F0000, 0xA0E40064, 0x0000FFFF};
  EXPECT_FALSE(validateProgram(high, 5).ok);
  EXPECT_TRUE(validateProgram(high, 5, 256).ok);
}

TEST(ShaderValidatorTest, DeclarationsNeedStreamsKnownTypesAndTheEndToken) {
  struct Case {
    Tokens tokens;
    bool ok;
  };
  const Case cases[] = {
      {{0x20000000, 0x40020000, 0x40040005, 0xFFFFFFFF}, true},
      {{declConstants(4, 1), 0, 0, 0, 0, 0x20000001, 0xFFFFFFFF}, true},
      {{0x40020000, 0xFFFFFFFF}, false},              // data before a stream
      {{0x20000000, 0x40090000, 0xFFFFFFFF}, false},  // data type 9
      {{0x20000000, 0x40020000}, false},              // no end
      {{declConstants(0, 2), 0, 0, 0xFFFFFFFF}, false},  // constants past the end
  };
  for (const Case& c : cases) EXPECT_EQ(validateDeclaration(c.tokens.data(), c.tokens.size()).ok, c.ok);
}

}  // namespace
}  // namespace orka::d3d8::shader
