// The two AI debugging tools made through a fresh class registry.
#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "engine/tool/AiDebugTools.h"

namespace orka::tes2::tool {
namespace {

class AiDebugToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IModule* module = createAiToolsModule();
    registry->registerModule(module);
    module->release();
  }
  void TearDown() override { registry->release(); }

  IClassManager* registry = createClassManager();
};

TEST_F(AiDebugToolsTest, SensingToolIsMadeByNameWithOneReference) {
  IBase* made = registry->createInstanceByName("orka.ks.ai.ToolDebugSensing", IID_ITool, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(ToolDebugSensing::liveCount(), 1);
  auto* tool = static_cast<ITool*>(made);
  EXPECT_EQ(tool->queryInterface(IID_IBase), made);
  EXPECT_EQ(tool->queryInterface(IID_ITool), made);
  EXPECT_EQ(tool->release(), 0u);
  EXPECT_EQ(ToolDebugSensing::liveCount(), 0);

  // Interface 1 answers the same object, still with one reference.
  IBase* base = registry->createInstanceByName("orka.ks.ai.ToolDebugSensing", IID_IBase, nullptr);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->queryInterface(IID_ITool), base);
  EXPECT_EQ(base->addRef(), 2u);
  EXPECT_EQ(base->release(), 1u);
  EXPECT_EQ(base->release(), 0u);
  EXPECT_EQ(ToolDebugSensing::liveCount(), 0);
}

TEST_F(AiDebugToolsTest, UnansweredInterfaceOrAnOuterObjectLeavesNoTool) {
  struct Case {
    const char* name;
    ClassId id;
  } cases[] = {{"orka.ks.ai.ToolDebugSensing", CLSID_ToolDebugSensing},
               {"orka.ks.ai.ToolDebugPathfinding", CLSID_ToolDebugPathfinding}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassId id = 0;
    ASSERT_TRUE(registry->getClassId(c.name, id));
    EXPECT_EQ(id, c.id);
    // 50040 is the world object interface, which a tool does not have.
    EXPECT_EQ(registry->createInstance(c.id, 50040, nullptr), nullptr);
    EXPECT_EQ(ToolDebugSensing::liveCount() + ToolDebugPathfinding::liveCount(), 0);

    IBase* outer = registry->createInstance(c.id, IID_ITool, nullptr);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(ToolDebugSensing::liveCount() + ToolDebugPathfinding::liveCount(), 1);
    EXPECT_EQ(registry->createInstanceByName(c.name, IID_ITool, outer), nullptr);
    EXPECT_EQ(ToolDebugSensing::liveCount() + ToolDebugPathfinding::liveCount(), 1);
    outer->release();
    EXPECT_EQ(ToolDebugSensing::liveCount() + ToolDebugPathfinding::liveCount(), 0);
  }
}

}  // namespace
}  // namespace orka::tes2::tool
