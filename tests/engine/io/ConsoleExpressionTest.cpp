// Console conditions and arithmetic, and the Utils console object.
#include <gtest/gtest.h>

#include "ConsoleTestSupport.h"
#include "engine/io/ConsoleExpression.h"
#include "engine/io/OldConsole.h"

namespace orka::tes2::io {
namespace {

TEST(ConsoleExpressionTest, ConditionsOfOneTwoAndThreeTokens) {
  struct Case {
    const char *a, *op, *b;
    bool truth;
    const char* error;
  } cases[] = {
      {"0", "", "", false, ""},
      {"abc", "", "", false, ""},
      {"1", "", "", true, ""},
      {"-1", "", "", true, ""},
      {"0.5", "", "", false, ""},
      {"2abc", "", "", true, ""},
      {"!", "0", "", true, ""},
      {"not", "5", "", false, ""},
      {"!", "=", "!", true, ""},  // an ordinary comparison whose operand is "!"
      {"1", "2", "", false, "Error: Syntax error in expression!"},
      {"", "", "", false, "Error: Syntax error in expression!"},
      {"1", "EQUALS", "1", false, "Error: Unknown operand in expression \"EQUALS\"!"},
      {"1", "And", "1", false, "Error: Unknown operand in expression \"And\"!"},
      {"1", "==", "1.0", false, ""},
      {"abc", "equals", "abc", true, ""},
      {"abc", "!=", "abd", true, ""},
      {"a", "notEquals", "a", false, ""},
      {"10", ">", "9", true, ""},
      {"10", "<", "9", false, ""},
      {"10", "greaterThan", "10.0", false, ""},
      {"10", ">=", "10.0", true, ""},
      {" 3", "lessOrEqualThan", "3", true, ""},
      {"2", "lessThan", "x", false, ""},
      {"1", "&&", "0.5", false, ""},
      {"1", "and", "2", true, ""},
      {"0", "|", "3", true, ""},
      {"0", "or", "0", false, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(evaluateExpression(c.a, c.op, c.b, error), c.truth) << c.a << " " << c.op << " " << c.b;
    EXPECT_EQ(error, c.error) << c.a << " " << c.op << " " << c.b;
  }
}

TEST(ConsoleExpressionTest, ArithmeticOnNumbersAndVectors) {
  EXPECT_EQ(calculateInt("7", "/", "2"), 3);
  EXPECT_EQ(calculateInt("-7", "div", "2"), -3);
  EXPECT_EQ(calculateInt("7", "ADD", "2"), 0);
  EXPECT_EQ(calculateInt("7", "/", "0"), 0);
  EXPECT_EQ(calculateInt(INT32_MIN, "/", -1), INT32_MIN);
  EXPECT_FLOAT_EQ(calculateFloat("1.5", "mul", "2"), 3.0f);
  EXPECT_TRUE(std::isinf(calculateFloat("1", "/", "0")));
  Vec3 result(9, 9, 9);
  calculateVec3(result, Vec3(1, 2, 3), "*", Vec3(2, 2, 2));
  EXPECT_EQ(result, Vec3(9, 9, 9));
  calculateVec3(result, Vec3(1, 2, 3), "sub", Vec3(1, 1, 1));
  EXPECT_EQ(result, Vec3(0, 1, 2));
  EXPECT_FLOAT_EQ(readConsoleFloat("  -2.5e1xyz"), -25.0f);
  EXPECT_EQ(readConsoleInt("99999999999"), INT32_MAX);
}

class UtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::registerConsoleTestCommands(); }
  OldConsole console;
};

TEST_F(UtilsTest, CommandsGiveTheirResults) {
  struct Case {
    const char* line;
    const char* result;
  } cases[] = {
      {"utils.modI 7 3", "1"},
      {"utils.modI -7 3", "-1"},
      {"utils.modI 7 -3", "1"},
      {"utils.modI 7 0", "0"},
      {"utils.setV3Y 1/2/3 9", "1/9/3"},
      {"utils.setV3X 1/2/3 0.5", "0.5/2/3"},
      {"utils.setV3Z 1;2;3 -1", "1/2/-1"},
      {"utils.getV3Z 1/2/3", "3"},
      {"utils.getV3X 1;2;3", "1"},
      {"utils.getV3Y 1/2.25/3", "2.25"},
      {"utils.expr 0", "0"},
      {"utils.expr 5", "1"},
      {"utils.expr ! 0", "1"},
      {"utils.expr 1 % 1", "0"},
      {"utils.expr abc == abc", "1"},
      {"utils.mathExprI 7 / 2", "3"},
      {"utils.mathExprI -7 div 2", "-3"},
      {"utils.mathExprI 7 ADD 2", "0"},
      {"utils.mathExprI 7 % 2", "0"},
      {"utils.mathExprF 1.5 mul 2", "3"},
      {"utils.mathExprF 1 / 0", "inf"},
      {"utils.mathExprF 1 / 3", "0.333333"},
      {"utils.mathExprV2 1/2 + 3/4", "4/6"},
      {"utils.mathExprV3 1/2/3 - 1/1/1", "0/1/2"},
      {"utils.mathExprV3 1/2/3 * 2/2/2", "1/2/3"},
      {"utils.mathExprV4 1/2/3/4 add 1/1/1/1", "2/3/4/5"},
      {"Utils.ModI 9 4", "1"},
  };
  for (const Case& c : cases) {
    std::string result;
    EXPECT_EQ(console.execute(c.line, result, c_totalAccess), 0) << c.line << ": " << result;
    EXPECT_EQ(result, c.result) << c.line;
  }
  // Full access only: an end-user caller is refused.
  std::string result;
  EXPECT_EQ(console.execute("utils.modI 7 3", result, c_endUserAccess), 2);
  EXPECT_EQ(result, "Unauthorised method!");
}

}  // namespace
}  // namespace orka::tes2::io
