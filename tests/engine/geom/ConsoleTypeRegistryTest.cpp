#include "engine/core/ConsoleTypeRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/ConsoleTypesModule.h"
#include "engine/io/OldConsole.h"

using namespace orka::tes2;

namespace {

class RecordingMethod final : public MethodObject {
 public:
  RecordingMethod(uint32_t flags, const char* owner, int32_t accepts = 0, void* active = nullptr)
      : flags(flags), owner(owner), accepts(accepts), active(active) {}
  const std::string& call(std::string& result, const std::string* arguments, int32_t count,
                          void* instance) override {
    ++calls;
    lastInstance = instance;
    result = "called " + std::to_string(count) + (count > 0 ? " " + arguments[0] : "");
    return result;
  }
  uint32_t getFlags() override { return flags; }
  int32_t acceptsInstance(void*) override { return accepts; }
  void* getActiveInstance(void*) override { return active; }
  const char* getOwnerName() override { return owner; }

  uint32_t flags;
  const char* owner;
  int32_t accepts;
  void* active;
  int calls = 0;
  void* lastInstance = reinterpret_cast<void*>(1);
};

// A command bound to whatever method object the test puts in s_bound.
MethodObject* s_bound = nullptr;
int s_ownCalls = 0;

class BoundCommand final : public ConsoleFunction {
 public:
  using ConsoleFunction::ConsoleFunction;
  MethodObject* getMethodObject() override { return s_bound; }
};

ConsoleObject s_boundObject("BoundTest", c_fullAccess);
BoundCommand s_boundCommand(getModuleCommandList("geomtest"), "run", CKMethod, "void",
                            {"std::string"}, 0, 1, [](ConsoleFunction&) { ++s_ownCalls; });

std::string execute(const std::string& statement, int& code) {
  static bool registered = consoleDictionary().registerCommands(getModuleCommandList("geomtest"));
  (void)registered;
  std::string result;
  code = io::getMainConsole()->execute(statement, result, c_totalAccess);
  return result;
}

TEST(ConsoleTypeRegistry, TypeNamesKeepTheirFirstSpelling) {
  ConsoleTypeRegistry registry;
  registry.registerTypeName("Vec3f", "vec3");
  registry.registerTypeName("VEC3F", "vector3");
  EXPECT_STREQ(registry.findTypeName("vec3f"), "vector3");
  EXPECT_EQ(registry.findTypeName("Vec3"), nullptr);
}

TEST(ConsoleTypeRegistry, OwnerNamesMatchWholeAndFoldOnlyAsciiLetters) {
  ConsoleTypeRegistry registry;
  RecordingMethod a(0, "a"), b(0, "b"), c(0, "c");
  registry.registerMethodObject("vehicle_owner", &a);
  registry.registerMethodObject("caf\xc3\xa9", &b);
  EXPECT_EQ(registry.findMethodObject("Vehicle_Owner"), &a);
  EXPECT_EQ(registry.findMethodObject("vehicle_owne"), nullptr);
  EXPECT_EQ(registry.findMethodObject("vehicle_owners"), nullptr);
  EXPECT_EQ(registry.findMethodObject("vehicle-owner"), nullptr);
  EXPECT_EQ(registry.findMethodObject("CAF\xc3\xa9"), &b);
  EXPECT_EQ(registry.findMethodObject("caf\xc3\x89"), nullptr);  // not folded above 127
  EXPECT_EQ(registry.findMethodObject(""), nullptr);
  registry.registerMethodObject("", &c);
  EXPECT_EQ(registry.findMethodObject(""), &c);
}

TEST(ConsoleTypeRegistry, VectorTypesAreRegisteredAtInit) {
  IModule* module = geom::createConsoleTypesModule();
  EXPECT_TRUE(module->init());
  module->release();
  EXPECT_STREQ(g_consoleTypeRegistry->findTypeName("vec2"), "vec2");
  EXPECT_STREQ(g_consoleTypeRegistry->findTypeName("Pos3"), "vec3");
  EXPECT_STREQ(g_consoleTypeRegistry->findTypeName("VEC4"), "vec4");
}

TEST(ConsoleTypeRegistry, ExecutorRoutesBoundCommands) {
  int code = 0;
  s_bound = nullptr;
  s_ownCalls = 0;
  execute("BoundTest.run", code);
  EXPECT_EQ(s_ownCalls, 1);

  // A plain method object runs with no instance and never asks the registry.
  RecordingMethod plain(0, "nobody");
  s_bound = &plain;
  EXPECT_EQ(execute("BoundTest.run x", code), "called 1 x");
  EXPECT_EQ(plain.calls, 1);
  EXPECT_EQ(plain.lastInstance, nullptr);

  // A property method object whose owner nothing registered: the state of the program.
  RecordingMethod property(MethodObject::c_propertyFlag, "Owner");
  s_bound = &property;
  EXPECT_EQ(execute("BoundTest.run", code), "Method is not active (2)!");
  EXPECT_EQ(code, io::OldConsole::ResultError);

  RecordingMethod propertyOwner(MethodObject::c_propertyFlag, "x");
  g_consoleTypeRegistry->registerMethodObject("owner", &propertyOwner);
  EXPECT_EQ(execute("BoundTest.run", code), "Do not support MethodObjectProperty yet!");

  RecordingMethod idleOwner(0, "x");
  g_consoleTypeRegistry->registerMethodObject("owner", &idleOwner);
  EXPECT_EQ(execute("BoundTest.run", code), "Method is not active (3)!");

  int instance = 0;
  RecordingMethod activeOwner(0, "x", 0, &instance);
  g_consoleTypeRegistry->registerMethodObject("owner", &activeOwner);
  EXPECT_EQ(execute("BoundTest.run y", code), "called 1 y");
  EXPECT_EQ(property.lastInstance, &instance);

  g_consoleTypeRegistry->unregisterMethodObject("OWNER");
  s_bound = nullptr;
  EXPECT_EQ(plain.calls + property.calls, 2);
  EXPECT_EQ(s_ownCalls, 1);
}

}  // namespace
