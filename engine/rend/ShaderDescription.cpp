#include "engine/rend/ShaderDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/StringUtil.h"
#include "engine/rend/IShaderManager.h"

namespace orka::tes2 {

std::vector<ShaderToken> tokenizeShaderText(std::string_view text) {
  std::vector<ShaderToken> tokens;
  std::string token;
  bool quoting = false;
  int line = 1;
  auto flush = [&] {
    if (!token.empty()) tokens.push_back({token, line});
    token.clear();
  };
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      // Up to the line break, which is then handled as one.
      while (i + 1 < n && text[i + 1] != '\r' && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      // Does not end the token: "ab/*x*/cd" is one token.
      size_t j = i + 2;
      while (j < n && !(text[j] == '*' && j + 1 < n && text[j + 1] == '/')) {
        if (text[j] == '\n') ++line;
        ++j;
      }
      i = j < n ? j + 1 : n;
      continue;
    }
    switch (c) {
      case '"': quoting = !quoting; break;
      case ' ':
      case '\t':
        if (quoting) {
          token += c;
        } else {
          flush();
        }
        break;
      case '\r':
      case '\n':
        flush();
        quoting = false;
        if (c == '\n') ++line;
        break;
      case ';':
      case '{':
      case '}':
      case '|':
        flush();
        tokens.push_back({std::string(1, c), line});
        break;
      default: token += c; break;
    }
  }
  return tokens;  // an unfinished last token is dropped
}

bool scanFloatPrefix(const std::string& text, float& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && (*begin == ' ' || (*begin >= '\t' && *begin <= '\r'))) ++begin;
  bool negative = false;
  if (begin < end && (*begin == '+' || *begin == '-')) negative = *begin++ == '-';
  if (begin == end || *begin == '+' || *begin == '-') return false;
  double number = 0.0;
  std::from_chars_result result{};
  if (end - begin >= 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
    result = std::from_chars(begin + 2, end, number, std::chars_format::hex);
    if (result.ec == std::errc::invalid_argument) result.ec = std::errc{};  // "0x" alone reads 0
  } else {
    result = std::from_chars(begin, end, number, std::chars_format::general);
  }
  if (result.ec == std::errc::invalid_argument) return false;
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the range: too large reads as infinity, too small as 0.
    const std::string_view digits(begin, static_cast<size_t>(end - begin));
    const bool tiny = digits.find("e-") != std::string_view::npos || digits.find("E-") != std::string_view::npos ||
                      digits.find("p-") != std::string_view::npos || digits.find("P-") != std::string_view::npos;
    number = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  value = static_cast<float>(negative ? -number : number);
  return true;
}

namespace {

float toNumberOrZero(const std::string& text) {
  float value = 0.0f;
  return scanFloatPrefix(text, value) ? value : 0.0f;
}

class Parser {
 public:
  Parser(const std::vector<ShaderToken>& tokens, ParserException& error) : m_tokens(tokens), m_error(error) {}

  bool done() const { return m_tokens.empty() || atLast(); }
  bool atLast() const { return m_position + 1 >= m_tokens.size(); }
  const std::string& current() const {
    static const std::string empty;
    return m_tokens.empty() ? empty : m_tokens[m_position].text;
  }
  // The cursor never moves past the last token.
  void advance() {
    if (!atLast()) ++m_position;
  }
  std::string read() {
    std::string text = current();
    advance();
    return text;
  }
  bool expect(const char* wanted) {
    if (equalsNoCase(current(), wanted)) {
      advance();
      return true;
    }
    return fail("Unexpected token \"" + current() + "\" found when expected \"" + wanted + "\"");
  }
  bool fail(const std::string& message) {
    const int line = m_tokens.empty() ? 0 : m_tokens[m_position].line;
    std::string context;
    for (const ShaderToken& token : m_tokens) {
      if (token.line != line) continue;
      if (!context.empty()) context += ' ';
      context += token.text;
    }
    m_error = ParserException(message, line, context);
    return false;
  }

 private:
  const std::vector<ShaderToken>& m_tokens;
  ParserException& m_error;
  size_t m_position = 0;
};

bool parseSettings(Parser& parser, ISubShaderBuilder& builder) {
  while (!equalsNoCase(parser.current(), "}") && !parser.done()) {
    const std::string key = parser.read();
    const std::string value = parser.read();
    float number = 0.0f;
    if (equalsNoCase(value, "true") || equalsNoCase(value, "false")) {
      builder.setBool(key, equalsNoCase(value, "true"));
    } else if (scanFloatPrefix(value, number)) {
      if (parser.current() == ";") {
        builder.setFloat(key, number);
      } else {
        const float second = toNumberOrZero(parser.read());
        const float third = toNumberOrZero(parser.read());
        const float fourth = parser.current() == ";" ? 1.0f : toNumberOrZero(parser.read());
        builder.setVector(key, Vec4(number, second, third, fourth));
      }
    } else {
      builder.setString(key, value);
    }
    if (!parser.expect(";")) return false;
  }
  return true;
}

}  // namespace

bool parseShaderDescription(const std::vector<ShaderToken>& tokens, const std::string& path,
                            const SubShaderBuilderLookup& lookup, const SubShaderSink& sink,
                            ParserException& error) {
  Parser parser(tokens, error);
  const std::string stem = removeFileExtension(path);
  while (!parser.done()) {
    if (!equalsNoCase(parser.current(), "subshader")) return parser.fail("Unexpected token \"" + parser.current() + "\"");
    parser.advance();
    const std::string name = parser.read();
    std::string reference = parser.read();
    std::replace(reference.begin(), reference.end(), '\\', '/');
    if (!parser.expect("{")) return false;
    std::string fullName = stem + "/" + name;
    unifySeparators(fullName, '/');
    const size_t slash = reference.find('/');
    const std::string builderName = slash == std::string::npos ? reference : reference.substr(0, slash);
    const std::string subShaderName = slash == std::string::npos ? reference : reference.substr(slash + 1);
    ISubShaderBuilder* builder = lookup ? lookup(builderName) : nullptr;
    if (!builder) return parser.fail("No subshader builder called \"" + builderName + "\" found");
    if (!builder->beginSubShader(name, subShaderName)) return parser.fail("Urk");
    if (!parseSettings(parser, *builder) || !parser.expect("}")) return false;
    if (IShader* shader = builder->endSubShader()) sink(fullName, shader);
  }
  return true;
}

}  // namespace orka::tes2
