// Class records, lookup by name, and creating and releasing references.
#include <gtest/gtest.h>

#include <cstring>

#include "glyx/Release.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

TEST(ClassTest, LookupByFullOrShortNameOnly) {
  ClassInfo* node = &Node::staticClassInfo();
  const std::vector<std::pair<const char*, ClassInfo*>> cases = {
      {"Node", node},     {"orka::glyx::Node", node}, {"node", nullptr},          {"Nod", nullptr},
      {"glyx::Node", nullptr}, {"RuntimeObject", &RuntimeObject::staticClassInfo()}, {"", nullptr}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(findClass(name), expected) << name;
  EXPECT_STREQ(node->getShortName(), "Node");
  EXPECT_EQ(RuntimeObject::staticClassInfo().getParent(), nullptr);
  EXPECT_EQ(RuntimeObject::staticClassInfo().getObjectSize(), 0u);
}

TEST(ClassTest, EqualShortNamesFindTheFirstRegistered) {
  static ClassInfo alpha("alpha::Twin");
  static ClassInfo beta("beta::Twin");
  EXPECT_EQ(findClass("Twin"), &alpha);
  EXPECT_EQ(findClass("alpha::Twin"), &alpha);
  EXPECT_EQ(findClass("beta::Twin"), &beta);
  // The list stays ordered by short name.
  for (ClassInfo* at = firstClass(); at && at->getNext(); at = at->getNext())
    EXPECT_LE(std::strcmp(at->getShortName(), at->getNext()->getShortName()), 0);
}

TEST(ClassTest, Derivation) {
  EXPECT_TRUE(isDerivedFrom(&NameNode::staticClassInfo(), nullptr));
  EXPECT_TRUE(isDerivedFrom(&NameNode::staticClassInfo(), &Node::staticClassInfo()));
  EXPECT_FALSE(isDerivedFrom(&RuntimeObject::staticClassInfo(), &Object::staticClassInfo()));
  EXPECT_FALSE(isDerivedFrom(&Node::staticClassInfo(), &NameNode::staticClassInfo()));
}

// Notes its own deletion.
class TracedNode : public Node {
 public:
  TracedNode(std::vector<std::string>* deleted, std::string label) : deleted(deleted), label(std::move(label)) {}
  ~TracedNode() override { deleted->push_back(label); }
  std::vector<std::string>* deleted;
  std::string label;
};

class Refusing : public Data {
  ORKA_GLYX_CLASS(Refusing)
 public:
  bool onCreate(System&) override { return false; }
};
ORKA_GLYX_DEFINE_CLASS_DESCRIBED(Refusing, Data, "orka::glyx::TestRefusing", nullptr)

TEST(ClassTest, ReleasingReferences) {
  RecordingSystem system;
  system.init();
  std::vector<std::string> deleted;
  auto* named = new NameNode;
  named->setName("Kept");
  system.registerObject(named, nullptr);
  Object* field = named;
  EXPECT_TRUE(releaseReference(system, &field));
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(system.find("Kept"), named);

  auto* outer = new TracedNode(&deleted, "outer");
  *outer->getLink(0) = new TracedNode(&deleted, "inner");
  field = outer;
  EXPECT_TRUE(releaseReference(system, &field));
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(deleted, (std::vector<std::string>{"inner", "outer"}));

  int before = Refusing::staticClassInfo().getInstanceCount();
  field = nullptr;
  EXPECT_FALSE(createInto(system, &field, &Refusing::staticClassInfo()));
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(Refusing::staticClassInfo().getInstanceCount(), before);
  EXPECT_TRUE(createInto(system, &field, &Data::staticClassInfo()));
  EXPECT_NE(dynamic_cast<Data*>(field), nullptr);
  EXPECT_FALSE(createInto(system, &field, &RuntimeObject::staticClassInfo()));  // drops the old one, makes none
  EXPECT_EQ(field, nullptr);
}

}  // namespace
}  // namespace orka::glyx::testing
