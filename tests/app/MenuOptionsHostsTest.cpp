// The application's makers of the option pages and menu sounds: the video
// page as the application's video options, and the start-up's menu music
// from the music names the console set.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MenuOptionsHosts.h"
#include "app/Setup.h"
#include "menus/KsMenu.h"
#include "menus/VideoOptionsPage.h"

namespace orka::ks {
namespace {

class SilentObject final : public menus::IMenuSoundObject {
 public:
  void fireTrigger(int32_t) override {}
};

class RecordingScripts final : public menus::IMenuSoundScripts {
 public:
  void setVariable(const std::string& name, const std::string& value) override {
    variables.push_back(name + "=" + value);
  }
  std::unique_ptr<menus::IMenuSoundObject> createSoundObject(const std::string& script) override {
    scripts.push_back(script);
    return std::make_unique<SilentObject>();
  }
  std::unique_ptr<menus::IMenuMusicStream> createMusicStream(const std::string& path) override {
    music.push_back(path);
    return nullptr;
  }
  std::vector<std::string> variables, scripts, music;
};

// The menu makes its sound objects once itself; the music step adds only music.
TEST(MenuOptionsHosts, StartUpOpensTheNamedMusicAndMakesNoSecondSounds) {
  ks::Setup setup;
  setup.menuMusicFilename = "music/Menu.bik";
  setup.loadMusicFilename = "music/Load.bik";
  setup.winMusicFilename = "music/Win.bik";
  setup.loseMusicFilename = "music/Lose.bik";
  setup.campaignLoseMusicFilename = "music/CampaignLose.bik";
  setup.debriefingMusicFilename = "music/Debriefing.bik";
  RecordingScripts scripts;
  menus::KsMenuLinks links;
  links.soundScripts = &scripts;
  links.createSystem = [] { return static_cast<tes2::menu::Tes2System*>(nullptr); };
  menus::KsMenu menu(links);
  menu.setUpSounds();
  ASSERT_EQ(scripts.scripts.size(), 5u);
  openMenuMusic(setup, menu);
  EXPECT_EQ(scripts.scripts.size(), 5u);
  EXPECT_EQ(scripts.music, (std::vector<std::string>{"music/Menu.bik", "music/Load.bik", "music/Win.bik",
                                                     "music/Lose.bik", "music/CampaignLose.bik",
                                                     "music/Debriefing.bik"}));
  EXPECT_TRUE(menu.musicReady);
}

TEST(MenuOptionsHosts, TheVideoPageIsTheApplicationsVideoOptionsWhileItLives) {
  ks::Setup setup;
  std::unique_ptr<menus::IVideoOptionsPage> made = makeVideoOptionsPage(setup);
  auto* page = dynamic_cast<menus::VideoOptionsPage*>(made.get());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(setup.videoOptions, nullptr);
  // The first view distance of the run is the page's base distance.
  setup.setViewDistance(900.0f);
  setup.setViewDistance(300.0f);
  EXPECT_FLOAT_EQ(page->baseViewDistance, 900.0f);
  setup.videoOptions->setGammaFactor(1.4f);
  EXPECT_FLOAT_EQ(page->getGammaFactor(), 1.4f);
  made.reset();
  EXPECT_EQ(setup.videoOptions, nullptr);
}

}  // namespace
}  // namespace orka::ks
