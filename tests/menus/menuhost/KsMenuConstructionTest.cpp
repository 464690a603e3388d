// The menu host's construction: its registrations in order and where they
// fail, the list model set-up, the version text and the simple functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "menus/KsEditData.h"
#include "menus/KsListBoxData.h"
#include "menus/KsLocaleData.h"
#include "tests/common/TempDir.h"
#include "tests/menus/menuhost/KsMenuTestSupport.h"

namespace orka::menus::testing {
namespace {

struct Registration {
  const char* name;
  const char* kind;
  const char* path;
};

const Registration c_registrations[] = {
    {"Exit", "function", "Exit"},
    {"ExitWhenError", "function", "Error"},
    {"Disconnect", "function", "Join/Disconnect"},
    {"StartChat", "function", "Join"},
    {"SendChat", "function", "Chat"},
    {"PostShowEvent", "function", ""},
    {"ScrollUpChatList", "function", "Chat"},
    {"ScrollDownChatList", "function", "Chat"},
    {"ScrollUpUserList", "function", "Chat"},
    {"ScrollDownUserList", "function", "Chat"},
    {"PlayMenuOk", "function", "Sound"},
    {"PlayMenuCancel", "function", "Sound"},
    {"PlayMenuCheck", "function", "Sound"},
    {"PlayMenuHighLight", "function", "Sound"},
    {"PlayMenuInvalid", "function", "Sound"},
    {"PlayMenuUnCheck", "function", "Sound"},
    {"PlayMenuStartGame", "function", "Sound"},
    {"PlayLoadMenuOk", "function", "Sound"},
    {"PlayLoadMenuCancel", "function", "Sound"},
    {"PlayLoadMenuHighLight", "function", "Sound"},
    {"PlayLoadMenuStartGame", "function", "Sound"},
    {"PlayIntro", "function", ""},
    {"SayAll", "function", "Chat"},
    {"SayTeam", "function", "Chat"},
    {"TimeOutServerMessage", "function", "ServerMessage"},
    {"RentAServer", "function", ""},
    {"SplashscreenURL", "function", "Splashscreen"},
    {"InhibitMenuBehavior", "int data", ""},
    {"IsSplashscreen", "bool data", "Splashscreen"},
    {"Locale", "locale data", "Locale"},
    {"Valid", "bool data", "Locale"},
    {"InitEffect", "int data", ""},
    {"ShowBackground", "bool data", "FocusEffect/Init"},
    {"IsMainMenu", "bool data", ""},
    {"Navigate", "int data", ""},
    {"Version", "string data", ""},
    {"ConfirmEditPlayerName", "edit data", "ConfirmEdit"},
    {"ConfirmEditProfileName", "edit data", "ConfirmEdit"},
    {"ConfirmEditJoinServerIp", "edit data", "ConfirmEdit"},
    {"ConfirmEditJoinServerPort", "edit data", "ConfirmEdit"},
    {"PlayerNameEditData", "edit data", "ConfirmEdit"},
    {"ServerNameEditData", "edit data", "ConfirmEdit"},
    {"PasswordEditData", "edit data", "ConfirmEdit"},
    {"EditDataInt", "edit data", "ConfirmEdit"},
    {"ShowConfirmText", "int data", "Options"},
    {"ShowErrorText", "int data", "InfoErrorMessage"},
    {"ErrorText", "wide string data", "InfoErrorMessage"},
    {"ShowInfoText", "int data", "InfoErrorMessage"},
    {"InfoText", "wide string data", "InfoErrorMessage"},
    {"IsInMultiplayerMenu", "int data", "Join"},
    {"ShowDisconnect", "int data", "Join/Disconnect"},
    {"ServerChatList", "list model", "Chat"},
    {"UserOnlineList", "list model", "Chat"},
    {"ServerChat", "string data", "Chat"},
    {"ServerChatEdit", "edit data", "Chat"},
    {"GUIIndex", "int data", ""},
    {"IconLookRotation", "float data", ""},
    {"ShowTime", "bool data", "Time"},
    {"Time", "string data", "Time"},
    {"OutsideTime", "int data", "Outside"},
    {"OutsideText", "wide string data", "Outside"},
    {"HitFromDir", "int data", "HitFromDir"},
    {"HitFromDirAlpha", "float data", "HitFromDir"},
    {"AxisFlagIcon", "bool data", ""},
    {"AlliedFlagIcon", "bool data", ""},
    {"AlliedCtfFlag", "string data", ""},
    {"AxisCtfFlag", "string data", ""},
    {"AlliedTeamFlag", "string data", "ChangeTeam"},
    {"AxisTeamFlag", "string data", "ChangeTeam"},
    {"ShowChaseCamera", "bool data", "ChaseCamera"},
    {"ChaseCameraPlayerName", "wide string data", "ChaseCamera"},
    {"ChaseCameraToggle", "wide string data", "ChaseCamera"},
    {"CameraFade", "int data", "Camera"},
    {"HitIndicationTime", "float data", "CrossHair"},
    {"ShowIngameChat", "bool data", "Chat"},
    {"ChatBox", "string data", "Chat"},
    {"ChatBoxSayAll", "bool data", "Chat"},
    {"ChatBoxSayTeam", "bool data", "Chat"},
    {"SayAllData", "edit data", "Chat"},
    {"SayTeamData", "edit data", "Chat"},
    {"ChatMessages", "list model", "Chat"},
    {"TopRowHeight", "int data", "Chat/Divider"},
    {"MiddleRowHeight", "int data", "Chat/Divider"},
    {"BottomRowHeight", "int data", "Chat/Divider"},
    {"TopRowY", "int data", "Chat/Divider"},
    {"MiddleRowY", "int data", "Chat/Divider"},
    {"BottomRowY", "int data", "Chat/Divider"},
    {"ShowStatusMessage", "bool data", "StatusMessage"},
    {"StatusMessage", "wide string data", "StatusMessage"},
    {"ShowPauseMessage", "bool data", "Pause"},
    {"PauseStatusMessage", "wide string data", "Pause"},
    {"ShowDisconnectMessage", "bool data", "DisconnectMessage"},
    {"DisconnectMessage", "wide string data", "DisconnectMessage"},
    {"ShowServerMessage", "bool data", "ServerMessage"},
    {"ServerMessage", "string data", "ServerMessage"},
    {"ShowKillMessage", "bool data", "KillMessage"},
    {"KillMessage", "wide string data", "KillMessage"},
    {"ShowTicket", "bool data", ""},
    {"AxisTicketFlag", "string data", ""},
    {"AxisTicketFlagLoad", "string data", ""},
    {"AxisTicket", "string data", ""},
    {"AlliedTicketFlag", "string data", ""},
    {"AlliedTicketFlagLoad", "string data", ""},
    {"AlliedTicket", "string data", ""},
    {"Timer", "int data", ""},
    {"TimerText", "wide string data", ""},
    {"CameraTimer", "int data", "Camera"},
    {"CameraTimerText", "wide string data", "Camera"},
    {"StartingGame", "int data", ""},
    // The menus opened over a game lead back into it.
    {"ResumeGame", "function", ""},
};

std::vector<std::string>& created() {
  static std::vector<std::string> names;
  return names;
}

bool recordCreation(const std::string& name) {
  created().push_back(name);
  return true;
}

bool refuseBottomRowY(const std::string& name) { return name != "BottomRowY"; }

// Data bound to the host's variables reports Data's class information, so kinds are told apart by type.
bool isOfKind(glyx::Object* object, const std::string& kind) {
  if (kind == "function") return dynamic_cast<glyx::Function*>(object) != nullptr;
  if (kind == "int data") return dynamic_cast<glyx::IntData*>(object) != nullptr;
  if (kind == "bool data") return dynamic_cast<glyx::BoolData*>(object) != nullptr;
  if (kind == "float data") return dynamic_cast<glyx::FloatRefData*>(object) != nullptr;
  if (kind == "string data") return dynamic_cast<glyx::StringData*>(object) != nullptr;
  if (kind == "wide string data") return dynamic_cast<glyx::WstringData*>(object) != nullptr;
  if (kind == "edit data") return dynamic_cast<glyx::KsEditData*>(object) != nullptr;
  if (kind == "list model") return dynamic_cast<glyx::KsListBoxData*>(object) != nullptr;
  return dynamic_cast<glyx::KsLocaleData*>(object) != nullptr;
}

std::string fullPath(const Registration& r) { return *r.path ? std::string(r.path) + "/" + r.name : r.name; }

TEST_F(MenuHostTest, RegistersItsObjectsInTableOrderAtTheirPaths) {
  created().clear();
  KsMenu::setCreationCheck(recordCreation);
  build();
  std::vector<std::string> expected;
  for (const Registration& r : c_registrations) expected.push_back(r.name);
  EXPECT_EQ(created(), expected);
  for (const Registration& r : c_registrations) {
    glyx::Object* object = find(fullPath(r));
    ASSERT_NE(object, nullptr) << fullPath(r);
    EXPECT_STREQ(object->getName(), r.name);
    EXPECT_TRUE(isOfKind(object, r.kind)) << r.name << " " << r.kind;
  }
  EXPECT_NE(host->getHudNode(), nullptr);
  EXPECT_FALSE(errors.has("KsMenu init fails"));
  // Registered data is bound to the menu host's variables.
  host->sessionKind = 3;
  EXPECT_EQ(static_cast<glyx::Data*>(find("StartingGame"))->getFloat(*system), 3.0f);
  EXPECT_EQ(host->inhibitMenuBehavior, 0);
  EXPECT_EQ(host->getLocaleData()->valid, find("Locale/Valid"));
}

TEST_F(MenuHostTest, ChatListsAreSetUpAsTheHudDrawsThem) {
  build();
  glyx::KsListBoxData* chat = host->getChatMessages();
  ASSERT_NE(chat, nullptr);
  ASSERT_TRUE(chat->row(0) && chat->row(1) && chat->row(2));
  EXPECT_EQ(chat->row(0)->position, 0);
  EXPECT_EQ(chat->row(1)->position, 30);
  EXPECT_EQ(chat->row(2)->position, 600);
  EXPECT_EQ(chat->row(3), nullptr);
  EXPECT_TRUE(chat->glowText);
  EXPECT_FALSE(chat->outlineText);
  EXPECT_EQ(chat->textAlphaTest, 6);
  EXPECT_EQ(chat->textAlphaRef, 0);
  // Its fifteen lines are more than the HUD's box shows: no thumb over the view.
  EXPECT_EQ(chat->getElementCount(*system), 15);
  EXPECT_FALSE(chat->showScrollbar);
  EXPECT_TRUE(host->sayAllData->hideText);
  EXPECT_TRUE(host->sayTeamData->hideText);
  EXPECT_EQ(host->serverChatList->row(1)->position, 100);
  EXPECT_EQ(host->userOnlineList->row(1)->position, 200);
}

TEST_F(MenuHostTest, VersionTextFollowsTheBuildNumber) {
  const std::pair<int32_t, const char*> cases[] = {
      {1450, "Kestal 1.45"}, {1000, "Kestal 1.45"}, {150, "Beta v50"}, {101, "Beta v1"}, {100, "Alpha v90"},
      {50, "Alpha v40"}};
  for (const auto& [build, text] : cases) {
    app.buildNumber = build;
    this->build();
    EXPECT_EQ(host->versionText, text) << build;
    EXPECT_STREQ(host->versionData->text(), text) << build;
    EXPECT_EQ(host->hudVersionText, text) << build;
    host.reset();
  }
}

TEST_F(MenuHostTest, FailedCreationEndsTheRegistrationsButNotTheConstruction) {
  KsMenu::setCreationCheck(refuseBottomRowY);
  build();
  EXPECT_TRUE(errors.has("KsMenu init fails"));
  EXPECT_NE(find("Chat/ChatMessages"), nullptr);
  for (const char* name : {"TopRowHeight", "MiddleRowHeight", "BottomRowHeight", "TopRowY", "MiddleRowY"})
    EXPECT_NE(find(std::string("Chat/Divider/") + name), nullptr) << name;
  EXPECT_EQ(find("Chat/Divider/BottomRowY"), nullptr);
  EXPECT_EQ(find("StatusMessage/ShowStatusMessage"), nullptr);
  EXPECT_EQ(find("StartingGame"), nullptr);
  EXPECT_EQ(host->getHudNode(), nullptr);
  EXPECT_FALSE(host->sayAllData->hideText);
  EXPECT_FALSE(host->sayTeamData->hideText);
  EXPECT_EQ(host->getChatMessages()->row(1), nullptr);
  // The version and the locale are set up all the same.
  EXPECT_EQ(host->versionText, "Kestal 1.45");
}

// A dedicated server's menu host: no HUD, so no node to make and nothing failed.
TEST_F(MenuHostTest, WithoutAHudFactoryItMakesNoNodeAndLogsNoFailure) {
  KsMenuLinks links;
  links.application = &app;
  links.createSystem = [this]() {
    auto* made = new TestSystem();
    system = made;
    return made;
  };
  host = std::make_unique<KsMenu>(links);
  EXPECT_FALSE(errors.has("KsMenu init fails"));
  EXPECT_EQ(host->getHudNode(), nullptr);
  EXPECT_NE(find("StartingGame"), nullptr);
}

TEST_F(MenuHostTest, WithoutAGuiSystemItLogsAndStillStands) {
  KsMenuLinks links;
  links.application = &app;
  links.createSystem = []() -> tes2::menu::Tes2System* { return nullptr; };
  host = std::make_unique<KsMenu>(links);
  EXPECT_TRUE(errors.has("KsMenu init fails"));
  EXPECT_EQ(host->getSystem(), nullptr);
  host->loadMenuFiles(7);
  host->paint();
  host->menuStep(0.1f, 1.0f);
  EXPECT_EQ(host->currentMode, 0);
}

TEST_F(MenuHostTest, TheBaseLexiconIsFoundWhateverTheCaseOfItsPath) {
  namespace fs = std::filesystem;
  test::TempDir dir("ksmenu");
  ASSERT_TRUE(dir.ok());
  ASSERT_EQ(std::system(("bash lexicons/make_lexicons.sh '" + dir.str() + "/made' >/dev/null").c_str()), 0);
  fs::create_directories(dir.str() + "/mods/KESTAL");
  fs::copy_file(dir.str() + "/made/menu.lex", dir.str() + "/mods/KESTAL/lexiconall.DAT");
  const fs::path previous = fs::current_path();
  fs::current_path(dir.str());
  ::testing::internal::CaptureStdout();
  build();
  ::testing::internal::GetCapturedStdout();
  fs::current_path(previous);
  EXPECT_EQ(host->lookupText("MENU_OK"), u"Okay");
  EXPECT_EQ(host->lookupText("NO_SUCH_KEY"), u"NO_SUCH_KEY");
}

TEST_F(MenuHostTest, ChatFunctionsThatDoNothingAnswerTrue) {
  build();
  EXPECT_TRUE(callFunction("Join/StartChat"));
  EXPECT_TRUE(callFunction("Chat/SendChat"));
  EXPECT_TRUE(callFunction("Chat/ScrollUpChatList"));
  EXPECT_EQ(app.quitRequests, 0);
}

TEST_F(MenuHostTest, ExitSavesTheServerListAndQuits) {
  build();
  EXPECT_TRUE(callFunction("Exit/Exit"));
  EXPECT_EQ(internetJoin.saves, 1);
  EXPECT_EQ(app.quitRequests, 1);
  EXPECT_TRUE(callFunction("Error/ExitWhenError"));
  EXPECT_EQ(internetJoin.saves, 1);
  EXPECT_EQ(app.quitRequests, 2);
}

TEST_F(MenuHostTest, PostShowEventStartsTheSplashTimerOnlyFromTheGame) {
  build();
  host->isMainMenu = true;
  EXPECT_TRUE(callFunction("PostShowEvent"));
  EXPECT_EQ(host->splashTime, 0.0f);
  host->isMainMenu = false;
  callFunction("PostShowEvent");
  EXPECT_EQ(host->splashTime, 2.0f);
  host->splashTime = 1.5f;
  callFunction("PostShowEvent");
  EXPECT_EQ(host->splashTime, 1.5f);
}

TEST_F(MenuHostTest, MenuSoundsPlayOnlyWhereTheyBelong) {
  build();
  struct Case {
    int32_t requestedMode;
    bool movie;
    const char* function;
    std::vector<int32_t> fired;
  };
  const Case cases[] = {
      {0, false, "Sound/PlayMenuOk", {5}},
      {0, false, "Sound/PlayMenuCancel", {6}},
      {0, false, "Sound/PlayMenuCheck", {7}},
      {0, false, "Sound/PlayMenuHighLight", {8}},
      {0, false, "Sound/PlayMenuInvalid", {9}},
      {0, false, "Sound/PlayMenuUnCheck", {10}},
      {0, false, "Sound/PlayMenuStartGame", {11}},
      {3, false, "Sound/PlayMenuOk", {}},
      {3, false, "Sound/PlayLoadMenuOk", {5}},
      {3, false, "Sound/PlayLoadMenuCancel", {6}},
      {3, false, "Sound/PlayLoadMenuHighLight", {8}},
      {3, false, "Sound/PlayLoadMenuStartGame", {11}},
      {0, true, "Sound/PlayMenuOk", {}},
      {3, true, "Sound/PlayLoadMenuOk", {}},
  };
  for (const Case& c : cases) {
    fired.clear();
    host->requestedMode = c.requestedMode;
    host->movieRunning = c.movie;
    EXPECT_TRUE(callFunction(c.function));
    EXPECT_EQ(fired, c.fired) << c.function << " in mode " << c.requestedMode;
  }
  host->setSoundObject(KsMenu::c_menuSound, nullptr);
  host->movieRunning = false;
  EXPECT_TRUE(callFunction("Sound/PlayLoadMenuOk"));  // without the sound object: nothing
}

}  // namespace
}  // namespace orka::menus::testing
