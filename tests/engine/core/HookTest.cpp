// Named hooks: read and called like the pointers they hold, listed by name
// with whether they are installed, in the list and through Debug.listHooks.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Hook.h"

using namespace orka::tes2;

namespace {

struct Service {
  int value = 7;
};
int twice(int x) { return 2 * x; }

Hook<Service*> g_testService{"zz_testService"};
Hook<int (*)(int)> g_testFunction{"zz_testFunction", &twice};

bool listed(const std::string& name, bool installed) {
  for (const HookState& hook : listHooks())
    if (hook.name == name) return hook.installed == installed;
  return false;
}

TEST(HookTest, HooksActLikeTheirPointersAndAreListedByName) {
  Service service;
  EXPECT_FALSE(g_testService);
  EXPECT_TRUE(listed("zz_testService", false));
  g_testService = &service;
  EXPECT_EQ(g_testService->value, 7);
  EXPECT_TRUE(listed("zz_testService", true));
  // A default counts as installed.
  EXPECT_EQ(g_testFunction(4), 8);
  EXPECT_TRUE(listed("zz_testFunction", true));

  // By name, one line each; the console's report is the same list.
  const std::string report = hookReport();
  EXPECT_LT(report.find("zz_testFunction installed\n"), report.find("zz_testService installed\n"));
  ConsoleDictionary dictionary;
  dictionary.registerCommands(getModuleCommandList("core"));
  ConsoleCallCheck check;
  ASSERT_TRUE(checkConsoleCall(dictionary, "Debug", "listHooks", 0, c_totalAccess, false, check)) << check.message;
  std::string result;
  check.command->invoke(result, nullptr, 0);
  EXPECT_EQ(result, report);

  g_testService = nullptr;
  EXPECT_TRUE(listed("zz_testService", false));
}

}  // namespace
