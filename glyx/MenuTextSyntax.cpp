#include "glyx/MenuTextSyntax.h"

#include <cstdio>

namespace orka::glyx::menutext {
namespace {

// Deeper nesting than any menu needs; a hostile text must not exhaust the stack.
constexpr int c_maxNesting = 200;

struct Token {
  enum Kind { End, Word, Number, Text, Open, Close, At, ListOpen, ListClose };
  Kind kind = End;
  std::string text;
  int line = 0;
};

bool isWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordChar(char c) { return isWordStart(c) || isDigit(c) || c == ':'; }
bool isNumberChar(char c) { return isWordStart(c) || isDigit(c) || c == '.' || c == '+' || c == '-'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class Lexer {
 public:
  explicit Lexer(const std::string& text) : m_text(text) {}

  bool next(Token& token, std::string& error) {
    skipSpace();
    token = Token{};
    token.line = m_line;
    if (m_at >= m_text.size()) return true;
    char c = m_text[m_at];
    if (c == '{' || c == '}' || c == '@' || c == '[' || c == ']') {
      token.kind = c == '{'   ? Token::Open
                   : c == '}' ? Token::Close
                   : c == '@' ? Token::At
                   : c == '[' ? Token::ListOpen
                              : Token::ListClose;
      ++m_at;
      return true;
    }
    if (c == '"') return readText(token, error);
    if (isWordStart(c)) {
      token.kind = Token::Word;
      while (m_at < m_text.size() && isWordChar(m_text[m_at])) token.text += m_text[m_at++];
      return true;
    }
    if (isDigit(c) || c == '-' || c == '+' || c == '.') {
      token.kind = Token::Number;
      while (m_at < m_text.size() && isNumberChar(m_text[m_at])) token.text += m_text[m_at++];
      return true;
    }
    error = "unexpected character '" + std::string(1, c) + "'";
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
      error = std::string("unexpected character ") + code;
    }
    return false;
  }

 private:
  void skipSpace() {
    while (m_at < m_text.size()) {
      char c = m_text[m_at];
      if (c == '\n') {
        ++m_line;
        ++m_at;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++m_at;
      } else if (c == '#') {
        while (m_at < m_text.size() && m_text[m_at] != '\n') ++m_at;
      } else {
        break;
      }
    }
  }

  bool readText(Token& token, std::string& error) {
    token.kind = Token::Text;
    ++m_at;
    while (true) {
      if (m_at >= m_text.size() || m_text[m_at] == '\n') {
        error = "text not closed on its line";
        return false;
      }
      char c = m_text[m_at++];
      if (c == '"') return true;
      if (c != '\\') {
        token.text += c;
        continue;
      }
      char e = m_at < m_text.size() ? m_text[m_at++] : 0;
      switch (e) {
        case '"': token.text += '"'; break;
        case '\\': token.text += '\\'; break;
        case 'n': token.text += '\n'; break;
        case 'r': token.text += '\r'; break;
        case 't': token.text += '\t'; break;
        case 'x':
        case 'u': {
          int digits = e == 'x' ? 2 : 4;
          unsigned code = 0;
          for (int i = 0; i < digits; ++i) {
            int v = m_at < m_text.size() ? hexValue(m_text[m_at]) : -1;
            if (v < 0) {
              error = std::string("\\") + e + " needs " + std::to_string(digits) + " hex digits";
              return false;
            }
            code = code * 16 + static_cast<unsigned>(v);
            ++m_at;
          }
          // \x is one byte; \u one 16-bit character, kept as UTF-8 (a lone
          // surrogate too, so a wide text can hold any character).
          if (e == 'x') token.text += static_cast<char>(code);
          else appendUtf8(token.text, code);
          break;
        }
        default:
          error = "unknown escape in text";
          return false;
      }
    }
  }

  const std::string& m_text;
  size_t m_at = 0;
  int m_line = 1;
};

class Parser {
 public:
  Parser(const std::string& text, int& errorLine, std::string& error)
      : m_lexer(text), m_errorLine(errorLine), m_error(error) {}

  bool parseFile(std::vector<TopLevel>& out) {
    if (!advance()) return false;
    while (m_token.kind != Token::End) {
      TopLevel top;
      if (m_token.kind == Token::Word && m_token.text == "extern") {
        if (!parseExtern(top.externValue)) return false;
      } else if (m_token.kind == Token::Word) {
        top.block = std::make_unique<Block>();
        if (!parseObject(*top.block, 0)) return false;
      } else {
        return fail("expected a class name or extern");
      }
      out.push_back(std::move(top));
    }
    return true;
  }

 private:
  bool advance() {
    std::string error;
    if (m_lexer.next(m_token, error)) return true;
    return fail(error);
  }
  bool fail(const std::string& message) {
    m_errorLine = m_token.line;
    m_error = message;
    return false;
  }
  bool expectText(std::string& out, const char* what) {
    if (m_token.kind != Token::Text) return fail(std::string("expected ") + what + " in quotes");
    out = m_token.text;
    return advance();
  }

  // extern Class "path"
  bool parseExtern(Value& value) {
    value.kind = Value::Extern;
    value.line = m_token.line;
    if (!advance()) return false;
    if (m_token.kind != Token::Word) return fail("expected a class name after extern");
    value.className = m_token.text;
    return advance() && expectText(value.text, "the registry path");
  }

  // Class { lines }
  bool parseObject(Block& block, int depth) {
    block.className = m_token.text;
    block.line = m_token.line;
    return advance() && parseBlock(block, depth);
  }

  bool parseBlock(Block& block, int depth) {
    if (depth >= c_maxNesting) return fail("objects nested too deeply");
    if (m_token.kind != Token::Open) return fail("expected {");
    if (!advance()) return false;
    while (m_token.kind != Token::Close) {
      if (m_token.kind == Token::End) return fail("block of line " + std::to_string(block.line) + " not closed");
      if (m_token.kind == Token::Word && m_token.text == "name") {
        if (block.hasName) return fail("name given twice");
        block.hasName = true;
        block.nameLine = m_token.line;
        if (!advance() || !expectText(block.name, "the registry path")) return false;
      } else if (m_token.kind == Token::Word && (m_token.text == "item" || m_token.text == "current")) {
        Item item;
        if (m_token.text == "current") {
          item.current = true;
          if (!advance()) return false;
          if (m_token.kind != Token::Word || m_token.text != "item") return fail("expected item after current");
        }
        item.block = std::make_unique<Block>();
        item.block->line = m_token.line;
        if (!advance() || !parseBlock(*item.block, depth + 1)) return false;
        block.items.push_back(std::move(item));
      } else if (m_token.kind == Token::Text) {
        Entry entry;
        entry.caption = m_token.text;
        entry.line = m_token.line;
        if (!advance() || !parseValue(entry.value, depth)) return false;
        block.entries.push_back(std::move(entry));
      } else {
        return fail("expected a caption in quotes, name, item or }");
      }
    }
    return advance();
  }

  bool parseValue(Value& value, int depth) {
    value.line = m_token.line;
    switch (m_token.kind) {
      case Token::At:
        value.kind = Value::Ref;
        return advance() && expectText(value.text, "the registry path after @");
      case Token::Text:
        value.kind = Value::Text;
        value.text = m_token.text;
        return advance();
      case Token::Number:
        value.kind = Value::Number;
        value.text = m_token.text;
        return advance();
      case Token::ListOpen: {
        // [ value ... ]: the elements of a list field, in order.
        if (depth >= c_maxNesting) return fail("objects nested too deeply");
        value.kind = Value::List;
        if (!advance()) return false;
        while (m_token.kind != Token::ListClose) {
          if (m_token.kind == Token::End) return fail("list of line " + std::to_string(value.line) + " not closed");
          Value element;
          if (!parseValue(element, depth + 1)) return false;
          value.elements.push_back(std::move(element));
        }
        return advance();
      }
      case Token::Word: {
        if (m_token.text == "extern") return parseExtern(value);
        std::string word = m_token.text;
        int line = m_token.line;
        if (!advance()) return false;
        if (m_token.kind == Token::Open) {
          value.kind = Value::Object;
          value.className = word;
          value.block = std::make_unique<Block>();
          value.block->className = word;
          value.block->line = line;
          return parseBlock(*value.block, depth + 1);
        }
        value.kind = Value::Word;
        value.text = word;
        return true;
      }
      default:
        return fail("expected a value");
    }
  }

  Lexer m_lexer;
  Token m_token;
  int& m_errorLine;
  std::string& m_error;
};

}  // namespace

bool parse(const std::string& text, std::vector<TopLevel>& out, int& errorLine, std::string& error) {
  Parser parser(text, errorLine, error);
  return parser.parseFile(out);
}

std::string quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u >= 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", u);
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string quoteWide(const char16_t* text) {
  std::string out = "\"";
  for (const char16_t* at = text; *at; ++at) {
    unsigned c = *at;
    bool pair = c >= 0xD800 && c <= 0xDBFF && at[1] >= 0xDC00 && at[1] <= 0xDFFF;
    if (pair) {
      appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (at[1] - 0xDC00u));
      ++at;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04X", c);
      out += code;
    } else {
      appendUtf8(out, c);
    }
  }
  return out + "\"";
}

bool toWide(const std::string& text, std::u16string& out) {
  out.clear();
  for (size_t at = 0; at < text.size();) {
    auto lead = static_cast<unsigned char>(text[at]);
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || text.size() - at <= static_cast<size_t>(more)) return false;
    unsigned code = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
      auto c = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    static const unsigned c_least[] = {0, 0x80, 0x800, 0x10000};
    if (code < c_least[more] || code > 0x10FFFF) return false;
    at += static_cast<size_t>(more) + 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return true;
}

}  // namespace orka::glyx::menutext
