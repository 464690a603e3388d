#include "engine/core/ClassManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/RefCounted.h"

using namespace orka::tes2;

namespace {

constexpr InterfaceId IID_Test = 7000;
constexpr InterfaceId IID_Other = 7001;

int g_alive = 0;
std::vector<int> g_created;  // tags in order of construction

class TestObject : public RefCounted<IBase> {
 public:
  explicit TestObject(int tag) : m_tag(tag) {
    ++g_alive;
    g_created.push_back(tag);
  }
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_Test) ? this : nullptr;
  }
  int tag() const { return m_tag; }

 protected:
  ~TestObject() override { --g_alive; }

 private:
  int m_tag;
};

template <int Tag>
class Tagged : public TestObject {
 public:
  Tagged() : TestObject(Tag) {}
};

int tagOf(IBase* object) { return static_cast<TestObject*>(object)->tag(); }

class TestModule : public IModule {
 public:
  std::vector<ClassEntry> classes;
  std::vector<SingletonEntry> singletons;
  uint32_t refs = 1;

  uint32_t addRef() override { return ++refs; }
  uint32_t release() override { return --refs; }  // owned by the test
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_IModule || iid == IID_IModuleAlt) ? this : nullptr;
  }
  void getClassList(std::vector<ClassEntry>& list) override {
    list.insert(list.end(), classes.begin(), classes.end());
  }
  void getSingletonList(std::vector<SingletonEntry>& list) override {
    list.insert(list.end(), singletons.begin(), singletons.end());
  }
  bool init() override { return true; }
  bool shutdown() override { return true; }
};

struct Logged {
  int level;
  std::string message;
};
std::vector<Logged> g_log;
void capture(int level, const std::string&, const std::string&, int, const std::string&,
             const std::string& message, const std::string&) {
  g_log.push_back({level, message});
}

class ClassManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_created.clear();
    g_alive = 0;
    for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, capture);
    manager = createClassManager();
  }
  void TearDown() override {
    manager->release();
    for (int level = 0; level < c_debugLevelCount; ++level) setDebugHandler(level, nullptr);
    setBuildProfile(BuildProfile::Game);
    EXPECT_EQ(g_alive, 0) << "objects leaked or released twice";
  }
  std::vector<std::string> messages(int level) const {
    std::vector<std::string> out;
    for (const auto& l : g_log)
      if (l.level == level) out.push_back(l.message);
    return out;
  }
  IClassManager* manager = nullptr;
};

TEST_F(ClassManagerTest, CreatesThroughTheFirstRegisteredFactory) {
  TestModule a, b;
  a.classes = {{10, "orka.test.A", &createObject<Tagged<1>>}};
  b.classes = {{10, "orka.test.B", &createObject<Tagged<2>>},
               {11, "ORKA.TEST.a", &createObject<Tagged<3>>}};
  manager->registerModule(&a);
  manager->registerModule(&b);

  EXPECT_EQ(messages(DTError),
            (std::vector<std::string>{"Duplicate registration of class id 10",
                                      "Duplicate registration of class name \"ORKA.TEST.a\""}));
  IBase* object = manager->createInstance(10, IID_Test, nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(tagOf(object), 1);
  object->release();

  std::string name;
  EXPECT_TRUE(manager->getClassName(10, name));
  EXPECT_EQ(name, "orka.test.A");
  ClassId id = 0;
  EXPECT_TRUE(manager->getClassId("orka.test.a", id));
  EXPECT_EQ(id, 10u);
  EXPECT_TRUE(manager->getClassId("ORKA.TEST.B", id));
  EXPECT_EQ(id, 10u);

  object = manager->createInstanceByName("ORKA.test.b", IID_Test, nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(tagOf(object), 2);
  object->release();
  manager->unregisterModule(&a);
  manager->unregisterModule(&b);
}

TEST_F(ClassManagerTest, FailedLookupsReturnNullAndLogNothing) {
  TestModule a;
  a.classes = {{10, "orka.test.A", &createObject<Tagged<1>>}};
  manager->registerModule(&a);
  TestModule outer;

  EXPECT_EQ(manager->createInstance(99, IID_Test, nullptr), nullptr);
  EXPECT_EQ(manager->createInstanceByName("orka.test.none", IID_Test, nullptr), nullptr);
  EXPECT_EQ(manager->createInstance(10, IID_Test, &outer), nullptr);  // no aggregation
  EXPECT_EQ(manager->createDefault(IID_Test, nullptr), nullptr);      // no binding
  std::string name = "untouched";
  EXPECT_FALSE(manager->getClassName(99, name));
  EXPECT_EQ(name, "untouched");
  ClassId id = 5;
  EXPECT_FALSE(manager->getClassId("orka.test.none", id));
  EXPECT_FALSE(manager->reserved(nullptr, nullptr));
  EXPECT_TRUE(g_log.empty());
  manager->unregisterModule(&a);
}

TEST_F(ClassManagerTest, FactoryDestroysAnObjectWithoutTheInterface) {
  TestModule a;
  a.classes = {{10, "orka.test.A", &createObject<Tagged<1>>}};
  manager->registerModule(&a);
  EXPECT_EQ(manager->createInstance(10, IID_Other, nullptr), nullptr);
  EXPECT_EQ(g_created.size(), 1u);  // it was built ...
  EXPECT_EQ(g_alive, 0);            // ... and destroyed again
  manager->unregisterModule(&a);
}

TEST_F(ClassManagerTest, DefaultClassKeepsTheLaterBinding) {
  TestModule a;
  a.classes = {{50041, "orka.test.First", &createObject<Tagged<1>>},
               {50061, "orka.test.Second", &createObject<Tagged<2>>}};
  manager->registerModule(&a);
  manager->setDefaultClass(50040, 50041);
  manager->setDefaultClass(50040, 50061);
  ClassId id = 0;
  EXPECT_TRUE(manager->getDefaultClass(50040, id));
  EXPECT_EQ(id, 50061u);
  EXPECT_FALSE(manager->getDefaultClass(50041, id));
  // The bound interface id is the one asked of the object: our objects answer only 7000.
  manager->setDefaultClass(IID_Test, 50061);
  IBase* object = manager->createDefault(IID_Test, nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(tagOf(object), 2);
  object->release();
  manager->unregisterModule(&a);
}

TEST_F(ClassManagerTest, ModulesAreReferencedUntilUnregistered) {
  TestModule a;
  a.classes = {{10, "orka.test.A", &createObject<Tagged<1>>}};
  manager->registerModule(nullptr);  // ignored
  manager->registerModule(&a);
  EXPECT_EQ(a.refs, 2u);
  manager->unregisterModule(&a);
  EXPECT_EQ(a.refs, 1u);
  manager->unregisterModule(&a);  // no longer listed: ignored
  EXPECT_EQ(a.refs, 1u);
  IBase* object = manager->createInstance(10, IID_Test, nullptr);  // the class stays
  ASSERT_NE(object, nullptr);
  object->release();
}

IBase* g_alpha = nullptr;
IBase* g_upperZ = nullptr;
IBase* g_middle = nullptr;
IBase* g_first = nullptr;
IBase* g_second = nullptr;

TEST_F(ClassManagerTest, SingletonsAreCreatedInByteOrderOfTheirNames) {
  TestModule a, b;
  a.classes = {{1, "orka.test.One", &createObject<Tagged<1>>},
               {2, "orka.test.Two", &createObject<Tagged<2>>},
               {3, "orka.test.Three", &createObject<Tagged<3>>}};
  a.singletons = {{"alpha", &g_alpha, IID_Test, 1}, {"Zulu", &g_upperZ, IID_Test, 2}};
  b.singletons = {{"Middle", &g_middle, IID_Test, 3}};
  manager->registerModule(&a);
  manager->registerModule(&b);
  manager->createAllSingletons();
  EXPECT_EQ(g_created, (std::vector<int>{3, 2, 1}));  // "Middle" < "Zulu" < "alpha"
  ASSERT_NE(g_alpha, nullptr);
  EXPECT_EQ(tagOf(g_alpha), 1);
  EXPECT_EQ(tagOf(g_upperZ), 2);
  EXPECT_EQ(tagOf(g_middle), 3);
  manager->unregisterModule(&a);
  manager->unregisterModule(&b);
  // Releasing the registry releases the singletons and clears their pointers.
  manager->release();
  manager = createClassManager();
  EXPECT_EQ(g_alpha, nullptr);
  EXPECT_EQ(g_middle, nullptr);
  EXPECT_EQ(g_alive, 0);
}

TEST_F(ClassManagerTest, DuplicateSingletonTakesTheLaterEntry) {
  TestModule a, b;
  a.classes = {{1, "orka.test.One", &createObject<Tagged<1>>},
               {2, "orka.test.Two", &createObject<Tagged<2>>}};
  a.singletons = {{"FileManager", &g_first, IID_Test, 1}};
  b.singletons = {{"FileManager", &g_second, IID_Test, 2}};
  manager->registerModule(&a);
  manager->registerModule(&b);
  EXPECT_EQ(messages(DTError),
            (std::vector<std::string>{"Singleton \"FileManager\" allready exists in another module!"}));
  manager->createAllSingletons();
  EXPECT_EQ(g_first, nullptr);
  ASSERT_NE(g_second, nullptr);
  EXPECT_EQ(tagOf(g_second), 2);
  manager->unregisterModule(&a);
  manager->unregisterModule(&b);
}

TEST_F(ClassManagerTest, SetSingletonClassBeforeAndAfterCreation) {
  TestModule a;
  a.classes = {{1, "orka.test.One", &createObject<Tagged<1>>},
               {2, "orka.test.Two", &createObject<Tagged<2>>},
               {3, "orka.test.Three", &createObject<Tagged<3>>}};
  a.singletons = {{"HeightMap", &g_first, IID_Test, 1}};
  manager->registerModule(&a);

  EXPECT_FALSE(manager->setSingletonClass("heightmap", 2));  // names are case-sensitive
  EXPECT_TRUE(manager->setSingletonClass("HeightMap", 2));
  EXPECT_TRUE(g_created.empty());  // before createAllSingletons only the class changes
  manager->createAllSingletons();
  EXPECT_EQ(tagOf(g_first), 2);

  EXPECT_TRUE(manager->setSingletonClass("HeightMap", 3));
  EXPECT_EQ(tagOf(g_first), 3);
  EXPECT_EQ(g_alive, 1);  // the old object was released

  manager->createAllSingletons();  // a second call re-creates
  EXPECT_EQ(g_created, (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(g_alive, 1);
  manager->unregisterModule(&a);
}

TEST_F(ClassManagerTest, SingletonMessagesOnlyInTheLauncherProfile) {
  TestModule a;
  a.classes = {{1, "orka.test.One", &createObject<Tagged<1>>}};
  a.singletons = {{"Good", &g_first, IID_Test, 1}, {"Bad", &g_second, IID_Test, 77}};

  manager->registerModule(&a);
  manager->createAllSingletons();
  EXPECT_TRUE(g_log.empty());  // the game is built without these levels
  EXPECT_EQ(g_second, nullptr);
  manager->unregisterModule(&a);
  manager->release();

  setBuildProfile(BuildProfile::Launcher);
  manager = createClassManager();
  manager->registerModule(&a);
  manager->createAllSingletons();
  EXPECT_EQ(messages(DTDebug),
            (std::vector<std::string>{
                "Singleton \"Good\" in added (default class: \"orka.test.One\")",
                "Singleton \"Bad\" in added (default class: \"Unknown ID 77\")",
                "Singleton \"Good\" was created using class: \"orka.test.One\")"}));
  EXPECT_EQ(messages(DTWarning),
            (std::vector<std::string>{"Error creating singleton \"Bad\" using class \"Unknown ID 77\""}));
  manager->unregisterModule(&a);
}

TEST(GlobalClassManager, ExistsBeforeMain) {
  ASSERT_NE(g_classManager, nullptr);
  EXPECT_EQ(g_classManager->queryInterface(IID_IClassManager), g_classManager);
  EXPECT_EQ(g_classManager->queryInterface(IID_IModule), nullptr);
}

}  // namespace
