#include "engine/core/ConsoleCommand.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

namespace orka::tes2 {

namespace {

// The current declaration, read by the command constructors. Plain values with
// constant initialisation, so they are valid during any static construction.
const char* s_declaredName = "";
const char* s_loweredName = "";
ConsoleAccess s_declaredAccess = c_noAccess;
bool s_recordAsDeclared = false;

inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const char* skipBlanks(const char* p, const char* end) {
  while (p < end && isBlank(*p)) ++p;
  return p;
}

// Stream-style integer extraction: blanks, optional sign, decimal digits; text
// after the number is ignored. Out-of-range values fail like a stream does.
bool readLong(const char*& p, const char* end, long long& out) {
  p = skipBlanks(p, end);
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p >= end || *p < '0' || *p > '9') return false;
  unsigned long long value = 0;
  auto [next, ec] = std::from_chars(p, end, value);
  if (ec != std::errc()) return false;
  p = next;
  if (value > 0x8000000000000000ull) return false;
  out = negative ? static_cast<long long>(0 - value) : static_cast<long long>(value);
  return true;
}

// Stream-style floating-point extraction (no "inf"/"nan" words, like a stream).
template <class T>
bool readFloating(const char*& p, const char* end, T& out) {
  p = skipBlanks(p, end);
  const char* start = p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p >= end || !((*p >= '0' && *p <= '9') || *p == '.')) {
    p = start;
    return false;
  }
  T value{};
  auto [next, ec] = std::from_chars(p, end, value, std::chars_format::general);
  if (ec != std::errc()) {
    p = start;
    return false;
  }
  p = next;
  out = negative ? -value : value;
  return true;
}

bool readInt(const std::string& text, int32_t& out) {
  const char* p = text.data();
  long long value;
  if (!readLong(p, p + text.size(), value) || value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool readUInt(const std::string& text, uint32_t& out) {
  // A stream reads "-1" into an unsigned as its two's complement.
  const char* p = text.data();
  long long value;
  if (!readLong(p, p + text.size(), value)) return false;
  if (value > static_cast<long long>(UINT32_MAX) || value < -static_cast<long long>(UINT32_MAX))
    return false;
  out = static_cast<uint32_t>(value);
  return true;
}

bool readVector(const std::string& text, int count, float* out) {
  const char* p = text.data();
  const char* end = p + text.size();
  float components[4];
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      // One separator: any character that is not a blank, after optional blanks.
      p = skipBlanks(p, end);
      if (p >= end) return false;
      ++p;
    }
    if (!readFloating(p, end, components[i])) return false;
  }
  for (int i = 0; i < count; ++i) out[i] = components[i];
  return true;
}

void appendInteger(std::string& out, long long value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

// The default stream form: %g with six significant digits, locale-free.
void appendFloating(std::string& out, double value) {
  char buffer[40];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::general, 6);
  out.append(buffer, end);
}

void appendFloat(std::string& out, float value) {
  char buffer[40];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::general, 6);
  out.append(buffer, end);
}

}  // namespace

ConsoleCommandList& getModuleCommandList(const char* module) {
  static std::map<std::string, ConsoleCommandList>* lists =
      new std::map<std::string, ConsoleCommandList>();  // lives until the process ends
  return (*lists)[module];
}

void beginConsoleObject(const char* name, ConsoleAccess access, bool recordAsDeclared) {
  // Names have at most 31 characters; the lowered copies live until the
  // process ends, kept in a list so that unused ones are not lost.
  static std::vector<char*>* loweredNames = new std::vector<char*>();
  char* lowered = new char[32];
  loweredNames->push_back(lowered);
  std::strncpy(lowered, name, 31);
  lowered[31] = '\0';
  if (lowered[0] >= 'A' && lowered[0] <= 'Z') lowered[0] = static_cast<char>(lowered[0] + 32);
  s_declaredName = name;
  s_loweredName = lowered;
  s_declaredAccess = access;
  s_recordAsDeclared = recordAsDeclared;
}

ConsoleCommand::ConsoleCommand(ConsoleCommandList& list, const char* name, ConsoleCommandKind kind,
                               int minArguments, int maxArguments, const char* returnType,
                               std::initializer_list<const char*> argumentTypes, bool dynamic)
    : m_kind(kind),
      m_objectName(s_recordAsDeclared ? s_declaredName : s_loweredName),
      m_name(name),
      m_access(s_declaredAccess),
      m_minArguments(minArguments < 0 ? 0 : minArguments),
      m_maxArguments(maxArguments > c_maxConsoleArguments ? c_maxConsoleArguments : maxArguments),
      m_returnType(returnType),
      m_dynamic(dynamic) {
  int i = 0;
  for (const char* type : argumentTypes) {
    if (i >= c_maxConsoleArguments) break;
    m_argumentTypes[i] = type;
    m_parse[i] = std::strcmp(type, "std::string") != 0;
    ++i;
  }
  for (; i < c_maxConsoleArguments; ++i) m_argumentTypes[i] = "";
  list.push_back(this);
}

ConsoleCommand::~ConsoleCommand() = default;

const char* ConsoleCommand::getArgumentType(int index) const {
  if (index < 0 || index >= c_maxConsoleArguments) return "";
  return m_argumentTypes[index];
}

const std::string& ConsoleCommand::invoke(std::string& result, const std::string* texts,
                                          int count) {
  m_argumentCount = count;
  // The texts of an earlier call are gone: an argument left out this time must read as unset.
  std::fill(std::begin(m_textArguments), std::end(m_textArguments), nullptr);
  for (int i = 0; i < count && i < c_maxConsoleArguments; ++i) {
    if (m_parse[i])
      parseArgument(i + 1, texts[i]);
    else
      m_textArguments[i] = &texts[i];
  }
  execute();
  result.clear();
  formatResult(result);
  return result;
}

ConsoleValue::Type ConsoleValue::typeOf(const char* typeName) {
  static const struct {
    const char* name;
    Type type;
  } table[] = {{"void", None},   {"int", Int},           {"uint", UInt}, {"float", Float},
               {"double", Double}, {"bool", Bool},       {"Vec2", Vec2}, {"Vec3", Vec3},
               {"Vec4", Vec4},   {"std::string", Text}, {"U32", UInt}, {"unsigned int", UInt}, {"unsigned", UInt},
               {"Pos3", Vec3},   {"Math::Vec3", Vec3},   {"Math::Pos3", Vec3},
               {"orka::tes2::Vec3", Vec3}, {"orka::tes2::Pos3", Vec3}, {"U8", Char},
               {"ConnectResult", Int}};
  for (const auto& entry : table)
    if (std::strcmp(entry.name, typeName) == 0) return entry.type;
  return Text;
}

bool parseConsoleValue(ConsoleValue::Type type, const std::string& text, ConsoleValue& value) {
  switch (type) {
    case ConsoleValue::None:
      return false;
    case ConsoleValue::Int:
      return readInt(text, value.i);
    case ConsoleValue::UInt:
      return readUInt(text, value.u);
    case ConsoleValue::Float: {
      const char* p = text.data();
      return readFloating(p, p + text.size(), value.f);
    }
    case ConsoleValue::Double: {
      const char* p = text.data();
      return readFloating(p, p + text.size(), value.d);
    }
    case ConsoleValue::Bool: {
      // A number; only 0 and 1 are accepted.
      const char* p = text.data();
      long long number;
      if (!readLong(p, p + text.size(), number) || (number != 0 && number != 1)) return false;
      value.b = number == 1;
      return true;
    }
    case ConsoleValue::Text:
      value.text = text;
      return true;
    case ConsoleValue::Char: {
      // Like a stream reading a char: the first character after the blanks.
      const char* p = skipBlanks(text.data(), text.data() + text.size());
      if (p == text.data() + text.size()) return false;
      value.u = static_cast<uint8_t>(*p);
      return true;
    }
    case ConsoleValue::Vec2:
      return readVector(text, 2, value.v);
    case ConsoleValue::Vec3:
      return readVector(text, 3, value.v);
    case ConsoleValue::Vec4:
      return readVector(text, 4, value.v);
  }
  return false;
}

void formatConsoleValue(ConsoleValue::Type type, const ConsoleValue& value, std::string& out) {
  switch (type) {
    case ConsoleValue::None:
      break;
    case ConsoleValue::Int:
      appendInteger(out, value.i);
      break;
    case ConsoleValue::UInt:
      appendInteger(out, value.u);
      break;
    case ConsoleValue::Float:
      appendFloat(out, value.f);
      break;
    case ConsoleValue::Double:
      appendFloating(out, value.d);
      break;
    case ConsoleValue::Bool:
      out += value.b ? '1' : '0';
      break;
    case ConsoleValue::Text:
      out += value.text;
      break;
    case ConsoleValue::Char:
      out += static_cast<char>(value.u);
      break;
    case ConsoleValue::Vec2:
    case ConsoleValue::Vec3:
    case ConsoleValue::Vec4: {
      int count = type == ConsoleValue::Vec2 ? 2 : type == ConsoleValue::Vec3 ? 3 : 4;
      for (int i = 0; i < count; ++i) {
        if (i > 0) out += '/';
        appendFloat(out, value.v[i]);
      }
      break;
    }
  }
}

// ---- ConsoleFunction ----

ConsoleFunction::ConsoleFunction(ConsoleCommandList& list, const char* name,
                                 ConsoleCommandKind kind, const char* returnType,
                                 std::initializer_list<const char*> argumentTypes,
                                 int minArguments, int maxArguments, Execute execute,
                                 IsActive isActive, bool dynamic)
    : ConsoleCommand(list, name, kind, minArguments, maxArguments, returnType, argumentTypes,
                     dynamic),
      m_execute(execute),
      m_setter(nullptr),
      m_isActive(isActive) {
  for (int i = 0; i < c_maxConsoleArguments; ++i) {
    const char* type = getArgumentType(i);
    m_argumentTypes[i] = *type ? ConsoleValue::typeOf(type) : ConsoleValue::None;
    m_arguments[i].type = m_argumentTypes[i];
  }
}

ConsoleFunction::ConsoleFunction(ConsoleCommandList& list, const char* name,
                                 ConsoleCommandKind kind, const char* typeName, Execute getter,
                                 Execute setter, IsActive isActive, bool dynamic)
    : ConsoleFunction(list, name, kind, typeName, {typeName}, kind == CKSetOnlyProperty ? 1 : 0,
                      kind == CKReadOnlyProperty ? 0 : 1, getter, isActive, dynamic) {
  m_setter = setter;
}

const std::string& ConsoleFunction::argText(int i) const {
  static const std::string empty;
  if (i < 0 || i >= c_maxConsoleArguments) return empty;
  if (m_argumentTypes[i] == ConsoleValue::Text && std::strcmp(getArgumentType(i), "std::string") == 0) {
    const std::string* text = textArgument(i);
    return text ? *text : empty;
  }
  return m_arguments[i].text;
}

bool ConsoleFunction::checkActive() { return m_isActive ? m_isActive() : true; }

void ConsoleFunction::execute() {
  setHasResult(false);
  if (m_setter && argumentCount() > 0)
    m_setter(*this);
  else if (m_execute)
    m_execute(*this);
}

void ConsoleFunction::formatResult(std::string& out) {
  if (!hasResult()) return;
  formatConsoleValue(m_result.type, m_result, out);
}

void ConsoleFunction::parseArgument(int index, const std::string& text) {
  int i = index - 1;
  if (i < 0 || i >= c_maxConsoleArguments) return;
  parseConsoleValue(m_argumentTypes[i], text, m_arguments[i]);
}

void ConsoleFunction::setResultInt(int32_t value) {
  m_result.type = ConsoleValue::Int;
  m_result.i = value;
  setHasResult(true);
}

void ConsoleFunction::setResultUInt(uint32_t value) {
  m_result.type = ConsoleValue::UInt;
  m_result.u = value;
  setHasResult(true);
}

void ConsoleFunction::setResultChar(uint8_t value) {
  m_result.type = ConsoleValue::Char;
  m_result.u = value;
  setHasResult(true);
}

void ConsoleFunction::setResultFloat(float value) {
  m_result.type = ConsoleValue::Float;
  m_result.f = value;
  setHasResult(true);
}

void ConsoleFunction::setResultDouble(double value) {
  m_result.type = ConsoleValue::Double;
  m_result.d = value;
  setHasResult(true);
}

void ConsoleFunction::setResultBool(bool value) {
  m_result.type = ConsoleValue::Bool;
  m_result.b = value;
  setHasResult(true);
}

void ConsoleFunction::setResultText(const std::string& value) {
  m_result.type = ConsoleValue::Text;
  m_result.text = value;
  setHasResult(true);
}

void ConsoleFunction::setResultVector(const float* components, int count) {
  if (count < 2) count = 2;
  if (count > 4) count = 4;
  m_result.type = count == 2 ? ConsoleValue::Vec2 : count == 3 ? ConsoleValue::Vec3 : ConsoleValue::Vec4;
  for (int i = 0; i < count; ++i) m_result.v[i] = components[i];
  setHasResult(true);
}

Vec4 ConsoleFunction::argVec4(int i) const {
  const float* v = m_arguments[i].v;
  Vec4 out;
  out.x = v[0];
  out.y = v[1];
  out.z = v[2];
  out.w = v[3];
  return out;
}

void ConsoleFunction::setResultVec2(const Vec2& v) {
  const float c[2] = {v.x, v.y};
  setResultVector(c, 2);
}

void ConsoleFunction::setResultVec3(const Vec3& v) {
  const float c[3] = {v.x, v.y, v.z};
  setResultVector(c, 3);
}

void ConsoleFunction::setResultVec4(const Vec4& v) {
  const float c[4] = {v.x, v.y, v.z, v.w};
  setResultVector(c, 4);
}

// ---- ConsoleVariableProperty ----

#define ORKA_VARIABLE_PROPERTY(CType, TypeName, ValueType)                                    \
  ConsoleVariableProperty::ConsoleVariableProperty(ConsoleCommandList& list, const char* name, \
                                                   CType* variable, ConsoleCommandKind kind,   \
                                                   bool dynamic)                               \
      : ConsoleFunction(list, name, kind, TypeName, &ConsoleVariableProperty::get,            \
                        &ConsoleVariableProperty::set, nullptr, dynamic),                     \
        m_type(ValueType),                                                                     \
        m_variable(variable) {}

ORKA_VARIABLE_PROPERTY(int32_t, "int", ConsoleValue::Int)
ORKA_VARIABLE_PROPERTY(uint32_t, "uint", ConsoleValue::UInt)
ORKA_VARIABLE_PROPERTY(uint8_t, "U8", ConsoleValue::Char)
ORKA_VARIABLE_PROPERTY(float, "float", ConsoleValue::Float)
ORKA_VARIABLE_PROPERTY(double, "double", ConsoleValue::Double)
ORKA_VARIABLE_PROPERTY(bool, "bool", ConsoleValue::Bool)
ORKA_VARIABLE_PROPERTY(std::string, "std::string", ConsoleValue::Text)
#undef ORKA_VARIABLE_PROPERTY

void ConsoleVariableProperty::get(ConsoleFunction& call) {
  auto& self = static_cast<ConsoleVariableProperty&>(call);
  switch (self.m_type) {
    case ConsoleValue::Int: call.setResultInt(*static_cast<int32_t*>(self.m_variable)); break;
    case ConsoleValue::UInt: call.setResultUInt(*static_cast<uint32_t*>(self.m_variable)); break;
    case ConsoleValue::Char: call.setResultChar(*static_cast<uint8_t*>(self.m_variable)); break;
    case ConsoleValue::Float: call.setResultFloat(*static_cast<float*>(self.m_variable)); break;
    case ConsoleValue::Double: call.setResultDouble(*static_cast<double*>(self.m_variable)); break;
    case ConsoleValue::Bool: call.setResultBool(*static_cast<bool*>(self.m_variable)); break;
    case ConsoleValue::Text: call.setResultText(*static_cast<std::string*>(self.m_variable)); break;
    default: break;
  }
}

void ConsoleVariableProperty::set(ConsoleFunction& call) {
  auto& self = static_cast<ConsoleVariableProperty&>(call);
  switch (self.m_type) {
    case ConsoleValue::Int: *static_cast<int32_t*>(self.m_variable) = call.argInt(0); break;
    case ConsoleValue::UInt: *static_cast<uint32_t*>(self.m_variable) = call.argUInt(0); break;
    case ConsoleValue::Char: *static_cast<uint8_t*>(self.m_variable) = call.argChar(0); break;
    case ConsoleValue::Float: *static_cast<float*>(self.m_variable) = call.argFloat(0); break;
    case ConsoleValue::Double: *static_cast<double*>(self.m_variable) = call.argDouble(0); break;
    case ConsoleValue::Bool: *static_cast<bool*>(self.m_variable) = call.argBool(0); break;
    case ConsoleValue::Text: *static_cast<std::string*>(self.m_variable) = call.argText(0); break;
    default: break;
  }
}

}  // namespace orka::tes2
