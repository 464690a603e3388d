// The mod's video options screen as menubuild compiled it, read into a GUI
// system where the real page registered: its sliders, switches and buttons
// are the page's own data and functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "glyx/ActionNodes.h"
#include "glyx/MenuFile.h"
#include "glyx/SliderNode.h"
#include "glyx/VariableActions.h"
#include "menus/MenuPage.h"
#include "tests/menus/video/VideoWorld.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus::test {
namespace {

namespace fs = std::filesystem;

class VideoScreen : public VideoWorld {
 protected:
  void SetUp() override {
    VideoWorld::SetUp();
    registerIntData(system, &confirmation, "ShowConfirmText", "Options");
    const fs::path folder = ORKA_VIDEO_SCREEN;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file())
        system.putFile(fs::relative(entry.path(), folder).generic_string(),
                       orka::test::readWholeFile(entry.path()));
  }
  std::vector<glyx::Node*> nodes() {
    glyx::Object* root = nullptr;
    EXPECT_TRUE(glyx::openNamed(system, &root, "Screens/Options/Video")) << system.logText();
    std::vector<glyx::Node*> out;
    for (auto* node = dynamic_cast<glyx::Node*>(root); node && out.size() < 100; node = node->getNext())
      out.push_back(node);
    return out;
  }
  int confirmation = 0;
};

TEST_F(VideoScreen, TheScreenWorksThePageItself) {
  std::vector<glyx::Object*> sliders, actions;
  for (glyx::Node* node : nodes()) {
    if (auto* slider = dynamic_cast<glyx::SliderNode*>(node)) sliders.push_back(slider->data);
    if (auto* button = dynamic_cast<glyx::IfElseEventActionNode*>(node)) {
      if (auto* call = dynamic_cast<glyx::CallFunctionAction*>(button->action)) actions.push_back(call->function);
      if (auto* toggle = dynamic_cast<glyx::ToggleVariableAction*>(button->action)) actions.push_back(toggle->variable);
    }
  }
  auto holds = [](const std::vector<glyx::Object*>& list, glyx::Object* object) {
    return object && std::find(list.begin(), list.end(), object) != list.end();
  };
  for (const char* data : {"Performance", "DetailTexture", "GraphicsQuality", "EffectsQuality", "Viewdistance"})
    EXPECT_TRUE(holds(sliders, system.find((std::string("Options/Video/") + data).c_str()))) << data;
  for (const char* name : {"LoadVideoOptions", "SaveVideoOptions", "ResetVideoOptions", "DefaultVideoOptions",
                           "ChangeVideoPerformance", "SelectDisplayModeList", "ScrollUpDisplayModeList",
                           "ScrollDownDisplayModeList", "Shadows", "EnvironmentMapping", "Lightmaps",
                           "RenderWhenSpawnMenu"})
    EXPECT_TRUE(holds(actions, system.find((std::string("Options/Video/") + name).c_str()))) << name;

  auto* detail = dynamic_cast<glyx::Data*>(system.find("Options/Video/DetailTexture"));
  ASSERT_NE(detail, nullptr);
  detail->setFloat(system, 4);
  EXPECT_EQ(page->detailTexture, 4);
}

}  // namespace
}  // namespace orka::menus::test
