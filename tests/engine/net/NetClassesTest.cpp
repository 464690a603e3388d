#include <gtest/gtest.h>

#include "engine/core/ModuleBase.h"
#include "engine/net/NetClasses.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"

namespace orka::tes2::net {
namespace {

class NetTestModule : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override { appendNetClasses(list); }
};

TEST(NetClasses, ServerAndClientAreMadeByIdAndNameThroughTheirInterfaces) {
  IClassManager* registry = createClassManager();
  auto* module = new NetTestModule();
  registry->registerModule(module);
  struct Case {
    ClassId classId;
    const char* name;
    InterfaceId iid;
  } cases[] = {{0x68ec88fe, "orka.tes2.io.NetServer.Standard", 731005951},
               {0x4381bdfe, "orka.tes2.io.NetClient.Standard", 1237317374}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (InterfaceId iid : {c.iid, IID_IBase}) {
      IBase* object = registry->createInstance(c.classId, iid, nullptr);
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->queryInterface(c.iid), object->queryInterface(iid));
      EXPECT_EQ(object->release(), 0u);
    }
    IBase* named = registry->createInstanceByName(c.name, c.iid, nullptr);
    ASSERT_NE(named, nullptr);
    named->release();
    EXPECT_EQ(registry->createInstance(c.classId, 120004, nullptr), nullptr) << "an interface it does not answer";
  }
  registry->unregisterModule(module);
  module->release();
  registry->release();
}

}  // namespace
}  // namespace orka::tes2::net
