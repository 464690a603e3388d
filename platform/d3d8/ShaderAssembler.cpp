#include "platform/d3d8/ShaderAssembler.h"

#include <charconv>
#include <cstring>
#include <optional>

#include "platform/d3d8/ShaderOpcodes.h"
#include "platform/d3d8/ShaderTokens.h"
#include "platform/d3d8/ShaderValidator.h"

namespace orka::d3d8::shader {

namespace {

struct Statement {
  int line;
  std::string text;
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// One statement a line, comments (";", "//", "/* */") dropped; line numbers
// count LF, so CR LF and LF files number alike.
std::vector<Statement> splitStatements(std::string_view source) {
  std::vector<Statement> out;
  std::string current;
  int line = 1;
  bool inBlock = false;
  auto flush = [&] {
    std::string_view t = trim(current);
    if (!t.empty()) out.push_back({line, std::string(t)});
    current.clear();
  };
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\n') {
      flush();
      ++line;
      continue;
    }
    if (inBlock) {
      if (c == '*' && i + 1 < source.size() && source[i + 1] == '/') {
        inBlock = false;
        ++i;
      }
      continue;
    }
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      inBlock = true;
      current.push_back(' ');
      ++i;
      continue;
    }
    if (c == ';' || (c == '/' && i + 1 < source.size() && source[i + 1] == '/')) {
      while (i + 1 < source.size() && source[i + 1] != '\n') ++i;
      continue;
    }
    current.push_back(c == '\t' ? ' ' : c);
  }
  flush();
  return out;
}

std::optional<uint32_t> parseNumber(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

struct Register {
  uint32_t type = 0, number = 0;
  bool relative = false;
};

class Assembler {
 public:
  Assembler(const std::string& fileName, ProgramKind kind) : m_file(fileName), m_kind(kind) {}

  Assembly run(std::string_view source) {
    const std::vector<Statement> statements = splitStatements(source);
    Assembly result;
    if (statements.empty()) {
      error(1, "no version statement");
    } else if (readVersion(statements[0])) {
      for (size_t i = 1; i < statements.size(); ++i) instruction(statements[i]);
      if (m_diagnostics.empty()) {
        m_tokens.push_back(kEndToken);
        const Validation v = validateProgram(m_tokens.data(), m_tokens.size());
        if (!v.ok) error(lineOfToken(v.at), v.message);
      }
    }
    result.diagnostics = std::move(m_diagnostics);
    if (result.diagnostics.empty()) result.tokens = std::move(m_tokens);
    return result;
  }

 private:
  void error(int line, const std::string& message) {
    m_diagnostics += m_file + "(" + std::to_string(line) + "): error: " + message + "\n";
  }

  int lineOfToken(size_t at) const {
    int line = m_versionLine;
    for (const auto& [offset, l] : m_lines)
      if (offset <= at) line = l;
    return line;
  }

  bool readVersion(const Statement& s) {
    m_versionLine = s.line;
    const std::string text = lowerCopy(s.text);
    const bool dotted = text.size() == 6 && text[2] == '.' && text[4] == '.';
    const bool underscored = text.size() == 6 && text[2] == '_' && text[4] == '_';
    const std::string kind = text.substr(0, 2);
    if ((!dotted && !underscored) || (kind != "vs" && kind != "ps") || text[3] < '0' || text[3] > '9' ||
        text[5] < '0' || text[5] > '9') {
      error(s.line, "expected a version statement (vs.1.1 or ps.1.x), found \"" + s.text + "\"");
      return false;
    }
    m_pixel = kind == "ps";
    m_version = version(static_cast<uint32_t>(text[3] - '0'), static_cast<uint32_t>(text[5] - '0'));
    if (m_pixel != (m_kind == ProgramKind::Pixel)) {
      error(s.line, std::string("a ") + (m_kind == ProgramKind::Pixel ? "pixel" : "vertex") + " program file holds " +
                        s.text);
      return false;
    }
    if (!versionSupported(m_pixel, m_version)) {
      error(s.line, "unsupported version " + s.text);
      return false;
    }
    m_tokens.push_back(m_pixel ? pixelVersion(m_version >> 8, m_version & 0xFF)
                               : vertexVersion(m_version >> 8, m_version & 0xFF));
    return true;
  }

  void instruction(const Statement& s) {
    std::string_view text = s.text;
    bool coIssue = false;
    if (!text.empty() && text.front() == '+') {
      coIssue = true;
      text = trim(text.substr(1));
    }
    size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
    const std::string mnemonic = lowerCopy(text.substr(0, end));
    std::vector<std::string_view> operands;
    std::string_view rest = trim(text.substr(end));
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      operands.push_back(trim(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
      if (trim(rest).empty()) operands.push_back({});
    }

    // Base name, then "_sat", "_x2", "_x4", "_d2".
    const size_t underscore = mnemonic.find('_');
    const std::string base = mnemonic.substr(0, underscore);
    uint32_t resultBits = 0;
    for (size_t at = underscore; at != std::string::npos;) {
      const size_t next = mnemonic.find('_', at + 1);
      const std::string modifier = mnemonic.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
      if (modifier == "sat") resultBits |= kResultSaturate;
      else if (modifier == "x2") resultBits |= ShiftX2 << kResultShiftShift;
      else if (modifier == "x4") resultBits |= ShiftX4 << kResultShiftShift;
      else if (modifier == "d2") resultBits |= ShiftD2 << kResultShiftShift;
      else return error(s.line, "unknown instruction modifier \"_" + modifier + "\"");
      at = next;
    }

    const OpcodeInfo* info = findOpcodeByName(base);
    if (!info) return error(s.line, "unknown instruction \"" + base + "\"");
    const size_t wanted = info->destinations + info->sources + (info->opcode == OpDef ? kDefLiterals : 0);
    if (operands.size() != wanted) {
      return error(s.line, std::string(info->name) + " takes " + std::to_string(wanted) + " operands, found " +
                               std::to_string(operands.size()));
    }
    for (std::string_view op : operands)
      if (op.empty()) return error(s.line, "missing operand");

    std::vector<uint32_t> words{info->opcode | (coIssue ? kCoIssue : 0)};
    size_t next = 0;
    if (info->destinations) {
      std::optional<uint32_t> d = destination(operands[next++], s.line);
      if (!d) return;
      words.push_back(*d | resultBits);
    } else if (resultBits) {
      return error(s.line, std::string(info->name) + " takes no result modifier");
    }
    if (info->opcode == OpDef) {
      for (uint32_t k = 0; k < kDefLiterals; ++k) {
        std::optional<uint32_t> bits = literal(operands[next++]);
        if (!bits) return error(s.line, "def needs four numbers, found \"" + std::string(operands[next - 1]) + "\"");
        words.push_back(*bits);
      }
    }
    for (uint32_t k = 0; k < info->sources; ++k) {
      std::optional<uint32_t> src = source(operands[next++], s.line);
      if (!src) return;
      words.push_back(*src);
    }
    m_lines.emplace_back(m_tokens.size(), s.line);
    m_tokens.insert(m_tokens.end(), words.begin(), words.end());
  }

  std::optional<Register> reg(std::string_view text, int line) {
    const std::string name = lowerCopy(text);
    Register r;
    auto numbered = [&](size_t prefix, uint32_t type) -> std::optional<Register> {
      std::optional<uint32_t> n = parseNumber(std::string_view(name).substr(prefix));
      if (!n || *n > kRegisterNumberMask) return std::nullopt;
      r.type = type;
      r.number = *n;
      return r;
    };
    std::optional<Register> found;
    if (name == "opos") found = Register{RegRasterOut, RasterPosition, false};
    else if (name == "ofog") found = Register{RegRasterOut, RasterFog, false};
    else if (name == "opts") found = Register{RegRasterOut, RasterPointSize, false};
    else if (name == "a0" && !m_pixel) found = Register{RegAddress, 0, false};
    else if (name.rfind("od", 0) == 0) found = numbered(2, RegAttributeOut);
    else if (name.rfind("ot", 0) == 0) found = numbered(2, RegTexCoordOut);
    else if (name.rfind("c[", 0) == 0 && name.back() == ']') found = indexedConstant(name.substr(2, name.size() - 3));
    else if (!name.empty() && name[0] == 'r') found = numbered(1, RegTemp);
    else if (!name.empty() && name[0] == 'v') found = numbered(1, RegInput);
    else if (!name.empty() && name[0] == 'c') found = numbered(1, RegConst);
    else if (!name.empty() && name[0] == 't' && m_pixel) found = numbered(1, RegTexture);
    if (!found) error(line, "unknown register \"" + std::string(text) + "\"");
    return found;
  }

  // "n", "a0.x", "a0.x + n" or "n + a0.x".
  std::optional<Register> indexedConstant(const std::string& inside) {
    std::string compact;
    for (char c : inside)
      if (c != ' ') compact.push_back(c);
    Register r{RegConst, 0, false};
    std::string offset = compact;
    for (const char* form : {"a0.x+", "+a0.x", "a0.x"}) {
      const size_t at = compact.find(form);
      if (at == std::string::npos) continue;
      r.relative = true;
      offset = compact.substr(0, at) + compact.substr(at + std::strlen(form));
      break;
    }
    if (offset.empty() && r.relative) return r;
    std::optional<uint32_t> n = parseNumber(offset);
    if (!n || *n > kRegisterNumberMask) return std::nullopt;
    r.number = *n;
    return r;
  }

  std::optional<uint32_t> destination(std::string_view text, int line) {
    const size_t dot = text.find('.');
    std::optional<Register> r = reg(trim(text.substr(0, dot)), line);
    if (!r) return std::nullopt;
    if (r->relative) {
      error(line, "a destination cannot be addressed relatively");
      return std::nullopt;
    }
    uint32_t mask = kWriteAll;
    if (dot != std::string_view::npos) {
      const std::string letters = lowerCopy(text.substr(dot + 1));
      mask = 0;
      int last = -1;
      for (char c : letters) {
        const int component = componentOf(c);
        if (component <= last) {
          error(line, "invalid write mask \"" + letters + "\"");
          return std::nullopt;
        }
        mask |= kWriteX << component;
        last = component;
      }
      if (letters.empty()) {
        error(line, "invalid write mask \"\"");
        return std::nullopt;
      }
    }
    return registerBits(r->type, r->number) | mask;
  }

  std::optional<uint32_t> source(std::string_view text, int line) {
    bool negate = false, complement = false;
    if (!text.empty() && text.front() == '-') {
      negate = true;
      text = trim(text.substr(1));
    }
    if (text.size() > 2 && text[0] == '1' && text[1] == '-') {
      complement = true;
      text = trim(text.substr(2));
    }
    std::string_view swizzleText;
    const size_t dot = text.find('.');
    // "c[a0.x + n]" holds a dot of its own.
    const size_t close = text.find(']');
    const size_t swizzleDot = close != std::string_view::npos ? text.find('.', close) : dot;
    if (swizzleDot != std::string_view::npos) {
      swizzleText = text.substr(swizzleDot + 1);
      text = text.substr(0, swizzleDot);
    }
    std::string suffix;
    const size_t underscore = text.find('_');
    if (underscore != std::string_view::npos) {
      suffix = lowerCopy(text.substr(underscore + 1));
      text = text.substr(0, underscore);
    }
    std::optional<Register> r = reg(trim(text), line);
    if (!r) return std::nullopt;

    uint32_t modifier = SrcNone;
    if (suffix == "bias") modifier = negate ? SrcBiasNegate : SrcBias;
    else if (suffix == "bx2") modifier = negate ? SrcSignNegate : SrcSign;
    else if (!suffix.empty()) {
      error(line, "unknown source modifier \"_" + suffix + "\"");
      return std::nullopt;
    } else if (negate) modifier = SrcNegate;
    if (complement) {
      if (modifier != SrcNone) {
        error(line, "1- cannot be combined with another source modifier");
        return std::nullopt;
      }
      modifier = SrcComplement;
    }

    uint32_t swz = kNoSwizzle;
    if (swizzleDot != std::string_view::npos) {
      const std::string letters = lowerCopy(swizzleText);
      if (letters.empty() || letters.size() > 4) {
        error(line, "invalid swizzle \"" + letters + "\"");
        return std::nullopt;
      }
      uint32_t components[4];
      for (size_t k = 0; k < 4; ++k) {
        const int c = componentOf(letters[k < letters.size() ? k : letters.size() - 1]);
        if (c < 0) {
          error(line, "invalid swizzle \"" + letters + "\"");
          return std::nullopt;
        }
        components[k] = static_cast<uint32_t>(c);
      }
      swz = swizzle(components[0], components[1], components[2], components[3]);
    }
    return registerBits(r->type, r->number) | swz | (modifier << kSourceModifierShift) |
           (r->relative ? kRelativeAddressing : 0);
  }

  static int componentOf(char c) {
    switch (c) {
      case 'x': case 'r': return 0;
      case 'y': case 'g': return 1;
      case 'z': case 'b': return 2;
      case 'w': case 'a': return 3;
      default: return -1;
    }
  }

  // A number read the same in every locale; its float bits.
  static std::optional<uint32_t> literal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }

  std::string m_file;
  ProgramKind m_kind;
  bool m_pixel = false;
  Version m_version = 0;
  int m_versionLine = 1;
  std::vector<uint32_t> m_tokens;
  std::vector<std::pair<size_t, int>> m_lines;  // first token of each instruction, its line
  std::string m_diagnostics;
};

}  // namespace

Assembly assembleShader(std::string_view source, const std::string& fileName, ProgramKind kind) {
  return Assembler(fileName, kind).run(source);
}

}  // namespace orka::d3d8::shader
