#include <gtest/gtest.h>

#include <string>

#include "ReplicationFixture.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/StandardMemoryPool.h"
#include "engine/io/IoGlobals.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/net/NetworkableModule.h"

namespace orka::tes2::net::test {
namespace {

class SmallNetworkable : public Networkable {
 public:
  void capture(uint32_t&) override {}
  bool write(BitStream&, BaselineBuffer*, uint32_t, int32_t) override { return true; }
  void read(BitStream&, float, bool, BaselineBuffer*) override {}
  uint32_t getMinimumBits() override { return 0; }
};

// The simple-object networkable's size.
class WideNetworkable : public SmallNetworkable {
 public:
  uint8_t pad[104 - sizeof(SmallNetworkable)] = {};
};
static_assert(sizeof(WideNetworkable) == 104);

class NetworkableModuleTest : public ReplicationTest {
 protected:
  void SetUp() override {
    ReplicationTest::SetUp();
    ASSERT_TRUE(startNetworkableModule());
  }
  void TearDown() override {
    g_networkDescriptorManager = nullptr;
    if (io::g_networkableInfoManager) io::g_networkableInfoManager->release();
    io::g_networkableInfoManager = nullptr;
    ReplicationTest::TearDown();
  }
  // The command's result, or "inactive".
  static std::string run(const char* object, const char* command, const char* argument = nullptr) {
    ConsoleCommand* c = consoleDictionary().findCommand(object, command);
    if (!c || !c->isActive()) return "inactive";
    std::string result;
    std::string text = argument ? argument : "";
    c->invoke(result, argument ? &text : nullptr, argument ? 1 : 0);
    return result;
  }
};

TEST_F(NetworkableModuleTest, GlobalPredictionModeReadsBackByItsWholeName) {
  EXPECT_EQ(run("Game", "globalPredictionMode"), "inactive");  // no descriptor manager yet
  NetworkDescriptorManager manager;
  g_networkDescriptorManager = &manager;
  EXPECT_EQ(run("Game", "globalPredictionMode"), "PMLinear");
  struct Case {
    const char* word;
    const char* readBack;
  };
  for (const Case& c : {Case{"PMCubic", "PMCubic"}, Case{"PMUsePhysics", "PMUsePhysics"}, Case{"PMcubic", "PMNone"},
                        Case{"PMLinear", "PMLinear"}, Case{"2", "PMNone"}}) {
    run("Game", "globalPredictionMode", c.word);
    EXPECT_EQ(run("Game", "globalPredictionMode"), c.readBack) << c.word;
  }
  EXPECT_STREQ(predictionModeName(7), "PMNone");
}

TEST_F(NetworkableModuleTest, InfoCommandsActOnTheActiveInfo) {
  EXPECT_EQ(run("NetworkableInfo", "createNewInfo", "Tank"), "inactive");  // no manager
  io::g_networkableInfoManager = createObject<NetworkableInfoManager>(io::IID_INetworkableInfoManager, nullptr);
  NetworkableInfoManager* manager = networkableInfoManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(run("NetworkableInfo", "setBasePriority", "3"), "inactive");  // no active info
  run("NetworkableInfo", "createNewInfo", "Tank");
  run("NetworkableInfo", "setBasePriority", "300");
  run("NetworkableInfo", "setPredictionMode", "PMCubic");
  run("NetworkableInfo", "setIsUnique", "1");
  run("NetworkableInfo", "setForceNetworkableId", "1");
  NetworkableInfo* tank = manager->findByName("Tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->getBasePriority(), 255.0f);
  EXPECT_EQ(tank->getPredictionMode(), PMCubic);
  EXPECT_TRUE(tank->getIsUnique());
  EXPECT_TRUE(tank->getForceNetworkableId());

  // An existing name creates nothing and leaves no active info.
  run("NetworkableInfo", "createNewInfo", "Tank");
  EXPECT_EQ(manager->getActiveInfo(), nullptr);
  EXPECT_EQ(run("NetworkableInfo", "setIsUnique", "0"), "inactive");
  EXPECT_TRUE(tank->getIsUnique());
  run("NetworkableInfo", "createNewInfo", "tank");  // another name
  EXPECT_NE(manager->getActiveInfo(), tank);
  EXPECT_EQ(manager->getActiveInfo()->getId(), 1);

  run("NetworkableInfo", "deleteInfo", "Tank");
  EXPECT_EQ(manager->findByName("Tank"), nullptr);
  EXPECT_EQ(tank->getPredictionMode(), PMCubic);  // still valid for those holding it

  EXPECT_EQ(run("NetworkableInfo", "enableSpringFix"), "1");
  run("NetworkableInfo", "enableSpringFix", "0");
  EXPECT_FALSE(g_enableSpringFix);
  g_enableSpringFix = true;
}

TEST_F(NetworkableModuleTest, ClassListAndFactories) {
  NetworkableModule module;
  std::vector<ClassEntry> list;
  module.getClassList(list);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].classId, 0xcccce9fbu);
  EXPECT_STREQ(list[0].classIdString, "orka.tes2.world.NetworkableInfoManager.Standard");
  EXPECT_EQ(list[0].factory(io::IID_INetworkableInfoManager, &module), nullptr);  // no aggregation
  EXPECT_EQ(list[0].factory(12345, nullptr), nullptr);
  IBase* manager = list[0].factory(io::IID_INetworkableInfoManager, nullptr);
  ASSERT_NE(manager, nullptr);
  manager->release();
}

// A kind that fits the 100-byte blocks comes from the pool; the 104-byte
// simple-object size never does, and each goes back where it came from.
TEST_F(NetworkableModuleTest, OnlyKindsThatFitTheBlockComeFromThePool) {
  auto* pool = dynamic_cast<StandardMemoryPool*>(networkablePool());
  ASSERT_NE(pool, nullptr);
  const uint32_t before = pool->usedCount();
  IBase* small = createNetworkable<SmallNetworkable>(CINetworkable, nullptr);
  IBase* wide = createNetworkable<WideNetworkable>(IID_INetworkablePredictor, nullptr);
  ASSERT_TRUE(small && wide);
  EXPECT_TRUE(static_cast<Networkable*>(small)->isPooled());
  EXPECT_EQ(pool->usedCount(), before + 1);
  auto* widePart = static_cast<INetworkablePredictor*>(wide);
  EXPECT_FALSE(static_cast<Networkable*>(widePart->queryInterface(CINetworkable))->isPooled());
  EXPECT_EQ(createNetworkable<SmallNetworkable>(CINetworkable, small), nullptr);
  EXPECT_EQ(createNetworkable<SmallNetworkable>(4242, nullptr), nullptr);
  EXPECT_EQ(pool->usedCount(), before + 1);  // the refused one went back
  small->release();
  wide->release();
  EXPECT_EQ(pool->usedCount(), before);
}

}  // namespace
}  // namespace orka::tes2::net::test
