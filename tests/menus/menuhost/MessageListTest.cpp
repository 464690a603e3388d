// The menu host's message areas in "ChatMessages", the chat settings it owns
// (line counts and styles, the ignore list, the radio switches), the
// single-line texts and the chat blend names, over recording doubles of the
// application, the game, the HUD node and the general options page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/menu/Tes2System.h"
#include "glyx/StringData.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenu.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::menus {
namespace {

using glyx::KsListBoxData;

class RecordingApplication : public testing::MenuApplicationStub {
 public:
  bool isMenuActive() override { return false; }
  int32_t getBuildNumber() override { return 1450; }
  std::string getVersionTitle() override { return "Kestal 1.0"; }
  std::string getModPath() override { return "mods/Kestal"; }
  bool pauseMessageRequested() override { return pauseRequested; }
  bool isDedicatedServer() override { return dedicated; }
  void printToConsole(const std::string& text) override { printed.push_back(text); }

  std::vector<std::string> printed;
  bool dedicated = false;
  bool pauseRequested = false;
};

class RecordingGame : public IMenuGame {
 public:
  bool gameExists() override { return exists; }
  void setConnectionType(int32_t) override {}
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}
  void clearCameraTarget() override { ++cameraTargetClears; }
  bool playerExists(int32_t id) override { return players.count(id) != 0; }
  std::string getPlayerName(int32_t id) override { return id == 3 ? "Ann" : id == 4 ? "Bo" : "Cy"; }
  void sendChat(const std::string& text, bool team) override { sent.push_back((team ? "team:" : "all:") + text); }
  bool isGameClient() override { return true; }

  bool exists = false;
  std::set<int32_t> players{3, 4};
  int cameraTargetClears = 0;
  std::vector<std::string> sent;
};

class RecordingHud : public IKsHudNode {
 public:
  bool getDebugMap() override { return false; }
  void setDebugMap(bool) override {}
  void setMapPicture(glyx::System&, const std::string&) override {}
  bool isBuddy(int32_t playerId) override { return playerId == 4; }
  void removeBuddy(int32_t) override {}
  glyx::Node* getMapNode() override { return nullptr; }
  void setMapPartner(glyx::Node*) override {}
  void runLevelSetUp() override { ++levelSetUps; }

  int levelSetUps = 0;
};

class RecordingOptions : public IMenuGeneralOptionsPage {
 public:
  int32_t getConnectionSetting() override { return 4; }
  void save() override {
    ++saves;
    if (duringSave) duringSave();
  }
  bool isSaving() override { return saving; }

  int saves = 0;
  bool saving = false;
  std::function<void()> duringSave;
};

class MessageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Row 0 (position 0) comes with the list model; the menu adds the other two.
    list.addRow(30);
    list.addRow(600);
    host.setChatMessages(&list);
    auto node = std::make_unique<RecordingHud>();
    hud = node.get();
    host.swapHudNode(std::move(node));
    KsMenuPages pages = host.getPages();
    pages.generalOptions = &options;
    host.setPages(pages);
    host.resetMessageLayout();
  }

  static KsMenuLinks links(RecordingApplication& application, RecordingGame& game) {
    KsMenuLinks made;
    made.application = &application;
    made.game = &game;
    return made;
  }

  std::u16string text(int line) const { return list.getWideCellText(1, static_cast<unsigned>(line)); }
  ChatSettings& chat() { return host.getChatSettings(); }
  // A data object's text; an emptied one holds none.
  static std::u16string shown(const glyx::WstringData* data) { return data->text() ? data->text() : u""; }
  std::vector<int32_t> counts() const { return {host.areas[0].count, host.areas[1].count, host.areas[2].count}; }
  std::vector<int32_t> starts() const {
    return {host.areas[0].startLine, host.areas[1].startLine, host.areas[2].startLine};
  }
  std::vector<int32_t> heights() const { return {host.rowHeights[0], host.rowHeights[1], host.rowHeights[2]}; }
  std::vector<int32_t> ys() const { return {host.rowYs[0], host.rowYs[1], host.rowYs[2]}; }
  void fillAreas() {
    for (const char16_t* line : {u"kill a", u"kill b", u"kill c"}) host.addKillMessage(line, 0, 0);
    for (const char16_t* line : {u"info a", u"info b"}) host.addGameInfoMessage(line, 0);
    for (const char16_t* line : {u"chat a", u"chat b", u"chat c", u"chat d"}) host.addPlayerMessage(line, 0, 0);
  }

  RecordingApplication application;
  RecordingGame game;
  RecordingOptions options;
  RecordingHud* hud = nullptr;
  KsListBoxData list{"ChatMessages"};
  KsMenu host{links(application, game)};
};

TEST_F(MessageListTest, AreasOfTheDefaultCountsTakeTheirLines) {
  ASSERT_EQ(list.getColumnCount(), 15);
  EXPECT_EQ(starts(), (std::vector<int32_t>{7, 4, 0}));
  EXPECT_EQ(ys(), (std::vector<int32_t>{115, 73, 17}));  // "TopRowY", "MiddleRowY", "BottomRowY"

  fillAreas();
  EXPECT_EQ(hud->levelSetUps, 1);
  const std::vector<std::pair<int, std::u16string>> expected = {
      {0, u"kill a"}, {1, u"kill b"}, {2, u"kill c"}, {3, u""},       {4, u"info a"}, {5, u"info b"}, {6, u""},
      {7, u"chat a"}, {8, u"chat b"}, {9, u"chat c"}, {10, u"chat d"}, {11, u""},     {14, u""}};
  for (const auto& [line, words] : expected) EXPECT_EQ(text(line), words) << line;
  EXPECT_EQ(counts(), (std::vector<int32_t>{4, 2, 3}));
  EXPECT_EQ(heights(), (std::vector<int32_t>{56, 28, 42}));
  EXPECT_EQ(list.renderCacheEntries, 9);
  EXPECT_TRUE(application.printed.empty());
}

TEST_F(MessageListTest, AFullAreaPrintsItsOldestLineAndMovesUp) {
  fillAreas();
  host.addPlayerMessage(u"chat e", 0, 0);
  ASSERT_EQ(application.printed.size(), 1u);
  EXPECT_EQ(application.printed[0], "chat a");
  for (int line = 7; line <= 10; ++line) EXPECT_EQ(text(line), std::u16string(u"chat ") + char16_t(u'b' + line - 7));
  EXPECT_EQ(text(6), u"");
  EXPECT_EQ(text(11), u"");
  EXPECT_EQ(host.areas[0].count, 4);
  EXPECT_EQ(text(2), u"kill c") << "other areas stay";
}

TEST_F(MessageListTest, TicksDropEachAreasOldestLineOnceTheTimeIsPast) {
  fillAreas();
  host.tickMessageLines(2.5f);
  host.tickMessageLines(2.5f);  // 5 s: not past the time yet
  EXPECT_EQ(counts(), (std::vector<int32_t>{4, 2, 3}));
  host.tickMessageLines(0.01f);
  EXPECT_EQ(counts(), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(heights(), (std::vector<int32_t>{42, 14, 28}));
  EXPECT_EQ(application.printed, (std::vector<std::string>{"chat a", "info a", "kill a"}));
  EXPECT_EQ(text(0), u"kill b");
  EXPECT_EQ(text(4), u"info b");
  EXPECT_EQ(text(5), u"");
  EXPECT_EQ(text(7), u"chat b");

  // A new line restarts its area's timer; the last line of an area is blanked.
  host.addGameInfoMessage(u"info c", 0);
  host.tickMessageLines(5.01f);
  EXPECT_EQ(counts(), (std::vector<int32_t>{2, 1, 1}));
  host.tickMessageLines(5.01f);
  host.tickMessageLines(5.01f);
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(heights(), (std::vector<int32_t>{0, 0, 0}));
  for (int line = 0; line < 15; ++line) EXPECT_EQ(text(line), u"") << line;
}

TEST_F(MessageListTest, KindsChooseColourAndPictureAndBuddiesAreGreen) {
  host.axisRadioColor = {0.5f, 0.0f, 0.0f};
  host.alliedRadioColor = {0.0f, 0.0f, 0.5f};
  struct Case {
    int32_t team;
    int32_t player;
    bool picture;
    MessageColor color;
  };
  const std::vector<Case> cases = {
      {0, 0, false, host.normalChatColor},  // kind 0
      {1, 0, true, {0.5f, 0.0f, 0.0f}},     // kind 3: Axis
      {2, 0, true, {0.0f, 0.0f, 0.5f}},     // kind 4: Allied
      {2, 4, true, {0.0f, 1.0f, 0.0f}},     // a buddy's line
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    host.addPlayerMessage(u"line", cases[i].player, cases[i].team);
    const unsigned line = 7 + static_cast<unsigned>(i);
    const glyx::ListBoxCell* picture = list.cell(0, line);
    const glyx::ListBoxCell* words = list.cell(1, line);
    ASSERT_TRUE(picture && words);
    EXPECT_EQ(picture->isPicture, cases[i].picture);
    if (cases[i].picture) {
      EXPECT_EQ(picture->width, 16);
      EXPECT_EQ(picture->height, 16);
      EXPECT_EQ(picture->xOffset, 0);
      EXPECT_EQ(picture->yOffset, 11);
    } else {
      EXPECT_EQ(picture->text, "");
      EXPECT_EQ(picture->red + picture->green + picture->blue, 3.0f);
    }
    EXPECT_EQ(words->wideText, u"line");
    EXPECT_FLOAT_EQ(words->red, cases[i].color.red);
    EXPECT_FLOAT_EQ(words->green, cases[i].color.green);
    EXPECT_FLOAT_EQ(words->blue, cases[i].color.blue);
    EXPECT_FLOAT_EQ(words->alpha, 1.0f);
  }

  // A buddy's kill and radio lines are green too; an unknown kind only counts.
  host.addKillMessage(u"k", 4, 1);
  EXPECT_FLOAT_EQ(list.cell(1, 0)->green, 1.0f);
  EXPECT_FLOAT_EQ(list.cell(1, 0)->red, 0.0f);
  host.addGameInfoMessage(u"unknown", 7);
  EXPECT_EQ(host.areas[1].count, 1);
  EXPECT_EQ(text(4), u"");
}

// The game's own lines (captured points, flags): game information in the
// colour of team 1 or 2; any other team is uncoloured. No chat sound.
TEST_F(MessageListTest, GameLinesAreGameInformationInTheTeamsColour) {
  host.axisRadioColor = {0.5f, 0.0f, 0.0f};
  host.alliedRadioColor = {0.0f, 0.0f, 0.5f};
  const struct {
    int32_t team;
    MessageColor color;
  } cases[] = {{1, {0.5f, 0.0f, 0.0f}}, {2, {0.0f, 0.0f, 0.5f}}, {0, host.normalChatColor}, {7, host.normalChatColor}};
  for (const auto& c : cases) {
    host.addChatMessage(u"taken", c.team);
    const glyx::ListBoxCell* words = list.cell(1, 4 + static_cast<unsigned>(std::min(host.areas[1].count, 2)) - 1);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->wideText, u"taken");
    EXPECT_FLOAT_EQ(words->red, c.color.red) << c.team;
    EXPECT_FLOAT_EQ(words->blue, c.color.blue) << c.team;
  }
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 2, 0}));
}

TEST_F(MessageListTest, IgnoredPlayersAndTypes) {
  chat().addToIgnoreList(3);
  host.addPlayerMessage(u"from 3", 3, 0);
  EXPECT_EQ(host.areas[0].count, 0);
  host.addRadioMessage(u"radio from 3", 3, 0);  // the radio page filters these itself
  EXPECT_EQ(host.areas[0].count, 1);

  const std::vector<std::pair<int32_t, std::vector<int32_t>>> types = {
      {1, {2, 0, 0}}, {2, {2, 1, 0}}, {3, {3, 1, 0}}, {4, {3, 1, 1}}, {0, {3, 1, 1}}, {5, {3, 1, 1}}};
  for (const auto& [type, after] : types) {
    host.addMessageByType("typed", type, 0);
    EXPECT_EQ(counts(), after) << type;
  }
}

TEST_F(MessageListTest, LineCountsAreCheckedAndEveryAreaMoves) {
  const std::string tooHigh = "Error: Value to high! Total number of lines may not be higher than: 12";
  const std::vector<std::pair<std::vector<int32_t>, std::string>> refused = {
      {{5, 4, 4}, tooHigh},
      {{2147483647, 2147483647, 3}, tooHigh},
      {{0, 6, 6}, "Error: Each value must be at least 1!"},
      {{4, -1, 4}, "Error: Each value must be at least 1!"},
  };
  for (const auto& [values, error] : refused) {
    application.printed.clear();
    chat().setChatHistory(values[0], values[1], values[2]);
    EXPECT_EQ(application.printed, std::vector<std::string>{error});
    EXPECT_EQ(chat().getChatInfo(),
              "number of lines used: 9\nchat message history size: 4\ngameInfo message history size: 2\n"
              "kill message history size: 3\n");
  }

  application.printed.clear();
  host.addKillMessage(u"old kill", 0, 0);
  chat().setChatHistory(4, 4, 4);
  EXPECT_EQ(application.printed, std::vector<std::string>{"old kill"}) << "the lines go to the console";
  EXPECT_EQ(starts(), (std::vector<int32_t>{10, 5, 0}));
  EXPECT_EQ(ys(), (std::vector<int32_t>{157, 87, 17}));
  EXPECT_EQ(host.areas[1].capacity, 4);
  EXPECT_EQ(list.renderCacheEntries, 12);
  EXPECT_EQ(options.saves, 0) << "no game: nothing to write into";

  application.printed.clear();
  chat().setChatMessageSize(0);
  chat().setKillMessageSize(5);
  EXPECT_EQ(application.printed, (std::vector<std::string>{"Error: Value must be at least 1!", tooHigh}));

  // A larger kill area pushes the others up rather than running into them.
  game.exists = true;
  chat().setChatMessageSize(2);
  chat().setKillMessageSize(5);
  EXPECT_EQ(chat().getKillMessageSize(), 5);
  EXPECT_EQ(starts(), (std::vector<int32_t>{11, 6, 0}));
  EXPECT_EQ(ys(), (std::vector<int32_t>{171, 101, 17}));
  EXPECT_EQ(options.saves, 2);
  chat().setKillMessageSize(5);
  EXPECT_EQ(options.saves, 2) << "an unchanged count changes nothing";
  for (int i = 0; i < 5; ++i) host.addKillMessage(u"k", 0, 0);
  host.addGameInfoMessage(u"info", 0);
  EXPECT_EQ(text(4), u"k");
  EXPECT_EQ(text(6), u"info");
}

TEST_F(MessageListTest, TheOldStyleUsesOneArea) {
  game.exists = true;
  host.addPlayerMessage(u"new style", 0, 0);
  chat().setOldChatListStyle(true);
  EXPECT_EQ(application.printed,
            (std::vector<std::string>{"Switching to old chatlist style!", "new style"}));
  EXPECT_EQ(list.renderCacheEntries, 8);
  EXPECT_EQ(options.saves, 1);

  application.printed.clear();
  chat().setChatMessageSize(3);
  chat().setChatHistory(3, 3, 3);
  EXPECT_EQ(application.printed, (std::vector<std::string>(2, "Error: You are using the old chat list style!")));
  // While the general options are written, their counts are taken in either style.
  options.saving = true;
  chat().setChatMessageSize(3);
  EXPECT_EQ(chat().getChatMessageSize(), 3);
  options.saving = false;

  chat().setOldChatListHistory(2);
  EXPECT_EQ(list.renderCacheEntries, 2);
  host.addPlayerMessage(u"chat", 0, 0);
  host.addGameInfoMessage(u"info", 0);
  host.addKillMessage(u"kill", 0, 0);
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 2}));
  EXPECT_EQ(text(0), u"info");
  EXPECT_EQ(text(1), u"kill");

  application.printed.clear();
  chat().setOldChatListHistory(13);
  chat().setOldChatListHistory(0);
  chat().setOldChatListStyle(false);
  chat().setOldChatListHistory(5);
  EXPECT_EQ(application.printed,
            (std::vector<std::string>{"Error: Value to high! Total number of lines may not be higher than: 12",
                                      "Error: Value has to be at least 1!", "Switching to new chatlist style!",
                                      "info", "kill",
                                      "Error: You are using the new chat list style! Please swicth first!"}));
  EXPECT_EQ(chat().getOldChatListHistory(), 2);
  EXPECT_EQ(list.renderCacheEntries, 8);
}

TEST_F(MessageListTest, CountsAreTakenWhileTheStyleChanges) {
  game.exists = true;
  options.duringSave = [this] { chat().setChatMessageSize(3); };
  chat().setOldChatListStyle(true);
  options.duringSave = nullptr;
  EXPECT_EQ(chat().getChatMessageSize(), 3) << "the save during the switch sets its counts";
  application.printed.clear();
  chat().setChatMessageSize(2);
  EXPECT_EQ(application.printed, std::vector<std::string>{"Error: You are using the old chat list style!"});
  EXPECT_EQ(chat().getChatMessageSize(), 3);
}

TEST_F(MessageListTest, ClearingEmptiesTheListAndKeepsTheSettings) {
  ASSERT_TRUE(host.getSystem() && host.chatBoxData && host.serverMessageData);
  host.chatBoxData->setString(*host.getSystem(), "typed");
  chat().setOldChatListStyle(true);
  chat().setTimeUntilMessageRemoved(3.0f);
  host.addKillMessage(u"kill", 0, 0);
  host.showServerMessage("welcome");
  EXPECT_STREQ(host.serverMessageData->text(), "welcome");

  host.clearMessages();
  EXPECT_EQ(list.getColumnCount(), 15);
  EXPECT_EQ(text(0), u"");
  EXPECT_EQ(counts(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(heights(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_FALSE(host.showServerMessageFlag);
  EXPECT_EQ(host.serverMessage, "");
  EXPECT_STREQ(host.serverMessageData->text(), "");
  EXPECT_STREQ(host.chatBoxData->text(), "");
  EXPECT_TRUE(chat().getOldChatListStyle()) << "a game start keeps the player's chat settings";
  EXPECT_EQ(chat().getTimeUntilMessageRemoved(), 3.0f);
}

TEST_F(MessageListTest, RemoveTimeIsClampedAndRadioSwitchesAreSaved) {
  game.exists = true;
  const std::vector<std::pair<float, float>> times = {
      {0.2f, 1.0f}, {30.0f, 10.0f}, {7.5f, 7.5f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
  for (const auto& [set, stored] : times) {
    chat().setTimeUntilMessageRemoved(set);
    EXPECT_EQ(chat().getTimeUntilMessageRemoved(), stored) << set;
  }
  chat().setIgnoreRadioText(true);
  EXPECT_EQ(chat().getIgnoreRadioAudioAndText(), "ignore radio text: 1\nignore radio audio: 0\n");
  chat().setIgnoreRadioAudioAndText(false);
  chat().setIgnoreRadioAudio(true);
  EXPECT_EQ(chat().getIgnoreRadioAudioAndText(), "ignore radio text: 0\nignore radio audio: 1\n");
  EXPECT_EQ(options.saves, 7);
}

TEST_F(MessageListTest, TheIgnoreListKnowsOnlyPlayersThatExist) {
  chat().addToIgnoreList(7);
  chat().addToIgnoreList(4);
  chat().addToIgnoreList(3);
  chat().addToIgnoreList(4);
  EXPECT_EQ(application.printed,
            (std::vector<std::string>{"Error: Could not locate player: 7", "Error: Player is already ignored!"}));
  EXPECT_EQ(chat().getIgnoreList(), "id: 4 name: Bo\nid: 3 name: Ann\n");
  chat().removeFromIgnoreList(4);
  chat().removeFromIgnoreList(9);
  EXPECT_EQ(chat().getIgnoreList(), "id: 3 name: Ann\n");
  EXPECT_TRUE(chat().isOnIgnoreList(3));

  // A player who left is dropped when the list is shown.
  game.players.insert(8);
  chat().addToIgnoreList(8);
  EXPECT_EQ(chat().getIgnoreList(), "id: 3 name: Ann\nid: 8 name: Cy\n");
  game.players.erase(8);
  EXPECT_EQ(chat().getIgnoreList(), "id: 3 name: Ann\n");
  EXPECT_FALSE(chat().isOnIgnoreList(8));
}

TEST_F(MessageListTest, SingleLineTexts) {
  ASSERT_TRUE(host.statusMessageData && host.pauseMessageData && host.timerTextData && host.outsideTextData &&
              host.cameraTimerTextData && host.killMessageData && host.disconnectMessageData);
  host.showStatusMessage(u"status");
  EXPECT_TRUE(host.showStatusMessageFlag);
  EXPECT_EQ(host.statusMessage, u"status");
  EXPECT_EQ(shown(host.statusMessageData), u"status");
  host.hideStatusMessage();
  EXPECT_FALSE(host.showStatusMessageFlag);
  EXPECT_EQ(host.statusMessage, u"");
  EXPECT_EQ(shown(host.statusMessageData), u"");
  host.showDisconnectMessage(u"gone");
  host.showKillMessage(u"hit");
  EXPECT_EQ(shown(host.disconnectMessageData), u"gone");
  EXPECT_EQ(shown(host.killMessageData), u"hit");
  host.hideKillMessage();
  EXPECT_EQ(shown(host.killMessageData), u"");
  // A hide with nothing shown leaves the flag as it is.
  host.showKillMessageFlag = true;
  host.hideKillMessage();
  EXPECT_TRUE(host.showKillMessageFlag);

  host.showPauseMessage();
  EXPECT_FALSE(host.showPauseMessageFlag) << "the pending pause did not ask for the message";
  application.pauseRequested = true;
  host.showPauseMessage();
  EXPECT_TRUE(host.showPauseMessageFlag);
  // No lexicon is loaded here, so the key stands for its text.
  EXPECT_EQ(host.pauseMessage, u"GAME_PAUSE");
  EXPECT_EQ(shown(host.pauseMessageData), u"GAME_PAUSE");

  host.showServerMessage("hello");
  EXPECT_TRUE(host.showServerMessageFlag);
  EXPECT_TRUE(host.timeOutServerMessage());
  EXPECT_EQ(application.printed, std::vector<std::string>{"hello"});
  EXPECT_FALSE(host.showServerMessageFlag);
  application.dedicated = true;
  host.showServerMessage("not here");
  EXPECT_FALSE(host.showServerMessageFlag);
  host.addPlayerMessage(u"not here either", 0, 0);
  EXPECT_EQ(host.areas[0].count, 0);

  host.setTimerText(u"0:30", 30);
  host.setOutsideText(u"Go back", 10);
  host.setOutsideTime(9);
  EXPECT_EQ(host.timer, 30);
  EXPECT_EQ(host.timerText, u"0:30");
  EXPECT_EQ(shown(host.timerTextData), u"0:30");
  EXPECT_EQ(shown(host.outsideTextData), u"Go back");
  EXPECT_EQ(host.outsideTime, 9);
  host.setCameraTimerText(u"cam", 5);
  EXPECT_EQ(shown(host.cameraTimerTextData), u"cam");
  host.setCameraTimer(2);
  EXPECT_EQ(game.cameraTargetClears, 0);
  host.setCameraTimer(0);
  EXPECT_EQ(game.cameraTargetClears, 1);
  EXPECT_EQ(host.cameraTimer, 0);
}

TEST_F(MessageListTest, ChatBoxLinesGoToTheGame) {
  ASSERT_TRUE(host.getSystem() && host.chatBoxData);
  EXPECT_TRUE(host.sayAll());
  EXPECT_TRUE(game.sent.empty()) << "an empty chat box sends nothing";
  host.chatBoxData->setString(*host.getSystem(), "hi all");
  EXPECT_TRUE(host.sayAll());
  EXPECT_TRUE(host.sayTeam());
  EXPECT_EQ(game.sent, (std::vector<std::string>{"all:hi all", "team:hi all"}));
}

TEST(ChatBlendNames, ReadAndWritten) {
  const std::vector<std::pair<const char*, int32_t>> read = {
      {"ONE", 2},          {"zero", 1},      {"Src_Alpha", 7}, {"ONE_MINUS_SRC_ALPHA", 8}, {"dstalpha", 9},
      {"DST_ALPHA", 0},    {"SRC_ALPHA_SATURATE", 11},         {"", 0},                    {"ONE ", 0}};
  for (const auto& [name, value] : read) EXPECT_EQ(KsMenu::parseBlendFunc(name), value) << name;
  EXPECT_EQ(KsMenu::blendFuncName(9), "DST_ALPHA");
  EXPECT_EQ(KsMenu::blendFuncName(1), "ZERO");
  EXPECT_EQ(KsMenu::blendFuncName(11), "SRC_ALPHA_SATURATE");
  for (int32_t value : {0, -1, 12}) EXPECT_EQ(KsMenu::blendFuncName(value), "") << value;
}

}  // namespace
}  // namespace orka::menus
