// The mod's profile and general options screens as menubuild compiled them,
// read into a GUI system where the real pages registered: their fields,
// sliders and buttons are the pages' own data and functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "glyx/ActionNodes.h"
#include "glyx/EditNode.h"
#include "glyx/LayoutNodes.h"
#include "glyx/MenuFile.h"
#include "glyx/SliderNode.h"
#include "glyx/StringData.h"
#include "glyx/VariableActions.h"
#include "glyx/menubuild/MenuBuild.h"
#include "tests/menus/profile/ProfileWorld.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus::testing {
namespace {

namespace fs = std::filesystem;

void putCompiledScreens(glyx::testing::RecordingSystem& system) {
  const fs::path folder = ORKA_OPTION_SCREENS;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      system.putFile(fs::relative(entry.path(), folder).generic_string(), orka::test::readWholeFile(entry.path()));
}

// Every node of the screen, walking the next links from its root.
std::vector<glyx::Node*> screenNodes(ProfileWorld& world, const char* name) {
  glyx::Object* root = nullptr;
  EXPECT_TRUE(glyx::openNamed(world.system, &root, name)) << world.system.logText();
  std::vector<glyx::Node*> nodes;
  for (auto* node = dynamic_cast<glyx::Node*>(root); node && nodes.size() < 200; node = node->getNext())
    nodes.push_back(node);
  return nodes;
}

// The data an edit, text or slider node shows; the function a button calls.
template <class Node>
std::vector<glyx::Object*> bound(const std::vector<glyx::Node*>& nodes) {
  std::vector<glyx::Object*> out;
  for (glyx::Node* node : nodes) {
    if (auto* found = dynamic_cast<Node*>(node)) {
      if constexpr (std::is_same_v<Node, glyx::SliderNode>) out.push_back(found->data);
      else if constexpr (std::is_same_v<Node, glyx::IfElseEventActionNode>) {
        auto* call = dynamic_cast<glyx::CallFunctionAction*>(found->action);
        out.push_back(call ? static_cast<glyx::Object*>(call->function) : found->action);
      } else out.push_back(found->text);
    }
  }
  return out;
}

bool holds(const std::vector<glyx::Object*>& objects, glyx::Object* object) {
  return object && std::find(objects.begin(), objects.end(), object) != objects.end();
}

TEST(OptionScreens, TheProfileScreenWorksThePageItself) {
  ProfileWorld world;
  putCompiledScreens(world.system);
  const auto nodes = screenNodes(world, "Screens/Profile");
  ASSERT_GT(nodes.size(), 10u);

  const auto edits = bound<glyx::EditNode>(nodes);
  EXPECT_TRUE(holds(edits, world.profile().profileNameData));
  EXPECT_TRUE(holds(edits, world.general().playerNameData));
  EXPECT_TRUE(holds(bound<glyx::TextNode>(nodes), world.profile().profileData));
  const auto buttons = bound<glyx::IfElseEventActionNode>(nodes);
  for (const char* function : {"Profile/InitProfile", "Profile/UseProfile", "Profile/NewProfile",
                               "Profile/SelectProfile", "Profile/DeleteProfile", "Profile/ScrollUpProfileList",
                               "Profile/ScrollDownProfileList"})
    EXPECT_TRUE(holds(buttons, world.system.find(function))) << function;

  // Typed into the screen's field, used through the screen's button.
  for (glyx::Node* node : nodes) {
    auto* edit = dynamic_cast<glyx::EditNode*>(node);
    if (edit && edit->text == world.profile().profileNameData) edit->text->setString(world.system, "From Menu");
  }
  for (glyx::Object* object : buttons) {
    auto* function = dynamic_cast<glyx::Function*>(object);
    if (function == world.system.find("Profile/UseProfile")) {
      EXPECT_TRUE(function->call(world.system));
    }
  }
  EXPECT_EQ(world.profile().profileName, "From_Menu");
  EXPECT_TRUE(fs::exists(world.written("Settings/Profiles/From_Menu")));
}

TEST(OptionScreens, TheGeneralOptionsScreenWorksThePageItself) {
  ProfileWorld world;
  putCompiledScreens(world.system);
  const auto nodes = screenNodes(world, "Screens/Options/General");
  ASSERT_GT(nodes.size(), 20u);

  const auto sliders = bound<glyx::SliderNode>(nodes);
  for (const char* data : {"Options/General/LineSpeed", "Options/General/MinimapTransparency",
                           "Options/General/SkirmishPercentageOfBots", "Options/General/CampaignPercentageOfCpu",
                           "CrossHair/CrossHairGreen", "Radio/Color/RadioBlue"})
    EXPECT_TRUE(holds(sliders, world.system.find(data))) << data;
  EXPECT_TRUE(holds(bound<glyx::EditNode>(nodes), world.general().playerNameData));
  const auto buttons = bound<glyx::IfElseEventActionNode>(nodes);
  for (const char* function : {"Options/General/LoadGeneralOptions", "Options/General/SaveGeneralOptions",
                               "Options/General/DefaultGeneralOptions"})
    EXPECT_TRUE(holds(buttons, world.system.find(function))) << function;

  // A slider's data is the page's own value.
  auto* lineSpeed = dynamic_cast<glyx::Data*>(world.system.find("Options/General/LineSpeed"));
  ASSERT_NE(lineSpeed, nullptr);
  lineSpeed->setFloat(world.system, 4);
  EXPECT_EQ(world.general().lineSpeed, 4);
  auto* save = dynamic_cast<glyx::Function*>(world.system.find("Options/General/SaveGeneralOptions"));
  ASSERT_TRUE(holds(buttons, save));
  world.profile().showMainProfile = 0;
  save->call(world.system);
  EXPECT_NE(world.read("Settings/Profiles/Custom/GeneralOptions.con").find("game.setConnection 4\n"),
            std::string::npos);
  EXPECT_EQ(world.confirmation, c_confirmSaved);
}

TEST(OptionScreens, EachTextIsWhatMenubuildDumpsOfItsCompiledScreen) {
  orka::test::TempDir out("screens");
  const std::string texts = ORKA_OPTION_TEXTS;
  for (const auto& [file, root] : {std::pair{"Profile.menu", "Screens/Profile"},
                                   std::pair{"GeneralOptions.menu", "Screens/Options/General"}}) {
    std::string error, dump;
    ASSERT_TRUE(glyx::menubuild::compileTexts({texts + "/" + file}, out.str(), error)) << error;
    ASSERT_TRUE(glyx::menubuild::dumpMenuFile(out.str(), root, dump, error)) << error;
    EXPECT_EQ(dump, orka::test::readWholeFile(texts + "/" + file)) << file;
  }
}

}  // namespace
}  // namespace orka::menus::testing
