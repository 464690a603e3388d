// The standard data classes and the number-to-text rule.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

std::string textOf(System& system, Data& data) {
  std::string text;
  for (int i = 0; int c = data.getChar(system, i); ++i) text += static_cast<char>(c);
  return text;
}

std::string floatText(float value, int decimals) {
  char out[c_numberTextSize];
  floatToText(value, decimals, out, sizeof out);
  return out;
}

TEST(StandardDataTest, FloatToTextTruncatesDigitsAndNeverOverruns) {
  const struct {
    float value;
    int decimals;
    const char* text;
  } cases[] = {
      {1.5f, 7, "1.5000000"},
      {400.0f, 9, "400.000000000"},
      {-0.5f, 7, "-0.5000000"},
      {-0.0f, 2, "0.00"},
      {0.1f, 9, "0.100000001"},  // the float's own digits, truncated
      {2.999999f, 3, "2.999"},
      {12.0f, 0, "12"},
      {3e9f, 1, "3000000000.0"},  // beyond 32 bits: written whole
      {-3.4028234663852886e38f, 1, "-340282346638528859811704183484516925440.0"},
      {INFINITY, 9, "inf"},
      {-INFINITY, 9, "-inf"},
      {NAN, 9, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(floatText(c.value, c.decimals), c.text) << c.text;
}

TEST(StandardDataTest, TextToFloatReadsAsAtofInEveryLocale) {
  const struct {
    const char* text;
    float value;
  } cases[] = {{" \t-2.5e1x", -25}, {"+.5", 0.5f}, {"abc", 0}, {"", 0}, {"1,5", 1},
               {"0x10", 16},        {"--1", 0},    {"1e999", INFINITY}, {"1e-999", 0}};
  for (const auto& c : cases) EXPECT_EQ(textToFloat(c.text), c.value) << c.text;
  EXPECT_EQ(textToFloat(nullptr), 0);
  const char16_t wide[] = {u' ', u'4', static_cast<char16_t>(0x0132), u'5', 0x0100, u'9', 0};
  EXPECT_EQ(wideTextToFloat(wide), 425.0f);  // 0x0132 narrows to '2'; 0x0100 ends the text
}

TEST(StandardDataTest, ValuesAndTheirTexts) {
  RecordingSystem system;
  IntData integer;
  StringData text;
  FloatData real;
  const struct {
    Data* data;
    float set;
    const char* text;
  } cases[] = {
      {&integer, 3.6f, "4"},   {&integer, -3.5f, "-4"},       {&integer, -2.5f, "-3"},
      {&integer, 2.49f, "2"},  {&integer, 5, "5"},            {&integer, 3e10f, "2147483647"},
      {&integer, NAN, "0"},    {&text, 2.25f, "2.2500000"},   {&text, -0.5f, "-0.5000000"},
      {&real, 1.5f, "1.500000000"}, {&real, -1e7f, "-10000000.000000000"},
  };
  for (const auto& c : cases) {
    c.data->setFloat(system, c.set);
    EXPECT_EQ(textOf(system, *c.data), c.text) << c.text;
  }
  EXPECT_EQ(integer.value(), 0);
  EXPECT_FLOAT_EQ(text.getFloat(system), -0.5f);
}

TEST(StandardDataTest, BoundFormsFollowTheHostAndAreNeverSaved) {
  RecordingSystem system;
  int host = 7;
  IntData bound(&host, "Count");
  EXPECT_EQ(textOf(system, bound), "7");
  host = 12;
  EXPECT_EQ(textOf(system, bound), "12");
  bound.setString(system, "41.5");
  EXPECT_EQ(host, 42);
  EXPECT_EQ(bound.getClassInfo(), &Data::staticClassInfo());
  EXPECT_EQ(IntData().getClassInfo(), &IntData::staticClassInfo());

  bool flag = false;
  BoolData boundFlag(&flag, "Flag");
  boundFlag.setFloat(system, 1);
  EXPECT_TRUE(flag);
  EXPECT_EQ(boundFlag.getClassInfo(), &Data::staticClassInfo());

  // Saved, a bound object is a plain Data of the same name.
  Data plain("Count");
  system.registerObject(&plain, "a");
  std::vector<uint8_t> plainBytes = recordBytes(system, &plain, true);
  system.removeObject(&plain);
  system.registerObject(&bound, "a");
  EXPECT_EQ(recordBytes(system, &bound, true), plainBytes);
  system.removeObject(&bound);

  IntData own(nullptr, "Own");
  own.setFloat(system, 3);
  EXPECT_EQ(own.value(), 3);
}

TEST(StandardDataTest, BoolTakesOnlyTrueAndOne) {
  RecordingSystem system;
  BoolData flag;
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"TRUE", true}, {"1", true}, {"true", true}, {"yes", false},
               {" 1", false},  {"2", false}, {nullptr, false}};
  for (const auto& c : cases) {
    flag.setString(system, c.text);
    EXPECT_EQ(flag.value(), c.value) << (c.text ? c.text : "(null)");
  }
  flag.setFloat(system, 0.999f);
  EXPECT_EQ(textOf(system, flag), "false");
  EXPECT_EQ(flag.getChar(system, 9), 0);
}

TEST(StandardDataTest, FloatRefFromAFileKeepsItsOwnValue) {
  RecordingSystem system;
  std::unique_ptr<Object> created(createByClassName("FloatRefData"));
  auto* data = dynamic_cast<FloatRefData*>(created.get());
  ASSERT_NE(data, nullptr);
  data->setFloat(system, 0.25f);
  EXPECT_EQ(textOf(system, *data), "0.250000000");
  data->setFloat(system, 1);
  EXPECT_EQ(textOf(system, *data), "1.000000000");
  float host = 0;
  FloatRefData bound(&host, "F");
  bound.setString(system, "2.5");
  EXPECT_EQ(host, 2.5f);
  EXPECT_EQ(bound.getClassInfo(), &FloatRefData::staticClassInfo());
}

TEST(StandardDataTest, OperatorsAndMissingOperands) {
  RecordingSystem system;
  FloatData one, zero, six;
  one.value = 1;
  six.value = 6;
  DivData divide;
  divide.operand1 = &one;
  divide.operand2 = &zero;
  EXPECT_EQ(textOf(system, divide), "inf");
  divide.operand1 = &zero;
  EXPECT_EQ(textOf(system, divide), "nan");
  divide.operand2 = nullptr;
  EXPECT_EQ(divide.getFloat(system), 0);
  SubData sub;
  sub.operand1 = &one;
  sub.operand2 = &six;
  EXPECT_EQ(textOf(system, sub), "-5.000000000");
  MulData mul;
  mul.operand1 = &six;
  mul.operand2 = &six;
  EXPECT_EQ(mul.getFloat(system), 36);
  AddData add;
  EXPECT_EQ(add.getFloat(system), 0);
  EXPECT_STREQ(PointerXData::staticClassInfo().getDescription(), "Returns x coordinate from pointer");
  EXPECT_STREQ(findClass("orka::glyx::AddData")->getShortName(), "AddData");
}

TEST(StandardDataTest, Texts) {
  RecordingSystem system;
  WstringData empty(u"", "E");
  EXPECT_EQ(empty.text(), nullptr);
  EXPECT_EQ(empty.getChar(system, 0), 0);
  EXPECT_EQ(empty.getFloat(system), 0);
  WstringData wide(u"3.5\u0100", "W");
  EXPECT_EQ(wide.getChar(system, 3), 0x100);
  EXPECT_EQ(wide.getFloat(system), 3.5f);
  wide.setString(system, "\xe9");
  EXPECT_EQ(wide.getChar(system, 0), 0xe9);
  wide.setFloat(system, 0.75f);
  EXPECT_EQ(textOf(system, wide), "0.7500000");

  char* variable = copyText("old");
  {
    StringRefData ref(&variable, "R");
    ref.setString(system, "new");
    EXPECT_STREQ(variable, "new");
    ref.setFloat(system, 1);
    EXPECT_STREQ(variable, "1.0000000");
  }
  EXPECT_STREQ(variable, "1.0000000");  // the variable outlives the object
  freeText(variable);

  StringData text("12abc", "S");
  EXPECT_EQ(text.getFloat(system), 12);
  EXPECT_EQ(text.getChar(system, -1), 0);
  text.setString(system, nullptr);
  EXPECT_EQ(text.getChar(system, 0), 0);
}

TEST(StandardDataTest, PointerCoordinatesMoveThePointer) {
  RecordingSystem system;
  ASSERT_TRUE(system.init());
  PointerXData x;
  PointerYData y;
  x.setString(system, "12.5");
  y.setFloat(system, -3);
  EXPECT_EQ(x.getFloat(system), 12.5f);
  EXPECT_EQ(system.getPointerPosition().y, -3);
  EXPECT_EQ(textOf(system, y), "-3.000000000");
}

TEST(StandardDataTest, LongWideTextIsCutBeforeParsing) {
  RecordingSystem system;
  // The 511th character is the last one kept: more digits would make it huge.
  std::u16string text(510, u'0');
  text += u"7";
  text += std::u16string(89, u'9');
  IntData integer;
  integer.setWstring(system, text.c_str());
  EXPECT_EQ(integer.value(), 7);
}

}  // namespace
}  // namespace orka::glyx::testing
