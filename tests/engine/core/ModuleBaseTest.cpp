#include "engine/core/ModuleBase.h"

#include <gtest/gtest.h>

using namespace orka::tes2;

namespace {

class EmptyModule final : public ModuleBase {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  void getClassList(std::vector<ClassEntry>&) override {}
};

TEST(ModuleBase, AnswersTheModuleIdsAndHasNothingToDoByDefault) {
  EmptyModule module;
  for (InterfaceId iid : {IID_IBase, IID_IModule, IID_IModuleAlt}) {
    EXPECT_EQ(module.queryInterface(iid), &module) << iid;
  }
  EXPECT_EQ(module.queryInterface(IID_IClassManager), nullptr);
  std::vector<SingletonEntry> singletons;
  module.getSingletonList(singletons);
  EXPECT_TRUE(singletons.empty());
  EXPECT_TRUE(module.init());
  EXPECT_TRUE(module.shutdown());
}

}  // namespace
