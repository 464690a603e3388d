#pragma once
// Console conditions and arithmetic: at most three substituted tokens, an
// operand, an operator and a second operand. Operands read like atoi/atof
// (leading number, else 0), independent of the user's locale. Operator symbols
// and words are matched exactly, with regard to case.
#include <string>

#include "engine/core/Vec.h"

namespace orka::tes2::io {

// The truth of a condition; error is empty on success and holds the message
// ("Error: Syntax error in expression!", "Error: Unknown operand in
// expression "<op>"!") when the condition cannot be evaluated (then false).
bool evaluateExpression(const std::string& a, const std::string& op, const std::string& b,
                        std::string& error);

// "+"/"add", "-"/"sub", "*"/"mul", "/"/"div"; any other operator gives 0.
// Integer division truncates toward zero; by zero it gives 0.
float calculateFloat(const std::string& a, const std::string& op, const std::string& b);
int calculateInt(const std::string& a, const std::string& op, const std::string& b);
float calculateFloat(float a, const std::string& op, float b);
int calculateInt(int a, const std::string& op, int b);

// Addition and subtraction component by component; any other operator leaves
// result as the caller set it.
void calculateVec2(Vec2& result, const Vec2& a, const std::string& op, const Vec2& b);
void calculateVec3(Vec3& result, const Vec3& a, const std::string& op, const Vec3& b);
void calculateVec4(Vec4& result, const Vec4& a, const std::string& op, const Vec4& b);

// atoi and atof (narrowed to float) without locale.
int readConsoleInt(const std::string& text);
float readConsoleFloat(const std::string& text);

}  // namespace orka::tes2::io
