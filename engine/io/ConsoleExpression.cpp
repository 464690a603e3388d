#include "engine/io/ConsoleExpression.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/CNumbers.h"

namespace orka::tes2::io {

namespace {

const char* skipSpace(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
    ++p;
  return p;
}

bool isOp(const std::string& op, const char* symbol, const char* word) {
  return op == symbol || op == word;
}

bool isOp(const std::string& op, const char* symbol1, const char* symbol2, const char* word) {
  return op == symbol1 || op == symbol2 || op == word;
}

}  // namespace

int readConsoleInt(const std::string& text) { return cAtoi(text); }

float readConsoleFloat(const std::string& text) {
  const char* end = text.data() + text.size();
  const char* p = skipSpace(text.data(), end);
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p < end && (*p == '+' || *p == '-')) return 0.0f;
  double value = 0.0;
  auto [next, ec] = std::from_chars(p, end, value, std::chars_format::general);
  if (next == p) return 0.0f;
  // Out of range keeps what from_chars reports; atof gives the infinity or zero.
  if (ec == std::errc::result_out_of_range) {
    bool tiny = false;
    for (const char* q = p; q < next; ++q)
      if (*q == 'e' || *q == 'E') tiny = q + 1 < next && q[1] == '-';
    value = tiny ? 0.0 : HUGE_VAL;
  }
  return static_cast<float>(negative ? -value : value);
}

bool evaluateExpression(const std::string& a, const std::string& op, const std::string& b,
                        std::string& error) {
  error.clear();
  if (a.empty()) {
    error = "Error: Syntax error in expression!";
    return false;
  }
  if (op.empty()) return readConsoleInt(a) != 0;
  if ((a == "!" || a == "not") && b.empty()) return readConsoleInt(op) == 0;
  if (b.empty()) {
    error = "Error: Syntax error in expression!";
    return false;
  }
  if (isOp(op, "=", "==", "equals")) return a == b;
  if (isOp(op, "!=", "notEquals")) return a != b;
  if (isOp(op, ">", "greaterThan")) return readConsoleFloat(a) > readConsoleFloat(b);
  if (isOp(op, ">=", "greaterOrEqualThan")) return readConsoleFloat(a) >= readConsoleFloat(b);
  if (isOp(op, "<", "lessThan")) return readConsoleFloat(a) < readConsoleFloat(b);
  if (isOp(op, "<=", "lessOrEqualThan")) return readConsoleFloat(a) <= readConsoleFloat(b);
  if (isOp(op, "&", "&&", "and")) return readConsoleInt(a) != 0 && readConsoleInt(b) != 0;
  if (isOp(op, "|", "||", "or")) return readConsoleInt(a) != 0 || readConsoleInt(b) != 0;
  error = "Error: Unknown operand in expression \"" + op + "\"!";
  return false;
}

float calculateFloat(float a, const std::string& op, float b) {
  if (isOp(op, "+", "add")) return a + b;
  if (isOp(op, "-", "sub")) return a - b;
  if (isOp(op, "*", "mul")) return a * b;
  if (isOp(op, "/", "div")) return a / b;
  return 0.0f;
}

int calculateInt(int a, const std::string& op, int b) {
  // Wrapping arithmetic: the console never traps on overflow.
  int64_t x = a, y = b;
  int64_t r = 0;
  if (isOp(op, "+", "add"))
    r = x + y;
  else if (isOp(op, "-", "sub"))
    r = x - y;
  else if (isOp(op, "*", "mul"))
    r = x * y;
  else if (isOp(op, "/", "div"))
    r = y == 0 ? 0 : x / y;
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(r)));
}

float calculateFloat(const std::string& a, const std::string& op, const std::string& b) {
  return calculateFloat(readConsoleFloat(a), op, readConsoleFloat(b));
}

int calculateInt(const std::string& a, const std::string& op, const std::string& b) {
  return calculateInt(readConsoleInt(a), op, readConsoleInt(b));
}

void calculateVec2(Vec2& result, const Vec2& a, const std::string& op, const Vec2& b) {
  if (isOp(op, "+", "add"))
    result = Vec2(a.x + b.x, a.y + b.y);
  else if (isOp(op, "-", "sub"))
    result = Vec2(a.x - b.x, a.y - b.y);
}

void calculateVec3(Vec3& result, const Vec3& a, const std::string& op, const Vec3& b) {
  if (isOp(op, "+", "add"))
    result = a + b;
  else if (isOp(op, "-", "sub"))
    result = a - b;
}

void calculateVec4(Vec4& result, const Vec4& a, const std::string& op, const Vec4& b) {
  if (isOp(op, "+", "add"))
    result = Vec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
  else if (isOp(op, "-", "sub"))
    result = Vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}

}  // namespace orka::tes2::io
