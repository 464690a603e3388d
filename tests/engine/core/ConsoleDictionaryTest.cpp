#include "engine/core/ConsoleDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orka::tes2;

namespace {

// Commands of this test go to their own list and their own dictionary.
ConsoleCommandList& testList() { return getModuleCommandList("dictionaryTest"); }

bool s_firstActive = false;
bool s_secondActive = true;
float s_gravity = 9.81f;
int s_lastInt = 0;
bool s_lastBool = false;
std::string s_setOnly;

ConsoleObject s_physics("Physics", c_fullAccess);
ConsoleVariableProperty s_gravityCmd(testList(), "gravity", &s_gravity);
ConsoleFunction s_readOnly(testList(), "mass", CKReadOnlyProperty, "int",
                           [](ConsoleFunction& call) { call.setResultInt(75); }, nullptr);
ConsoleFunction s_setOnlyCmd(testList(), "label", CKSetOnlyProperty, "std::string", nullptr,
                             [](ConsoleFunction& call) { s_setOnly = call.argText(0); });
ConsoleFunction s_getArgs(testList(), "getArgumentTypes", CKMethod, "std::string", {}, 0, 0,
                          [](ConsoleFunction& call) { call.setResultText("own"); });
ConsoleFunction s_method(testList(), "push", CKMethod, "int", {"int", "bool", "std::string"}, 1, 3,
                         [](ConsoleFunction& call) {
                           s_lastInt = call.argInt(0);
                           s_lastBool = call.argBool(1);
                           call.setResultInt(call.argInt(0) * 2);
                         });
ConsoleFunction s_vector(testList(), "scale", CKMethod, "Vec3", {"Vec3", "float"}, 2, 2,
                         [](ConsoleFunction& call) {
                           const float* v = call.argVector(0);
                           float out[3] = {v[0] * call.argFloat(1), v[1] * call.argFloat(1),
                                           v[2] * call.argFloat(1)};
                           call.setResultVector(out, 3);
                         });
ConsoleFunction s_void(testList(), "reset", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) {});
std::string s_lastTag;
ConsoleFunction s_tag(testList(), "tag", CKMethod, "void", {"int", "std::string"}, 1, 2,
                      [](ConsoleFunction& call) { s_lastTag = call.argText(1); });

// Two objects whose keys concatenate to the same text, the first inactive.
ConsoleObject s_ab("ab", c_fullAccess, true);
ConsoleFunction s_abcd(testList(), "cd", CKMethod, "std::string", {}, 0, 0,
                       [](ConsoleFunction& call) { call.setResultText("ab.cd"); },
                       [] { return s_firstActive; });
ConsoleObject s_a("a", c_fullAccess, true);
ConsoleFunction s_abcd2(testList(), "bcd", CKMethod, "std::string", {}, 0, 0,
                        [](ConsoleFunction& call) { call.setResultText("a.bcd"); },
                        [] { return s_secondActive; });

ConsoleObject s_user("User", c_endUserAccess);
ConsoleFunction s_userCmd(testList(), "hello", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) {});
ConsoleObject s_archive("Secret", c_archiveOnlyAccess);
ConsoleFunction s_archiveCmd(testList(), "unlock", CKMethod, "void", {}, 0, 0,
                             [](ConsoleFunction&) {});

class ConsoleDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = dictionary().registerCommands(testList());
    (void)registered;
    s_firstActive = false;
    s_secondActive = true;
  }
  static ConsoleDictionary& dictionary() {
    static ConsoleDictionary d;
    return d;
  }
  // Runs a call as the statement executor does; the error message or the result.
  static std::string call(const std::string& object, const std::string& command,
                          std::vector<std::string> args, ConsoleAccess caller = c_totalAccess,
                          bool fromArchive = false) {
    ConsoleCallCheck check;
    if (!checkConsoleCall(dictionary(), object, command, static_cast<int>(args.size()), caller,
                          fromArchive, check))
      return "error: " + check.message;
    std::string result;
    check.command->invoke(result, args.data(), static_cast<int>(args.size()));
    return result;
  }
};

TEST_F(ConsoleDictionaryTest, CallProtocolMessages) {
  struct Case {
    std::string object, command;
    std::vector<std::string> args;
    ConsoleAccess caller;
    bool fromArchive;
    std::string expected;
  } cases[] = {
      {"Physics", "nothing", {}, 7, false, "error: Unknown object or method!"},
      {"User", "hello", {}, 1, false, ""},
      {"Physics", "gravity", {}, 1, false, "error: Unauthorised method!"},
      {"Secret", "unlock", {}, 7, false, "error: Unauthorised method!"},
      {"Secret", "unlock", {}, 1, true, "error: Unauthorised method!"},
      {"Secret", "unlock", {}, 7, true, ""},
      {"Physics", "mass", {"1"}, 7, false, "error: Property is only readable!"},
      {"Physics", "label", {}, 7, false, "error: Property is only setable!"},
      {"Physics", "gravity", {"1", "2"}, 7, false, "error: Properties only takes one argument!"},
      {"Physics", "label", {"a", "b"}, 7, false, "error: Properties only takes one argument!"},
      {"Physics", "push", {}, 7, false, "error: Too few arguments, the min no of arguments is 1!"},
      {"Physics", "push", {"1", "1", "x", "y"}, 7, false,
       "error: Too many arguments, the max no of arguments is 3!"},
      {"Physics", "push", {"21"}, 7, false, "42"},
      {"Physics", "reset", {}, 7, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(call(c.object, c.command, c.args, c.caller, c.fromArchive), c.expected)
        << c.object << "." << c.command;
}

TEST_F(ConsoleDictionaryTest, NamesMatchWithoutCaseAndPrefixesReachProperties) {
  EXPECT_STREQ(s_gravityCmd.getObjectName(), "physics");  // lowered as recorded
  EXPECT_STREQ(s_abcd.getObjectName(), "ab");
  EXPECT_EQ(dictionary().findCommand("PHYSICS", "GRAVITY"), &s_gravityCmd);
  EXPECT_EQ(dictionary().findCommand("physics", "getGravity"), &s_gravityCmd);
  EXPECT_EQ(dictionary().findCommand("Physics", "SETgravity"), &s_gravityCmd);
  EXPECT_EQ(dictionary().findCommand("Physics", "getMass"), &s_readOnly);
  EXPECT_EQ(dictionary().findCommand("Physics", "setMass"), nullptr);
  EXPECT_EQ(dictionary().findCommand("Physics", "setLabel"), &s_setOnlyCmd);
  EXPECT_EQ(dictionary().findCommand("Physics", "getLabel"), nullptr);
  EXPECT_EQ(dictionary().findCommand("Physics", "getPush"), nullptr);  // methods are not properties
  // A command whose own name begins with "get" is found as it is.
  EXPECT_EQ(call("physics", "getArgumentTypes", {}), "own");
}

TEST_F(ConsoleDictionaryTest, SharedKeyFindsFirstActiveCommand) {
  EXPECT_EQ(call("ab", "cd", {}), "a.bcd");  // the first is inactive
  s_firstActive = true;
  EXPECT_EQ(call("a", "bcd", {}), "ab.cd");  // either spelling reaches the first active
  s_firstActive = false;
  s_secondActive = false;
  EXPECT_EQ(call("ab", "cd", {}), "error: Unknown object or method!");
}

TEST_F(ConsoleDictionaryTest, PropertiesReadWithoutAndSetWithOneArgument) {
  s_gravity = 9.81f;
  EXPECT_EQ(call("physics", "gravity", {}), "9.81");
  EXPECT_TRUE(s_gravityCmd.hasResult());
  EXPECT_EQ(call("physics", "setGravity", {"1.5"}), "");
  EXPECT_FALSE(s_gravityCmd.hasResult());
  EXPECT_FLOAT_EQ(s_gravity, 1.5f);
  EXPECT_EQ(call("physics", "gravity", {"0.1234567"}), "");
  EXPECT_EQ(call("physics", "getGravity", {}), "0.123457");  // six significant digits
  EXPECT_EQ(call("physics", "label", {"two words"}), "");
  EXPECT_EQ(s_setOnly, "two words");
}

TEST_F(ConsoleDictionaryTest, UnreadableArgumentKeepsPreviousValue) {
  EXPECT_EQ(call("physics", "push", {"5", "1"}), "10");
  EXPECT_TRUE(s_lastBool);
  // A word, a bool of 2, and an empty text each leave the storage as it was.
  EXPECT_EQ(call("physics", "push", {"abc", "2"}), "10");
  EXPECT_EQ(s_lastInt, 5);
  EXPECT_TRUE(s_lastBool);
  EXPECT_EQ(call("physics", "push", {"", "word"}), "10");
  EXPECT_TRUE(s_lastBool);
  EXPECT_EQ(call("physics", "push", {" 7xyz", "0"}), "14");  // trailing text after a number is ignored
  EXPECT_FALSE(s_lastBool);
  EXPECT_EQ(call("physics", "push", {"-3"}), "-6");
}

// The texts of a call die with it; the next call without the text must not read them.
TEST_F(ConsoleDictionaryTest, OptionalTextLeftOutReadsAsUnset) {
  EXPECT_EQ(call("physics", "tag", {"1", std::string(64, 'x')}), "");
  EXPECT_EQ(s_lastTag, std::string(64, 'x'));
  EXPECT_EQ(call("physics", "tag", {"2"}), "");
  EXPECT_EQ(s_lastTag, "");
}

TEST_F(ConsoleDictionaryTest, VectorsReadAnySeparatorAndWriteSlashes) {
  EXPECT_EQ(call("physics", "scale", {"1/2.5/-3", "2"}), "2/5/-6");
  EXPECT_EQ(call("physics", "scale", {"1;2;3", "1"}), "1/2/3");
  // Blanks are skipped before a separator, so "1 2 3" takes the 2 as a separator.
  EXPECT_EQ(call("physics", "scale", {"1 2 3", "1"}), "1/2/3");  // unreadable: keeps the last value
  EXPECT_EQ(call("physics", "scale", {"4 2 3 /5", "1"}), "4/3/5");
}

TEST(ConsoleValueTest, FormatsLikeTheDefaultStream) {
  struct Case {
    ConsoleValue::Type type;
    const char* text;
    const char* expected;
  } cases[] = {
      {ConsoleValue::Float, "1234567", "1.23457e+06"}, {ConsoleValue::Float, "0.0001", "0.0001"},
      {ConsoleValue::Float, "100", "100"},             {ConsoleValue::Double, "2.5", "2.5"},
      {ConsoleValue::Int, "+12", "12"},                {ConsoleValue::UInt, "-1", "4294967295"},
      {ConsoleValue::Bool, "1", "1"},                  {ConsoleValue::Text, "a b", "a b"},
      {ConsoleValue::Vec2, " 1 ,2", "1/2"},            {ConsoleValue::Vec4, "1/2/3/4", "1/2/3/4"},
      {ConsoleValue::Char, " 7x", "7"},
  };
  for (const Case& c : cases) {
    ConsoleValue value;
    ASSERT_TRUE(parseConsoleValue(c.type, c.text, value)) << c.text;
    std::string out;
    formatConsoleValue(c.type, value, out);
    EXPECT_EQ(out, c.expected) << c.text;
  }
  ConsoleValue value;
  value.i = 4;
  EXPECT_FALSE(parseConsoleValue(ConsoleValue::Int, "99999999999", value));
  EXPECT_EQ(value.i, 4);
}

TEST(ConsoleTypeNameTest, FirstDisplayNameStaysAndCaseMatters) {
  ConsoleDictionary dictionary;
  EXPECT_TRUE(dictionary.addTypeName("world::IObject*", "object"));
  EXPECT_FALSE(dictionary.addTypeName("world::IObject*", "other"));
  EXPECT_EQ(dictionary.getDisplayTypeName("world::IObject*"), "object");
  EXPECT_EQ(dictionary.getDisplayTypeName("world::iobject*"), "world::iobject*");
  EXPECT_EQ(dictionary.getDisplayTypeName("int"), "int");
}

TEST(ConsoleTypeNameTest, ModuleListsKeepSourceOrder) {
  const ConsoleCommandList& list = getModuleCommandList("dictionaryTest");
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], &s_gravityCmd);
  EXPECT_EQ(list[1], &s_readOnly);
  EXPECT_EQ(list[2], &s_setOnlyCmd);
}

}  // namespace
