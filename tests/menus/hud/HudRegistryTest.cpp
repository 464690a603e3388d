// The in-game and front-end managers with the tool-tip and join pages among
// their stand-ins: what the menu files find in the registry, and a failed
// registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "glyx/Object.h"
#include "menus/HudPage.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/JoinPage.h"
#include "menus/JoinPageHost.h"
#include "engine/menu/Tes2System.h"
#include "menus/KsMenu.h"
#include "menus/ToolTipPage.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/MenuApplicationStub.h"
#include "tests/menus/menuhost/PageDoubles.h"

namespace orka::ks {
namespace {

using Names = std::vector<std::string>;

struct InGamePages : menus::testing::InGameFactory {
  using InGameFactory::InGameFactory;
  std::unique_ptr<menus::IHudPage> createToolTipPage() override { return std::make_unique<ToolTipPage>(); }
};

struct FrontEndPages : menus::testing::FrontEndFactory {
  using FrontEndFactory::FrontEndFactory;
  std::unique_ptr<menus::IJoinPage> createJoinPage() override { return std::make_unique<JoinPage>(); }
};

std::vector<std::pair<std::string, std::string>> s_boxes;
void recordBox(const std::string& caption, const std::string& text) { s_boxes.emplace_back(caption, text); }

class HudRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    s_boxes.clear();
    m_previous = menus::setRegisterErrorSink(recordBox);
    system.init();
  }
  void TearDown() override {
    menus::setRegisterErrorSink(m_previous);
    menus::setAllocationFailure({});
  }

  // Both managers made, handed the system and registered, as the menu host does.
  void registerBoth() {
    inGame = std::make_unique<menus::InGameManager>(&inGamePages);
    frontEnd = std::make_unique<menus::FrontEndManager>(&frontEndPages);
    inGame->setSystem(&system);
    inGame->registerData();
    inGame->registerFunctions();
    frontEnd->setSystem(&system);
    frontEnd->registerData();
    frontEnd->registerFunctions();
  }

  // Every registered name with its path, in registry order.
  Names dump() {
    Names out;
    system.forEachObject([&](glyx::Object* object) { out.push_back(system.getPath(object)); });
    return out;
  }

  glyx::testing::RecordingSystem system{800, 600};
  menus::testing::PageLog log;
  InGamePages inGamePages{log};
  FrontEndPages frontEndPages{log};
  std::unique_ptr<menus::InGameManager> inGame;
  std::unique_ptr<menus::FrontEndManager> frontEnd;
  menus::RegisterErrorSink m_previous = nullptr;
};

// The names of names that appear in registry, in their order there.
Names inOrder(const Names& registry, const Names& names) {
  Names out;
  for (const std::string& entry : registry)
    if (std::find(names.begin(), names.end(), entry) != names.end()) out.push_back(entry);
  return out;
}

TEST_F(HudRegistry, ThePagesNamesStandAtTheirPathsForTheMenuFiles) {
  // Each name the pages make, in the order they make them.
  Names made;
  menus::setAllocationFailure([&made](const std::string& name) {
    made.push_back(name);
    return false;
  });
  registerBoth();
  const Names registry = dump();

  Names keys, keyPaths;
  for (int i = 0; i < 10; ++i) {
    keys.push_back("ToolTipKey" + std::to_string(i));
    keys.push_back("ToolTipKeyText" + std::to_string(i));
    keyPaths.push_back("ToolTip/Key/" + keys[keys.size() - 2]);
    keyPaths.push_back("ToolTip/Key/" + keys.back());
  }
  EXPECT_EQ(inOrder(made, keys), keys) << "key name and key text alternate, from 0";
  EXPECT_EQ(inOrder(made, {"JoinPassword", "CancelPassword", "ContinueLoading", "CancelLoading", "FailedToJoin",
                           "UpdateVersion"}),
            (Names{"JoinPassword", "CancelPassword", "ContinueLoading", "CancelLoading", "FailedToJoin",
                   "UpdateVersion"}));
  for (const std::string& path : keyPaths)
    EXPECT_NE(std::find(registry.begin(), registry.end(), path), registry.end()) << path;

  for (const char* name :
       {"ToolTip/ShowToolTip", "Radio/ShowRadioToolTip", "ToolTip/ToolTipIndex", "ToolTip/ToolTipTime",
        "ToolTip/MaxToolTipTime", "ToolTip/SmallToolTip", "ToolTip/ToolTipKeyString", "ToolTip/ToolTipHeading",
        "ToolTip/ToolTipFooter", "ToolTip/Text/ShowToolTipText", "ToolTip/Text/FadeToolTipText",
        "ToolTip/Text/ToolTipState", "ToolTip/Text/ToolTipStateChange", "Password/ShowPassword",
        "Password/NewPassword", "Join/ShowFailedToJoin", "Load/LoadPercent", "Load/LoadState", "Load/LevelName",
        "Briefing/EscapeToCancel", "TransitionEffect", "LoadPicture", "ShowDefaultLoadingPicture",
        "Loading/ShowLoadingText", "Password/JoinPassword", "Password/CancelPassword", "ContinueLoading",
        "CancelLoading", "Join/FailedToJoin", "Join/UpdateVersion"})
    EXPECT_NE(std::find(registry.begin(), registry.end(), name), registry.end()) << name;
  EXPECT_TRUE(s_boxes.empty());
  EXPECT_EQ(system.logText(), "") << "nothing refused";
}

TEST_F(HudRegistry, AFailedDataItemShowsOneBoxAndTheRestRegister) {
  menus::setAllocationFailure([](const std::string& name) { return name == "ToolTipHeading" || name == "LevelName"; });
  registerBoth();
  EXPECT_EQ(s_boxes, (std::vector<std::pair<std::string, std::string>>{
                         {"Error RegisterData", "Failed to register: ToolTipHeading in ToolTip"},
                         {"Error RegisterData", "Failed to register: LevelName in Load"}}));
  EXPECT_EQ(system.find("ToolTip/ToolTipHeading"), nullptr);
  EXPECT_NE(system.find("ToolTip/ToolTipFooter"), nullptr);
  EXPECT_NE(system.find("ToolTip/Text/ToolTipStateChange"), nullptr);

  // A text whose data is missing is still kept by the page.
  auto* toolTip = dynamic_cast<ToolTipPage*>(inGame->getToolTipPage());
  ASSERT_NE(toolTip, nullptr);
  toolTip->showToolTip(ToolTipInfo(7, "TOOLTIP_HEAVY_TANK", 15.0f, false, 0, 2, false));
  EXPECT_EQ(toolTip->getHeadingText(), u"TOOLTIP_HEAVY_TANK_HEADING");
}

// A page on the shared show and hide.
struct FlagPage : HudPage {
  bool registerData() override { return registerVisible("ShowCrossHair", "CrossHair"); }
};

TEST_F(HudRegistry, TheSharedShowAndHideSwitchTheRegisteredFlag) {
  FlagPage page;
  EXPECT_FALSE(page.registerData()) << "no system yet";
  page.setSystem(&system);
  ASSERT_TRUE(page.registerData());
  auto* data = dynamic_cast<glyx::Data*>(system.find("CrossHair/ShowCrossHair"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(menus::getDataString(system, *data), "false");
  page.show();
  EXPECT_EQ(menus::getDataString(system, *data), "true");
  page.hide();
  EXPECT_FALSE(page.isVisible());
  EXPECT_EQ(menus::getDataString(system, *data), "false");
  page.update(nullptr);  // the shared update does nothing
  EXPECT_TRUE(page.registerFunctions());
}

TEST_F(HudRegistry, TheMenuHostMakesThePagesAndTheJoinPageReachesItThroughItsFace) {
  menus::testing::MenuApplicationStub application;
  menus::KsMenuLinks links;
  links.application = &application;
  links.frontEndPages = &frontEndPages;
  links.inGamePages = &inGamePages;
  menus::KsMenu menuHost(links);
  if (!menuHost.getInGameManager()) menuHost.createPageManagers();
  glyx::System* hostSystem = menuHost.getSystem();
  ASSERT_NE(hostSystem, nullptr);
  for (const char* name : {"ToolTip/Key/ToolTipKey0", "ToolTip/Key/ToolTipKeyText9", "Password/JoinPassword",
                           "ContinueLoading", "Load/LoadState", "TransitionEffect"})
    EXPECT_NE(hostSystem->find(name), nullptr) << name;
  auto* join = dynamic_cast<JoinPage*>(menuHost.getPages().join);
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(toolTipPage(), menuHost.getInGameManager()->getToolTipPage());

  int continued = 0;
  KsMenuJoinPageHost host(menuHost, JoinPageHostLinks{[&continued] { ++continued; }, {}, {}});
  join->setLinks(JoinLoadingLinks{&host, &application, nullptr, nullptr, nullptr, {}});
  menuHost.joinIsInternet = true;
  join->join("10.0.0.5:14567");
  EXPECT_EQ(menuHost.sessionKind, 2);
  EXPECT_TRUE(join->continueLoading());
  EXPECT_EQ(continued, 1);

  join->reportDisconnect(12);
  EXPECT_EQ(menuHost.showInfoTextValue, 3) << "the download question stays up";
  EXPECT_EQ(menuHost.initEffect, 2);
  EXPECT_EQ(menuHost.sessionKind, -1);
  EXPECT_EQ(join->getLoadState(), -1);
  host.showUpdateErrorText("ERROR_MESSAGE_CORRUPT_DATA");
  EXPECT_EQ(menuHost.showErrorTextValue, 2);
  EXPECT_EQ(host.getStoredMessageText(), "ERROR_DISCONNECT_FROM_SERVER") << "none stored";
}

struct RestartRecorder : menus::testing::MenuApplicationStub {
  void restartKestalexe(const std::string& options, const std::string&) override { restarts.push_back(options); }
  std::vector<std::string> restarts;
};

struct MusicRecord {
  bool playing = false;
  float volume = -1.0f;
};

struct RecordingStream final : menus::IMenuMusicStream {
  explicit RecordingStream(MusicRecord& record) : record(record) {}
  void play(bool on) override { record.playing = on; }
  void setVolume(float volume) override { record.volume = volume; }
  MusicRecord& record;
};

struct MusicScripts final : menus::IMenuSoundScripts {
  void setVariable(const std::string&, const std::string&) override {}
  std::unique_ptr<menus::IMenuSoundObject> createSoundObject(const std::string&) override { return nullptr; }
  std::unique_ptr<menus::IMenuMusicStream> createMusicStream(const std::string& path) override {
    return std::make_unique<RecordingStream>(streams[path]);
  }
  std::map<std::string, MusicRecord> streams;
};

struct MusicOptions final : menus::IMenuSoundOptionsPage {
  bool isSoundOff() override { return false; }
  int32_t getMasterVolumePercent() override { return 50; }
  void playMenuMusic(int32_t) override {}
  void stopMenuMusic() override {}
  void updateMenuMusicVolume(float) override {}
  bool isMusicOn() override { return musicOn; }
  bool musicOn = false;
};

TEST_F(HudRegistry, AJoinPageWithoutLinksRestartsThroughTheMenuHostsApplication) {
  RestartRecorder application;
  menus::KsMenuLinks links;
  links.application = &application;
  menus::KsMenu menuHost(links);
  JoinPage page;
  page.join("10.0.0.5:14567");
  EXPECT_EQ(application.restarts,
            std::vector<std::string>{"+joinServer 10.0.0.5:14567 +isInternet 0 +reconnectPassword \"\""});
}

TEST_F(HudRegistry, LoadingMusicFollowsTheMenusMusicSettingsAndStopsWhenTheLoadEnds) {
  menus::testing::MenuApplicationStub application;
  MusicScripts scripts;
  menus::KsMenuLinks links;
  links.application = &application;
  links.soundScripts = &scripts;
  menus::KsMenu menuHost(links);
  MusicOptions options;
  menus::KsMenuPages pages = menuHost.getPages();
  pages.soundOptions = &options;
  menuHost.setPages(pages);
  menuHost.createMenuMusic();
  menuHost.musicSettingsLoaded = true;

  KsMenuJoinPageHost host(menuHost);
  JoinPage join(JoinLoadingLinks{&host, &application, nullptr, nullptr, nullptr, {}});
  host.playLoadingMusic("Music/Omaha.ogg");
  EXPECT_FALSE(host.isLoadingMusicPlaying()) << "music is off in the options";
  EXPECT_EQ(scripts.streams.count("Music/Omaha.ogg"), 0u);

  options.musicOn = true;
  host.playLoadingMusic("Music/Omaha.ogg");
  EXPECT_TRUE(host.isLoadingMusicPlaying());
  EXPECT_TRUE(scripts.streams["Music/Omaha.ogg"].playing);
  EXPECT_FLOAT_EQ(scripts.streams["Music/Omaha.ogg"].volume, 0.5f) << "master 50 % of menu music 100 %";

  // A load that ends in the briefing stops it, as a cancel does.
  join.setLoadState(JoinPage::c_loadBriefingUp);
  EXPECT_FALSE(host.isLoadingMusicPlaying());
  EXPECT_FALSE(scripts.streams["Music/Omaha.ogg"].playing);
  host.playLoadingMusic("Music/Omaha.ogg");
  join.cancelJoin();
  EXPECT_FALSE(host.isLoadingMusicPlaying());
  EXPECT_FALSE(scripts.streams["Music/Omaha.ogg"].playing);
}

// The options pages the tool-tip page asks when it was given no links.
struct OptionsPages : menus::testing::FrontEndFactory {
  using FrontEndFactory::FrontEndFactory;
  std::unique_ptr<menus::IGeneralOptionsPage> createGeneralOptionsPage() override {
    return std::make_unique<menus::GeneralOptionsPage>();
  }
  std::unique_ptr<menus::IControlsOptionsPage> createControlsOptionsPage() override {
    return std::make_unique<menus::ControlsOptionsPage>();
  }
};

TEST_F(HudRegistry, WithoutLinksTheToolTipPageAsksTheFrontEndsOptionsAndControls) {
  ToolTipPage page;
  OptionsPages options(log);
  menus::FrontEndManager frontEnd(&options);
  auto* general = dynamic_cast<menus::GeneralOptionsPage*>(frontEnd.getGeneralOptionsPage());
  auto* controls = dynamic_cast<menus::ControlsOptionsPage*>(frontEnd.getControlsPage());
  ASSERT_TRUE(general && controls);
  controls->placeBinding(ToolTipPage::c_toolTipInput, u"F1", "Key_F1");

  general->toolTip = false;
  page.showToolTip(ToolTipInfo(7, "T", 15.0f, false, 0, 2, false));
  EXPECT_FALSE(page.isShowing());
  general->toolTip = true;  // the menu file's switch
  page.setToolTipsOn(false);
  page.showToolTip(ToolTipInfo(7, "T", 15.0f, false, 0, 2, false));
  EXPECT_FALSE(page.isShowing()) << "the page was told tips are off";
  page.setToolTipsOn(true);
  page.showToolTip(ToolTipInfo(7, "T", 15.0f, false, 0, 2, false));
  EXPECT_TRUE(page.isShowing());
  EXPECT_EQ(page.getFooterText().substr(0, 4), u"F1: ");
}

TEST_F(HudRegistry, SwitchingTipsOffInTheGeneralOptionsClosesTheTipOnScreen) {
  ToolTipPage page;
  OptionsPages options(log);
  menus::FrontEndManager frontEnd(&options);
  auto* general = dynamic_cast<menus::GeneralOptionsPage*>(frontEnd.getGeneralOptionsPage());
  ASSERT_NE(general, nullptr);
  menus::GeneralOptionsLinks links;
  links.toolTip = &page;
  general->setLinks(links);
  general->setToolTip(true);
  page.showToolTip(ToolTipInfo(7, "T", 15.0f, false, 0, 2, false));
  ASSERT_TRUE(page.isShowing());

  general->setToolTip(false);
  EXPECT_FALSE(page.isShowing());
  page.showToolTip(ToolTipInfo(8, "T", 15.0f, false, 0, 2, false));
  EXPECT_FALSE(page.isShowing());
}

}  // namespace
}  // namespace orka::ks
