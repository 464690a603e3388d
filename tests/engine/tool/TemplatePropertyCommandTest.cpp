#include <cstring>

#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/TemplatePropertyCommand.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

constexpr uint32_t c_probeFamily = 91001;

// A kind of its own family on top of the simple object, with one field per
// value form the commands handle.
struct ProbeTemplate : SimpleObjectTemplate {
  IObjectTemplate* queryTemplateInterface(uint32_t family) override {
    return family == c_probeFamily ? this : SimpleObjectTemplate::queryTemplateInterface(family);
  }
  int32_t colour = 0;
  float weight = 0.0f;
  uint32_t count = 0;
  Vec3 offset;
  RandomDistribution spread;
  std::string label;
  int32_t calls = 0;
};

// A word type: "Red" 1, "Blue" 2; other words leave the value as it was.
bool readColour(const std::string& text, ConsoleValue& value) {
  if (text == "Red" || text == "Blue") {
    value.i = text == "Red" ? 1 : 2;
    return true;
  }
  return false;
}
void writeColour(const ConsoleValue& value, std::string& out) {
  if (value.i == 1 || value.i == 2) out += value.i == 1 ? "Red" : "Blue";
}

ConsoleCommandList& probeList() { return getModuleCommandList("probetemplate"); }

TemplateValueTypeRegistration s_colourType({"ProbeColour", ConsoleValue::Int, &readColour, &writeColour});
ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);
TemplateFieldProperty<ProbeTemplate, int32_t> s_colour(probeList(), "colour", c_probeFamily, "ProbeColour",
                                                       &ProbeTemplate::colour);
TemplateFieldProperty<ProbeTemplate, float> s_weight(probeList(), "weight", c_probeFamily, "float",
                                                     &ProbeTemplate::weight);
TemplateFieldProperty<ProbeTemplate, uint32_t> s_count(probeList(), "count", c_probeFamily, "U32",
                                                       &ProbeTemplate::count);
TemplateFieldProperty<ProbeTemplate, Vec3> s_offset(probeList(), "offset", c_probeFamily, "tes2::Vec3",
                                                    &ProbeTemplate::offset);
TemplateFieldProperty<ProbeTemplate, RandomDistribution> s_spread(probeList(), "spread", c_probeFamily,
                                                                  "RandomDistribution", &ProbeTemplate::spread);
TemplateFieldProperty<ProbeTemplate, std::string> s_label(probeList(), "label", c_probeFamily, "std::string",
                                                          &ProbeTemplate::label);
// Shares its name with the simple object's property, registered later: never reached.
TemplateFieldProperty<ProbeTemplate, float> s_mass(probeList(), "mass", c_probeFamily, "float",
                                                   &ProbeTemplate::weight);
TemplatePropertyCommand s_place(probeList(), "place", c_probeFamily, "void", {"float", "ProbeColour", "std::string"},
                                3, 3, [](ConsoleFunction& c, IObjectTemplate* t) {
                                  auto* probe = static_cast<ProbeTemplate*>(t);
                                  probe->weight = c.argFloat(0);
                                  probe->colour = c.argInt(1);
                                  probe->label = c.argText(2);
                                  ++probe->calls;
                                });

class TemplatePropertyCommandTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    static bool registered = false;
    if (!registered) consoleDictionary().registerCommands(probeList());
    registered = true;
    m_probe = new ProbeTemplate();
    g_objectTemplateManager->setActiveTemplate(m_probe);
  }
  void TearDown() override {
    g_objectTemplateManager->setActiveTemplate(nullptr);
    m_probe->release();
    ToolFolderTest::TearDown();
  }
  ProbeTemplate* m_probe = nullptr;
};

TEST_F(TemplatePropertyCommandTest, EachValueFormReadsAndWritesItsText) {
  struct Case {
    const char* set;
    const char* query;
    const char* expected;
  };
  const Case cases[] = {
      {"ObjectTemplate.weight 0.5", "ObjectTemplate.weight", "0.5"},
      {"ObjectTemplate.count 7", "ObjectTemplate.getCount", "7"},
      {"ObjectTemplate.offset 1,2,3", "ObjectTemplate.offset", "1/2/3"},
      {"ObjectTemplate.setOffset 4/5/6", "ObjectTemplate.offset", "4/5/6"},
      {"ObjectTemplate.colour Blue", "ObjectTemplate.colour", "Blue"},
      {"ObjectTemplate.spread CRD_UNIFORM/0.5/2/1", "ObjectTemplate.spread", "CRD_UNIFORM/0.5/2/1"},
      {"ObjectTemplate.label \"two words\"", "ObjectTemplate.label", "two words"},
      {"ObjectTemplate.mass 3", "ObjectTemplate.mass", "3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(std::string(c.set) + "\n"), "") << c.set;
    EXPECT_EQ(run(std::string(c.query) + "\n"), c.expected) << c.set;
  }
  EXPECT_EQ(m_probe->spread, RandomDistribution(CRD_UNIFORM, 0.5f, 2.0f, true));
  EXPECT_FLOAT_EQ(m_probe->mass, 3.0f);
  EXPECT_FLOAT_EQ(m_probe->weight, 0.5f);  // the family registered first owns "mass"
}

TEST_F(TemplatePropertyCommandTest, UnreadableWordKeepsTheSlotOfThePreviousCall) {
  run("ObjectTemplate.colour Red\n");
  m_probe->colour = 0;
  run("ObjectTemplate.colour Purple\n");
  EXPECT_EQ(m_probe->colour, 1);
  // A distribution keeps the fields from the first unreadable one on.
  run("ObjectTemplate.spread CRD_NORMAL/3/4/0\nObjectTemplate.spread CRD_NONE/7/x/1\n");
  EXPECT_EQ(m_probe->spread, RandomDistribution(CRD_NONE, 7.0f, 4.0f, false));
}

TEST_F(TemplatePropertyCommandTest, ConsoleRefusesWrongCountsAndOtherFamilies) {
  EXPECT_EQ(run("ObjectTemplate.weight 5 6\n"), "Properties only takes one argument!");
  EXPECT_EQ(run("ObjectTemplate.place 1 Red\n"), "Too few arguments, the min no of arguments is 3!");
  EXPECT_EQ(m_probe->calls, 0);
  EXPECT_EQ(run("ObjectTemplate.place 2.5 Blue tag\n"), "");
  EXPECT_EQ(m_probe->calls, 1);
  EXPECT_EQ(m_probe->colour, 2);
  EXPECT_EQ(m_probe->label, "tag");
  // A method cannot be reached through a prefix.
  EXPECT_EQ(run("ObjectTemplate.setPlace 1 Red x\n"), "Unknown object or method!");

  run("ObjectTemplate.create SimpleObject plain\n");
  EXPECT_EQ(run("ObjectTemplate.weight 2\n"), "Unknown object or method!");
  EXPECT_FLOAT_EQ(m_probe->weight, 2.5f);
}

TEST(TemplatePropertyCommandRecord, CommandsAreDynamicAndLowerTheObjectName) {
  EXPECT_TRUE(s_colour.isDynamic());
  EXPECT_STREQ(s_colour.getObjectName(), "objectTemplate");
  EXPECT_EQ(s_colour.getAccess(), c_fullAccess);
  EXPECT_EQ(s_colour.getKind(), CKProperty);
  EXPECT_EQ(s_place.getKind(), CKMethod);
  EXPECT_STREQ(s_place.getArgumentType(1), "ProbeColour");
  EXPECT_EQ(s_place.family(), c_probeFamily);
}

}  // namespace
}  // namespace orka::tes2::tool::test
