// The GUI system's registry, logging, sizes and loading.
#include <gtest/gtest.h>

#include "glyx/MenuFile.h"
#include "glyx/Release.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  template <class T>
  T* named(const char* name) {
    auto* object = new T;
    object->setName(name);
    return object;
  }
  RecordingSystem system;
};

// A named node class that notes the events it gets.
class ShowNode : public NameNode {
  ORKA_GLYX_CLASS(ShowNode)
 public:
  bool handleEvent(System&, Area&, NodeState&, const EventRecord& event) override {
    journal.push_back(std::string(getName()) + ":" + nameOfEventType(event.kind));
    return false;
  }
  static inline std::vector<std::string> journal;
};
ORKA_GLYX_DEFINE_CLASS_DESCRIBED(ShowNode, NameNode, "orka::glyx::TestShowNode", nullptr)

// An object that refuses to be registered.
class RefusingData : public Data {
 public:
  bool onCreate(System&) override { return false; }
};

TEST_F(SystemTest, FindTakesWholePathsOnly) {
  auto* video = named<Data>("Video");
  ASSERT_TRUE(system.registerObject(video, "Options"));
  const std::vector<std::pair<const char*, Object*>> cases = {
      {"Options/Video", video}, {"Options\\Video", video}, {"Video", nullptr},
      {"Options", nullptr},     {"Options/", nullptr},     {"options/Video", nullptr},
      {"", nullptr},            {"System", system.getDefaultStyle()}};
  for (const auto& [path, expected] : cases) EXPECT_EQ(system.find(path), expected) << path;
}

TEST_F(SystemTest, DirectoryWalkMeetsDirectoriesThenObjectsByName) {
  system.registerObject(named<Data>("B"), "Menu");
  system.registerObject(named<Data>("A"), "Menu");
  system.registerObject(named<Data>("X"), "Menu/Z");
  std::vector<std::string> names;
  system.forEachEntry("Menu", [&names](const char* name, Object*) { names.push_back(name); });
  EXPECT_EQ(names, (std::vector<std::string>{"Z", "A", "B"}));
}

TEST_F(SystemTest, TwoObjectsOfOneNameAreBothKept) {
  auto* first = named<Data>("Same");
  auto* second = named<Function>("Same");
  system.registerObject(first, "Dir");
  system.registerObject(second, "Dir");
  EXPECT_EQ(system.find("Dir/Same"), first);
  int count = 0;
  system.forEachEntry("Dir", [&count](const char*, Object*) { ++count; });
  EXPECT_EQ(count, 2);
}

TEST_F(SystemTest, RegisteringRefusalsAreLogged) {
  EXPECT_EQ(system.registerObject(nullptr, "X"), nullptr);
  auto* unnamed = new Data;
  EXPECT_EQ(system.registerObject(unnamed, "X"), nullptr);
  auto* refusing = new RefusingData;
  refusing->setName("Video");
  EXPECT_EQ(system.registerObject(refusing, "Options"), nullptr);
  auto* blocked = named<Data>("Under");
  system.registerObject(named<Data>("File"), nullptr);
  EXPECT_EQ(system.registerObject(blocked, "File"), nullptr);  // an object stands where the directory would
  EXPECT_EQ(system.logLines(),
            (std::vector<std::string>{"Glyx: Error: Cannot register null pointers",
                                      "Glyx: Error: Cannot register objects without name",
                                      "Glyx: Error: register onCreate returned false (Video Options)",
                                      "Glyx: Error: Adding named object to nodetree (Under File)"}));
  EXPECT_EQ(system.logText().substr(0, 44), "Glyx: Error: Cannot register null pointers\r\n");
  delete unnamed;
  delete refusing;
  delete blocked;
}

TEST_F(SystemTest, PathsAreWholeAndLogLinesStayBounded) {
  std::string directory;
  for (int i = 0; i < 20; ++i) directory += "Directory" + std::to_string(i) + "/";
  directory.pop_back();
  auto* deep = named<Data>("Brightness");
  system.registerObject(deep, directory.c_str());
  EXPECT_EQ(system.getPath(deep), directory + "/Brightness");
  EXPECT_EQ(system.getPath(nullptr), "");

  system.clearLog();
  system.log("Glyx: %s", std::string(3000, 'x').c_str());
  ASSERT_EQ(system.logText().size(), 1023u);
  EXPECT_EQ(system.logText().substr(1021), "\r\n");
}

TEST_F(SystemTest, SetSizeCentresTheArea) {
  system.setSize(800, 600);
  Area& area = system.getArea();
  EXPECT_EQ((std::vector<float>{area.x, area.y, area.width, area.height, area.z}),
            (std::vector<float>{-400, -300, 800, 600, 0}));
}

TEST_F(SystemTest, FileWhoseRootIsDataLeavesNoRoot) {
  auto* volume = named<TextData>("Volume");
  system.registerObject(volume, "Audio");
  Object* slot = volume;
  ASSERT_TRUE(saveNamed(system, &slot));  // not saved by name: nothing written
  EXPECT_TRUE(system.files.empty());

  // A data root written as a file by hand: class, then the "Value" text.
  std::string file = "\x0cGlyxFile 2.0\x18orka::glyx::TestTextData" + std::string("\0\x01\0\x02\0\0\0hi", 9);
  system.putFile("Data/Hello", file);
  ASSERT_TRUE(system.load("Data/Hello"));
  EXPECT_EQ(system.getRoot(), nullptr);
  auto* data = dynamic_cast<TextData*>(system.find("Data/Hello"));
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(data->value, "hi");
}

TEST_F(SystemTest, LoadedNodeRootGetsTheThreeShowEvents) {
  auto* sub = named<ShowNode>("Sub");
  auto* next = named<ShowNode>("Next");
  *sub->getLink(0) = next;
  system.registerObject(next, nullptr);
  system.registerObject(sub, nullptr);
  auto* other = named<ShowNode>("Other");
  system.registerObject(other, nullptr);
  system.saveNamedObjects();

  RecordingSystem fresh;
  fresh.init();
  fresh.files = system.files;
  ShowNode::journal.clear();
  ASSERT_TRUE(fresh.load("Sub"));
  EXPECT_EQ(ShowNode::journal, (std::vector<std::string>{"Sub:PreWaitShow", "Next:PreWaitShow", "Sub:PreShow",
                                                         "Next:PreShow", "Sub:PostShow", "Next:PostShow"}));
  // A second load only registers what it reads.
  ShowNode::journal.clear();
  ASSERT_TRUE(fresh.load("Other"));
  EXPECT_STREQ(fresh.getRoot()->getName(), "Sub");
  EXPECT_NE(fresh.find("Other"), nullptr);
  EXPECT_TRUE(ShowNode::journal.empty());
}

TEST_F(SystemTest, ShutdownReleasesEveryRegisteredObjectOnce) {
  int before = Data::staticClassInfo().getInstanceCount();
  auto* data = named<Data>("Twice");
  system.registerObject(data, "A");
  system.registerObject(data, "B");  // the same object under two paths
  auto* node = named<NameNode>("Root");
  auto* owned = new TextNode;
  *node->getLink(0) = owned;
  system.registerObject(node, nullptr);
  system.shutdown();
  EXPECT_EQ(Data::staticClassInfo().getInstanceCount(), before + 1);  // counted twice, disposed once
  EXPECT_EQ(system.find("A/Twice"), nullptr);
}

}  // namespace
}  // namespace orka::glyx::testing
