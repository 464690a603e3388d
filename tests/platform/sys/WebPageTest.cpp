// Opening a web page: which addresses count as plain web addresses, and the
// opener started with the address as its one argument, never through a
// shell, and reaped once it ends; anything else starts nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/WebPage.h"
#include "tests/common/TempDir.h"

namespace orka::platform {
namespace {

TEST(WebPage, OnlyPlainHttpAndHttpsAddressesAreWebAddresses) {
  struct Row {
    const char* address;
    bool web;
  };
  const Row rows[] = {
      {"http://127.0.0.1/mod", true},  {"https://example.invalid/a?b=c", true}, {"HTTP://Example/", true},
      {"hTTpS://x", true},              {"http://", false},                      {"https://", false},
      {"file:///etc/passwd", false},    {"/usr/bin/xterm", false},               {"ftp://x/", false},
      {"http://a b", false},            {"http://a\tb", false},                  {"https://x\n-y", false},
      {" http://x", false},             {"-x http://y", false},                  {"", false},
      {"http://x\x7f", false},
  };
  for (const Row& row : rows) EXPECT_EQ(isWebAddress(row.address), row.web) << row.address;
}

// An "xdg-open" first on the search path that records its arguments.
class StubWebPageOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    const std::string script =
        dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + dir.at("args.tmp") + "'\nmv '" +
                                      dir.at("args.tmp") + "' '" + dir.at("args") + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    setenv("PATH", (dir.at("bin") + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }
  std::string arguments() {
    std::string text = orka::test::readWholeFile(dir.at("args"));
    std::filesystem::remove(dir.at("args"));
    return text;
  }

  // Waits for the child's end but leaves it a zombie for the opener's own reaping.
  static bool endedUnreaped(int pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) == 0;
  }
  static bool reaped(int pid) {
    errno = 0;
    return ::waitpid(pid, nullptr, WNOHANG) == -1 && errno == ECHILD;
  }

  orka::test::TempDir dir{"webpage"};
  std::string oldPath;
};

TEST_F(StubWebPageOpener, TheAddressIsTheOpenersOneArgumentAndTheEndedOpenerIsReaped) {
  const std::string address = "http://127.0.0.1/mod;$(touch x)&a=b c";
  EXPECT_FALSE(openWebPage(address)) << "a blank";
  for (const char* refused : {"file:///etc/passwd", "/usr/bin/xterm", "-h"}) EXPECT_FALSE(openWebPage(refused)) << refused;
  EXPECT_TRUE(webPageOpeners().empty());

  const std::string plain = "http://127.0.0.1/mod;$(id)&a='b'";
  ASSERT_TRUE(openWebPage(plain));
  const std::vector<int> first = webPageOpeners();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(endedUnreaped(first[0]));
  EXPECT_EQ(arguments(), "1\n" + plain + "\n");

  // The next opening reaps the ended one; a reap without an opening the second.
  ASSERT_TRUE(openWebPage("https://x/"));
  const std::vector<int> second = webPageOpeners();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0], first[0]);
  EXPECT_TRUE(reaped(first[0]));
  ASSERT_TRUE(endedUnreaped(second[0]));
  EXPECT_EQ(arguments(), "1\nhttps://x/\n");
  EXPECT_EQ(reapWebPageOpeners(), 0u);
  EXPECT_TRUE(webPageOpeners().empty());
  EXPECT_TRUE(reaped(second[0]));
}

}  // namespace
}  // namespace orka::platform
