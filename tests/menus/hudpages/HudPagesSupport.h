#pragma once
// The HUD pages over a recording GUI system: register errors collected instead
// of boxes, forced allocation failures undone after each test, values read back
// by their registry paths, and a weapon double.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "glyx/Data.h"
#include "menus/HudFireArm.h"
#include "menus/MenuPage.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::ks::testing {

inline std::vector<std::string>& shownErrors() {
  static std::vector<std::string> shown;
  return shown;
}

inline void recordError(const std::string& caption, const std::string& text) {
  shownErrors().push_back(caption + ": " + text);
}

class HudPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shownErrors().clear();
    m_previousSink = menus::setRegisterErrorSink(recordError);
    ASSERT_TRUE(system.init());
  }
  void TearDown() override {
    menus::setRegisterErrorSink(m_previousSink);
    menus::setAllocationFailure({});
  }

  glyx::Data* data(const std::string& path) { return dynamic_cast<glyx::Data*>(system.find(path.c_str())); }
  // The number a node reads at path; NaN when nothing is registered there.
  float value(const std::string& path) {
    glyx::Data* found = data(path);
    return found ? found->getFloat(system) : std::nanf("");
  }
  std::string text(const std::string& path) {
    glyx::Data* found = data(path);
    return found ? menus::getDataString(system, *found) : "<none>";
  }

  glyx::testing::RecordingSystem system;
  menus::RegisterErrorSink m_previousSink = nullptr;
};

struct FireArmDouble : IHudFireArm {
  std::vector<int32_t> getMagazines() override { return magazines; }
  float getDeviation() override { return deviation; }
  float getHeat() override { return heat; }
  const HudFireArmTemplate* getHudTemplate() override { return hasTemplate ? &look : nullptr; }

  std::vector<int32_t> magazines;
  float deviation = 0.0f;
  float heat = 0.0f;
  bool hasTemplate = true;
  HudFireArmTemplate look;
};

}  // namespace orka::ks::testing
