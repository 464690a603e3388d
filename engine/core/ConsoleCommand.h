#pragma once
// Console commands: static objects that register themselves, in source order,
// in their module's command list under the console object declaration that
// precedes them in the same source file. Scripts and consoles find them
// through the ConsoleDictionary once the module's init has registered the list.
//
// Declaring commands (copy this pattern; all objects at namespace scope of one
// .cpp file, declaration first, its commands directly after it):
//
//   #include "engine/core/ConsoleCommand.h"
//   namespace {
//   using namespace orka::tes2;
//   float s_gravity = 9.81f;
//   ConsoleObject s_physics("Physics", c_fullAccess);     // access mask of the commands below
//   // A property bound to a variable: read with no argument, set with one.
//   ConsoleVariableProperty s_gravityCmd(getModuleCommandList("world"), "gravity", &s_gravity);
//   // A method: type names decide how each argument text is read.
//   ConsoleFunction s_push(getModuleCommandList("world"), "push", CKMethod, "float",
//                          {"int", "Vec3"}, 2, 2, [](ConsoleFunction& call) {
//                            call.setResultFloat(call.argVector(1)[0] * call.argInt(0));
//                          });
//   // A property through functions, active only while its target exists.
//   ConsoleFunction s_speed(getModuleCommandList("world"), "speed", CKProperty, "int",
//                           [](ConsoleFunction& call) { call.setResultInt(getSpeed()); },
//                           [](ConsoleFunction& call) { setSpeed(call.argInt(0)); },
//                           [] { return g_world != nullptr; });
//   }  // namespace
//
// and in the module's init: consoleDictionary().registerCommands(getModuleCommandList("world"));
// The library holding the commands must be linked whole into executables.
//
// Argument rules: a text that cannot be read ("int" given "abc", "bool" given
// anything but 0 or 1) leaves that argument's storage as it was, so the command
// sees the value of its previous call (zero on the first). "std::string"
// arguments are the caller's text as written; other type names (enumerations,
// interface pointers) arrive as text too, through argText. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2 {

enum ConsoleCommandKind : int32_t {
  CKMethod = 0,
  CKProperty = 1,
  CKReadOnlyProperty = 2,
  CKSetOnlyProperty = 3,
};

using ConsoleAccess = uint32_t;
constexpr ConsoleAccess c_noAccess = 0;
constexpr ConsoleAccess c_endUserAccess = 1;
constexpr ConsoleAccess c_fullAccess = 2;
constexpr ConsoleAccess c_archiveOnlyAccess = 4;  // only from scripts read out of an archive
// The operator's commands: a full-access command that also carries this bit
// runs from a console whose access level has it (the logged-in remote console).
constexpr ConsoleAccess c_operatorAccess = 8;
constexpr ConsoleAccess c_totalAccess = 7;

constexpr int c_maxConsoleArguments = 10;

class ConsoleCommand;
class MethodObject;
using ConsoleCommandList = std::vector<ConsoleCommand*>;

// The command list of a module ("core", "io", "iofile", "input", ...), created
// on first use so that static commands may append to it in any order of
// initialisation between source files.
ConsoleCommandList& getModuleCommandList(const char* module);

// Starts a console object declaration: the commands constructed after it in the
// same source file take its name and access mask. The commands record the name
// with its first letter lowered unless recordAsDeclared is set.
void beginConsoleObject(const char* name, ConsoleAccess access, bool recordAsDeclared = false);

// A declaration as a static object, so it runs in source order with the commands.
struct ConsoleObject {
  ConsoleObject(const char* name, ConsoleAccess access, bool recordAsDeclared = false) {
    beginConsoleObject(name, access, recordAsDeclared);
  }
};

class ConsoleCommand {
 public:
  virtual ~ConsoleCommand();
  ConsoleCommand(const ConsoleCommand&) = delete;
  ConsoleCommand& operator=(const ConsoleCommand&) = delete;

  const char* getObjectName() const { return m_objectName; }
  const char* getName() const { return m_name; }
  ConsoleCommandKind getKind() const { return m_kind; }
  ConsoleAccess getAccess() const { return m_access; }
  const char* getReturnType() const { return m_returnType; }
  const char* getArgumentType(int index) const;  // "" outside 0..9
  int getMinArguments() const { return m_minArguments; }
  int getMaxArguments() const { return m_maxArguments; }
  bool isActive() { return checkActive(); }
  bool hasResult() const { return m_hasResult; }
  bool isDynamic() const { return m_dynamic; }
  // What the command runs through instead of its own action; none here.
  virtual MethodObject* getMethodObject() { return nullptr; }

  // Parses the argument texts, executes and formats the result into result.
  // Performs no checks: the caller has enforced the argument limits.
  const std::string& invoke(std::string& result, const std::string* texts, int count);

  int argumentCount() const { return m_argumentCount; }

 protected:
  // Reads the current declaration; appends the command to list.
  ConsoleCommand(ConsoleCommandList& list, const char* name, ConsoleCommandKind kind,
                 int minArguments, int maxArguments, const char* returnType,
                 std::initializer_list<const char*> argumentTypes, bool dynamic);

  virtual bool checkActive() { return true; }
  virtual void execute() = 0;
  virtual void formatResult(std::string& out) = 0;
  // 1-based index. Classes without parsed arguments do nothing.
  virtual void parseArgument(int /*index*/, const std::string& /*text*/) {}

  // The text of argument i for arguments that are not parsed (nullptr if unset).
  const std::string* textArgument(int i) const { return m_textArguments[i]; }
  void setHasResult(bool on) { m_hasResult = on; }

 private:
  ConsoleCommandKind m_kind;
  const char* m_objectName;
  const char* m_name;
  ConsoleAccess m_access;
  int m_minArguments;
  int m_maxArguments;
  int m_argumentCount = 0;
  const std::string* m_textArguments[c_maxConsoleArguments] = {};
  const char* m_returnType;
  const char* m_argumentTypes[c_maxConsoleArguments] = {};
  bool m_parse[c_maxConsoleArguments] = {};
  bool m_hasResult = false;
  bool m_dynamic;
};

// Storage of one typed console value, chosen by its type name.
struct ConsoleValue {
  // Char: one character, held as its code in u.
  enum Type : uint8_t { None, Int, UInt, Float, Double, Bool, Text, Vec2, Vec3, Vec4, Char };
  static Type typeOf(const char* typeName);  // anything unknown is Text; "void" is None

  Type type = None;
  int32_t i = 0;
  uint32_t u = 0;
  float f = 0.0f;
  double d = 0.0;
  bool b = false;
  float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::string text;
};

// Reads text as type into value; false (value unchanged) when it cannot be read.
bool parseConsoleValue(ConsoleValue::Type type, const std::string& text, ConsoleValue& value);
// Writes value as type: numbers in the default stream form, bool "1"/"0",
// vectors as components separated by "/", a character as itself.
void formatConsoleValue(ConsoleValue::Type type, const ConsoleValue& value, std::string& out);

// A command whose argument storages are typed by their type names and whose
// action is a plain function. For properties (CKProperty, CKReadOnlyProperty,
// CKSetOnlyProperty) the getter runs with no argument and the setter with one.
class ConsoleFunction : public ConsoleCommand {
 public:
  using Execute = void (*)(ConsoleFunction& call);
  using IsActive = bool (*)();

  // A method (or any kind driven by one function that looks at argumentCount()).
  ConsoleFunction(ConsoleCommandList& list, const char* name, ConsoleCommandKind kind,
                  const char* returnType, std::initializer_list<const char*> argumentTypes,
                  int minArguments, int maxArguments, Execute execute,
                  IsActive isActive = nullptr, bool dynamic = false);
  // A property of one type: arguments 0-1, getter without and setter with an argument.
  ConsoleFunction(ConsoleCommandList& list, const char* name, ConsoleCommandKind kind,
                  const char* typeName, Execute getter, Execute setter,
                  IsActive isActive = nullptr, bool dynamic = false);

  int32_t argInt(int i) const { return m_arguments[i].i; }
  uint32_t argUInt(int i) const { return m_arguments[i].u; }
  uint8_t argChar(int i) const { return static_cast<uint8_t>(m_arguments[i].u); }
  float argFloat(int i) const { return m_arguments[i].f; }
  double argDouble(int i) const { return m_arguments[i].d; }
  bool argBool(int i) const { return m_arguments[i].b; }
  const float* argVector(int i) const { return m_arguments[i].v; }
  Vec2 argVec2(int i) const { return {m_arguments[i].v[0], m_arguments[i].v[1]}; }
  Vec3 argVec3(int i) const { return {m_arguments[i].v[0], m_arguments[i].v[1], m_arguments[i].v[2]}; }
  Vec4 argVec4(int i) const;
  // The text of a "std::string" argument as written, or of another type read as text.
  const std::string& argText(int i) const;

  void setResultInt(int32_t value);
  void setResultUInt(uint32_t value);
  void setResultChar(uint8_t value);
  void setResultFloat(float value);
  void setResultDouble(double value);
  void setResultBool(bool value);
  void setResultText(const std::string& value);
  void setResultVector(const float* components, int count);  // count 2..4
  void setResultVec2(const Vec2& v);
  void setResultVec3(const Vec3& v);
  void setResultVec4(const Vec4& v);

 protected:
  bool checkActive() override;
  void execute() override;
  void formatResult(std::string& out) override;
  void parseArgument(int index, const std::string& text) override;

  // The parse storage of argument i (0-based) and the result storage, for
  // commands that read and write value types of their own.
  ConsoleValue& argumentValue(int i) { return m_arguments[i]; }
  const ConsoleValue& argumentValue(int i) const { return m_arguments[i]; }
  ConsoleValue& resultValue() { return m_result; }

 private:
  Execute m_execute;
  Execute m_setter;
  IsActive m_isActive;
  ConsoleValue::Type m_argumentTypes[c_maxConsoleArguments] = {};
  ConsoleValue m_arguments[c_maxConsoleArguments];
  ConsoleValue m_result;
};

// A property bound to a variable: reads it with no argument, sets it with one.
class ConsoleVariableProperty : public ConsoleFunction {
 public:
  ConsoleVariableProperty(ConsoleCommandList& list, const char* name, int32_t* variable,
                          ConsoleCommandKind kind = CKProperty, bool dynamic = false);
  ConsoleVariableProperty(ConsoleCommandList& list, const char* name, uint32_t* variable,
                          ConsoleCommandKind kind = CKProperty, bool dynamic = false);
  ConsoleVariableProperty(ConsoleCommandList& list, const char* name, uint8_t* variable,
                          ConsoleCommandKind kind = CKProperty, bool dynamic = false);
  ConsoleVariableProperty(ConsoleCommandList& list, const char* name, float* variable,
                          ConsoleCommandKind kind = CKProperty, bool dynamic = false);
  ConsoleVariableProperty(ConsoleCommandList& list, const char* name, double* variable,
                          ConsoleCommandKind kind = CKProperty, bool dynamic = false);
  ConsoleVariableProperty(ConsoleCommandList& list, const char* name, bool* variable,
                          ConsoleCommandKind kind = CKProperty, bool dynamic = false);
  ConsoleVariableProperty(ConsoleCommandList& list, const char* name, std::string* variable,
                          ConsoleCommandKind kind = CKProperty, bool dynamic = false);

 private:
  static void get(ConsoleFunction& call);
  static void set(ConsoleFunction& call);
  ConsoleValue::Type m_type;
  void* m_variable;
};

}  // namespace orka::tes2
