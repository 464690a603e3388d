#include <gtest/gtest.h>

#include <cmath>

#include "engine/rend/ShaderDescription.h"
#include "tests/engine/rend/ShaderTestSupport.h"

namespace orka::tes2 {
namespace {

using test::RecordingBuilder;

std::string joined(const std::vector<ShaderToken>& tokens) {
  std::string out;
  for (const ShaderToken& token : tokens) out += token.text + "@" + std::to_string(token.line) + " ";
  return out;
}

TEST(ShaderTokenizerTest, LexicalRules) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  const Case cases[] = {
      {"// only\n/* comments */ \t\n", ""},
      {"a b\tc\n", "a@1 b@1 c@1 "},
      {"key \"my tex.dds\";\n", "key@1 my tex.dds@1 ;@1 "},
      {"\"\" x\n", "x@1 "},
      {"\"a;b\"\n", "a@1 ;@1 b@1 "},            // quotes protect spaces only
      {"\"a // b\"\nc\n", "a @1 c@2 "},          // a comment cuts a quoted text
      {"ab/*x\ny*/cd\n", "abcd@2 "},             // a block comment does not end the token
      {"StandardMesh/glass{}|\n", "StandardMesh/glass@1 {@1 }@1 |@1 "},
      {"alpha 1// note\nbeta\n", "alpha@1 1@1 beta@2 "},
      {"\"open\nx\n", "open@1 x@2 "},            // a line break ends quoting
      {"tail", ""},                              // an unfinished last token is dropped
      {"a /* never closed\n", "a@1 "},
  };
  for (const Case& c : cases) EXPECT_EQ(joined(tokenizeShaderText(c.text)), c.tokens) << c.text;
}

TEST(ShaderTokenizerTest, CrLfCountsLikeLf) {
  const std::string lf = "subshader a B/x {\n/* one\ntwo */\nk 1; // c\n}\n";
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(joined(tokenizeShaderText(crlf)), joined(tokenizeShaderText(lf)));
  EXPECT_EQ(tokenizeShaderText(lf).back().line, 5);
}

struct ParseResult {
  bool ok = false;
  ParserException error;
  std::vector<std::string> shaders;
};

ParseResult parse(const std::string& text, RecordingBuilder& builder) {
  ParseResult result;
  result.ok = parseShaderDescription(
      tokenizeShaderText(text), "Meshes/house.tsh",
      [&](const std::string& name) -> ISubShaderBuilder* {
        return name == "StandardMesh" || name == "standardmesh" ? &builder : nullptr;
      },
      [&](const std::string& name, IShader* shader) {
        result.shaders.push_back(name);
        shader->release();
      },
      result.error);
  return result;
}

TEST(ShaderParserTest, SettingsReachTheBuilder) {
  RecordingBuilder builder("StandardMesh");
  const ParseResult result = parse(
      "SubShader window StandardMesh\\x {\n"
      "  color 1 0 0;\n"
      "  tint 1 0 0 0.5;\n"
      "  scale 2;\n"
      "  enabled TRUE; off false;\n"
      "  texture \"my tex.dds\";\n"
      "  texture2 2d.dds;\n"
      "  odd 1 abc 3;\n"
      "}\n"
      "subshader door StandardMesh/y { }\n",
      builder);
  ASSERT_TRUE(result.ok) << result.error.message();
  const std::vector<std::string> expected = {
      "begin window x",        "vector color=1,0,0,1", "vector tint=1,0,0,0.5", "float scale=2",
      "bool enabled=1",        "bool off=0",           "string texture=my tex.dds",
      "float texture2=2",      "vector odd=1,0,3,1",   "end",
      "begin door y",          "end"};
  EXPECT_EQ(builder.calls, expected);
  EXPECT_EQ(result.shaders, (std::vector<std::string>{"Meshes/house/window", "Meshes/house/door"}));
}

TEST(ShaderParserTest, EmptyAndSingleTokenFilesSucceed) {
  RecordingBuilder builder("StandardMesh");
  for (const char* text : {"", "// nothing\n", "lonely\n", "}\n"}) {
    const ParseResult result = parse(text, builder);
    EXPECT_TRUE(result.ok) << text;
    EXPECT_TRUE(result.shaders.empty());
  }
}

TEST(ShaderParserTest, ErrorsCarryMessageAndLine) {
  struct Case {
    const char* text;
    const char* message;
    int line;
    size_t shadersBefore;
  };
  const Case cases[] = {
      {"subshader glass Foo/x {\n a 1;\n}\n", "No subshader builder called \"Foo\" found", 2, 0},
      {"subshader a StandardMesh/x {\n alpha 0.5\n}\n", "Unexpected token \"}\" found when expected \";\"", 3, 0},
      {"subshader a StandardMesh/x {\n k 1;\n}\nsubshader b StandardMesh/y {\n k 2;\n",
       "Unexpected token \";\" found when expected \"}\"", 5, 1},
      {"material a StandardMesh/x {\n}\n", "Unexpected token \"material\"", 1, 0},
      {"subshader a StandardMesh/x\n k 1;\n}\n", "Unexpected token \"k\" found when expected \"{\"", 2, 0},
  };
  for (const Case& c : cases) {
    RecordingBuilder builder("StandardMesh");
    const ParseResult result = parse(c.text, builder);
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_STREQ(result.error.name(), "ParserException");
    EXPECT_EQ(result.error.message(), c.message) << c.text;
    EXPECT_EQ(result.error.line(), c.line) << c.text;
    EXPECT_EQ(result.shaders.size(), c.shadersBefore) << c.text;
  }
}

TEST(ShaderParserTest, RefusedBlockAndContext) {
  RecordingBuilder builder("StandardMesh");
  builder.accept = false;
  const ParseResult result = parse("subshader a StandardMesh/x {\n k 1 2 3;\n}\n", builder);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error.message(), "Urk");
  EXPECT_EQ(result.error.line(), 2);
  EXPECT_EQ(result.error.context(), "k 1 2 3 ;");
}

TEST(ShaderParserTest, NumbersScanLikeFormattedInput) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const Case cases[] = {{"2", true, 2.0f},       {"2d.dds", true, 2.0f}, {"-0.5x", true, -0.5f},
                        {" +1e2", true, 100.0f}, {".25", true, 0.25f},   {"0x10", true, 16.0f},
                        {"abc", false, 0.0f},    {"", false, 0.0f},      {"--1", false, 0.0f},
                        {"1e999", true, INFINITY}};
  for (const Case& c : cases) {
    float value = 0.0f;
    EXPECT_EQ(scanFloatPrefix(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace orka::tes2
