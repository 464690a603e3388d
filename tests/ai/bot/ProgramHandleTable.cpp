// The program makes its handle table at start-up; these tests get one the same
// way, and each test starts with one again after a test that killed the AI.
#include <gtest/gtest.h>

#include "ai/bot/core/HandleTable.h"

namespace {

class HandleTableAtEachStart final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    if (!orka::ks::ai::getHandleTable()) orka::ks::ai::makeHandleTable();
  }
};

[[maybe_unused]] const bool s_tableMade = [] {
  orka::ks::ai::makeHandleTable();
  ::testing::UnitTest::GetInstance()->listeners().Append(new HandleTableAtEachStart);
  return true;
}();

}  // namespace
