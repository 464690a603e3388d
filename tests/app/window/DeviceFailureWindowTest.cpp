// A client whose window can take no 3D device: the start gives up in order,
// with the reason logged and the start-up failure status, and no crash on
// the way out of the half-made start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/ExitStatus.h"
#include "app/Setup.h"
#include "platform/d3d8/HeadlessD3D8.h"
#include "platform/window/Window.h"
#include "tests/app/InFolder.h"
#include "tests/app/ModCopy.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

TEST(DeviceFailureWindow, NoDeviceForTheWindowEndsTheStartInOrderWithItsStatus) {
  if (!std::getenv("DISPLAY") || !platform::windowSystemAvailable())
    GTEST_SKIP() << "no display can be had: " << platform::windowSystemError();
  test::TempDir dir("app-no-device");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyModWithScripts(dir, "rem nothing to start\n", ""));
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("XDG_CONFIG_HOME", dir.at("config").c_str(), 1);
  // Every device the renderer asks for is refused, the fallback mode's included.
  auto control = d3d8::installHeadlessDirect3D();
  control->failNext("CreateDevice", d3d8::D3DERR_NOTAVAILABLE, 100);
  InFolder here(dir.str());
  ks::Setup setup;
  // The player reads each box and clicks Ignore.
  std::string boxes;
  setup.session.errorBox = [&](const std::string&, const std::string& text) {
    boxes += text;
    return platform::MessageBoxAnswer::Ignore;
  };
  testing::internal::CaptureStderr();
  setup.run("+game Kestal");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(setup.exitStatus, c_exitStartupFailed) << errors;
  EXPECT_NE(boxes.find("3DDevice creation failed"), std::string::npos) << boxes << errors;
  EXPECT_NE(boxes.find("The program could not start"), std::string::npos) << boxes << errors;
  d3d8::setDirect3DBackend(nullptr);
}

}  // namespace
}  // namespace orka::ks
