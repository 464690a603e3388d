#pragma once
// Shader description files (".tsh"): the tokenizer, the parser that hands each
// "subshader" block to its sub-shader builder, and the parser's error object.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orka::tes2 {

class IShader;
class ISubShaderBuilder;

struct ShaderToken {
  std::string text;
  int line = 1;  // the line on which the token was finished
};

std::vector<ShaderToken> tokenizeShaderText(std::string_view text);

class ParserException {
 public:
  ParserException() = default;
  ParserException(std::string message, int line, std::string context)
      : m_message(std::move(message)), m_line(line), m_context(std::move(context)) {}
  const char* name() const { return "ParserException"; }
  const std::string& message() const { return m_message; }
  int line() const { return m_line; }
  // Every token of the error's line, joined by spaces.
  const std::string& context() const { return m_context; }

 private:
  std::string m_message;
  int m_line = 0;
  std::string m_context;
};

// Finds a builder by name (case-insensitive), not counted; null when none.
using SubShaderBuilderLookup = std::function<ISubShaderBuilder*(const std::string& name)>;
// Takes the reference of each finished sub-shader, stored under its full name.
using SubShaderSink = std::function<void(const std::string& fullName, IShader* shader)>;

// path is the file's path (its extension is dropped in the full names).
// Stops at the first error: false with error filled; shaders finished before stay delivered.
bool parseShaderDescription(const std::vector<ShaderToken>& tokens, const std::string& path,
                            const SubShaderBuilderLookup& lookup, const SubShaderSink& sink,
                            ParserException& error);

// What a "%f" scan reads from the start of text (leading white space, sign,
// decimal or hexadecimal); false when no number starts it. Independent of the locale.
bool scanFloatPrefix(const std::string& text, float& value);

}  // namespace orka::tes2
