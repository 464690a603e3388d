// Opening a web page: which addresses count as plain web addresses, and the
// opener started with the address as its one argument, never through a
// shell; anything else starts nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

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
class StubOpener : public ::testing::Test {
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
  std::string arguments(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(dir.at("args")) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string text = orka::test::readWholeFile(dir.at("args"));
    std::filesystem::remove(dir.at("args"));
    return text;
  }

  orka::test::TempDir dir{"webpage"};
  std::string oldPath;
};

TEST_F(StubOpener, TheAddressIsTheOpenersOneArgument) {
  const std::string address = "http://127.0.0.1/mod;$(touch x)&a=b c";
  EXPECT_FALSE(openWebPage(address)) << "a blank";
  const std::string plain = "http://127.0.0.1/mod;$(id)&a='b'";
  ASSERT_TRUE(openWebPage(plain));
  EXPECT_EQ(arguments(std::chrono::seconds(10)), "1\n" + plain + "\n");
  for (const char* refused : {"file:///etc/passwd", "/usr/bin/xterm", "-h"}) {
    EXPECT_FALSE(openWebPage(refused)) << refused;
    EXPECT_EQ(arguments(std::chrono::milliseconds(200)), "") << refused;
  }
}

}  // namespace
}  // namespace orka::platform
