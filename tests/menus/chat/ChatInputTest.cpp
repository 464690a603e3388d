// The in-game chat box: opened, fed from the application's typed characters
// into a real text field, sent to a client's or a server's game, with the
// local echo line in the message list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "glyx/EventRecord.h"
#include "glyx/StringData.h"
#include "menus/KsEditData.h"
#include "menus/KsEditNode.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenu.h"
#include "tests/menus/menuhost/KsMenuTestSupport.h"

namespace orka::menus {
namespace {

class RingApplication : public testing::MenuApplicationStub {
 public:
  MenuCharacterRing* getCharacterRing() override { return &ring; }
  void setChatInputActive(bool on) override { chatInput = on; }
  void type(const std::u16string& text) {
    for (char16_t c : text) {
      ring.characters[static_cast<size_t>((ring.readPosition + ring.count) % 256)] = c;
      ++ring.count;
    }
  }
  MenuCharacterRing ring;
  bool chatInput = false;
};

class ChatGame : public IMenuGame {
 public:
  bool gameExists() override { return true; }
  void setConnectionType(int32_t) override {}
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}
  bool isGameClient() override { return client; }
  bool isGameServer() override { return !client; }
  bool hasLocalPlayer() override { return localId >= 0; }
  int32_t getLocalPlayerId() override { return localId; }
  int32_t getLocalPlayerTeam() override { return team; }
  bool playerExists(int32_t id) override { return id == 3; }
  std::string getPlayerName(int32_t id) override { return id == 3 ? "Ann" : ""; }
  void sendChat(const std::string& text, bool toTeam) override {
    sent.push_back((toTeam ? "client team " : "client all ") + text);
  }
  void broadcastChat(int32_t id, const std::string& text, bool teamOnly) override {
    sent.push_back("server " + std::to_string(id) + (teamOnly ? " team " : " all ") + text);
  }

  bool client = true;
  int32_t localId = 3;
  int32_t team = 1;
  std::vector<std::string> sent;
};

// A text field that notes each key and character it is handed.
class NotingField : public glyx::KsEditNode {
 public:
  bool onButtonPress(glyx::System& system, glyx::Area& area, glyx::NodeState& state, int button, int inputIndex,
                     int repeatCount) override {
    noted.push_back("command " + std::to_string(button));
    return KsEditNode::onButtonPress(system, area, state, button, inputIndex, repeatCount);
  }
  bool onUnicodePress(glyx::System& system, glyx::Area& area, glyx::NodeState& state, int character,
                      int inputIndex, int repeatCount) override {
    noted.push_back(std::string(1, static_cast<char>(character)));
    return KsEditNode::onUnicodePress(system, area, state, character, inputIndex, repeatCount);
  }
  std::vector<std::string> noted;
};

class ChatInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.getSystem() && host.chatBoxData && host.sayAllData && host.sayTeamData);
    list.addRow(30);
    list.addRow(600);
    host.setChatMessages(&list);
    host.resetMessageLayout();
    KsMenuPages pages = host.getPages();
    pages.join = &join;
    host.setPages(pages);
    for (auto [field, data] : {std::pair{&allField, host.sayAllData}, std::pair{&teamField, host.sayTeamData}}) {
      field->text = host.chatBoxData;
      field->editData = data;
      data->bind(field);
      field->lastArea = glyx::Area{0, 0, 400, 20, 0};
    }
  }
  static KsMenuLinks links(RingApplication& application, ChatGame& game) {
    KsMenuLinks made;
    made.application = &application;
    made.game = &game;
    return made;
  }
  std::string box() const { return host.chatBoxData->text() ? host.chatBoxData->text() : ""; }
  bool feed(const std::u16string& typed, tes2::io::GameInputState input = {}) {
    application.type(typed);
    return host.feedChatInput(input, u'\xA7');
  }
  // The newest line of the chat area; "" when it holds none.
  std::string lastChatLine() const {
    const MessageArea& chat = host.areas[0];
    if (chat.count == 0) return {};
    return KsMenu::toNarrowString(list.getWideCellText(1, static_cast<unsigned>(chat.startLine + chat.count - 1)));
  }

  RingApplication application;
  ChatGame game;
  testing::FakeJoinPage join;
  glyx::KsListBoxData list{"ChatMessages"};
  NotingField allField, teamField;
  KsMenu host{links(application, game)};
};

TEST_F(ChatInputTest, TypedCharactersReachTheBoxAndEnterSendsToEverybody) {
  host.openSayAll();
  EXPECT_TRUE(host.chatBoxSayAll);
  EXPECT_FALSE(host.chatBoxSayTeam);
  EXPECT_TRUE(application.chatInput);
  EXPECT_TRUE(allField.editing);

  EXPECT_TRUE(feed(u"hi\xA7\t\bo\r"));
  EXPECT_EQ(allField.noted, (std::vector<std::string>{"h", "i", "command 15", "o"}));
  EXPECT_EQ(game.sent, (std::vector<std::string>{"client all ho"}));
  EXPECT_EQ(lastChatLine(), "Ann: ho");
  // Sent: the box is empty and closed, and the application types into the game again.
  EXPECT_EQ(box(), "");
  EXPECT_FALSE(host.chatBoxSayAll || host.chatBoxSayTeam || application.chatInput || allField.editing);
  EXPECT_EQ(application.ring.count, 0);
}

TEST_F(ChatInputTest, EnterOnAnEmptyBoxClosesItSendingNothing) {
  host.openSayTeam();
  EXPECT_TRUE(host.chatBoxSayTeam);
  EXPECT_FALSE(host.chatBoxSayAll);
  EXPECT_FALSE(feed(u""));
  EXPECT_TRUE(host.chatBoxSayTeam) << "no Enter: still open";
  EXPECT_TRUE(feed(u"\r"));
  EXPECT_TRUE(game.sent.empty());
  EXPECT_EQ(lastChatLine(), "");
  EXPECT_FALSE(host.chatBoxSayTeam || application.chatInput);
}

TEST_F(ChatInputTest, ArrowsMoveTheCursorAndAZeroEndsTheRead) {
  host.openSayAll();
  feed(u"ac");
  tes2::io::GameInputState left;
  left.setHasInput(tes2::io::c_GILeft, true);
  left.setInput(tes2::io::c_GILeft, 1.0f);
  left.setHasInput(tes2::io::c_GIRight, true);
  left.setInput(tes2::io::c_GIRight, 1.0f);  // left wins
  feed(u"b", left);
  EXPECT_EQ(box(), "abc");
  tes2::io::GameInputState right;
  right.setHasInput(tes2::io::c_GIRight, true);
  right.setInput(tes2::io::c_GIRight, 1.0f);
  application.type(std::u16string(u"d\0e", 3));
  host.feedChatInput(right, u'\xA7');
  EXPECT_EQ(box(), "abcd");
  EXPECT_EQ(application.ring.count, 1) << "the character after the 0 waits";
}

TEST_F(ChatInputTest, TeamEchoCarriesTheTeamsPrefix) {
  struct Case {
    int32_t team;
    const char* echo;
  };
  for (const Case& c : {Case{1, "Ann [TEAM_CHAT_AXIS]: hi"}, Case{2, "Ann [TEAM_CHAT_ALLIES]: hi"}, Case{0, "Ann"}}) {
    game.team = c.team;
    game.sent.clear();
    host.openSayTeam();
    EXPECT_TRUE(feed(u"hi\r"));
    EXPECT_EQ(game.sent, (std::vector<std::string>{"client team hi"})) << c.team;
    EXPECT_EQ(lastChatLine(), c.echo);
  }
  // A local player on the ignore list sees no echo of his own line.
  host.getChatSettings().addToIgnoreList(3);
  ASSERT_TRUE(host.getChatSettings().isOnIgnoreList(3));
  const int32_t lines = host.areas[0].count;
  host.openSayAll();
  feed(u"x\r");
  EXPECT_EQ(game.sent.back(), "client all x");
  EXPECT_EQ(host.areas[0].count, lines);
}

TEST_F(ChatInputTest, AListenServerBroadcastsWithoutAnEcho) {
  game.client = false;
  host.openSayAll();
  feed(u"all\r");
  host.openSayTeam();
  feed(u"mates\r");
  game.localId = -1;
  host.openSayAll();
  feed(u"nobody\r");
  host.openSayTeam();
  feed(u"nobody\r");
  EXPECT_EQ(game.sent, (std::vector<std::string>{"server 3 all all", "server 3 team mates", "server -1 all nobody"}));
  EXPECT_EQ(host.areas[0].count, 0);
}

TEST_F(ChatInputTest, NothingOpensOrSendsWhileTheLoadingTextShows) {
  join.loadingTextShown = true;
  host.openSayAll();
  host.openSayTeam();
  EXPECT_FALSE(host.chatBoxSayAll || host.chatBoxSayTeam || application.chatInput);
  host.chatBoxData->setString(*host.getSystem(), "queued");
  EXPECT_TRUE(host.sendSayAll());
  EXPECT_TRUE(host.sendSayTeam());
  host.sayAll("console line");
  EXPECT_TRUE(game.sent.empty());
  EXPECT_EQ(box(), "queued");

  join.loadingTextShown = false;
  host.sayAll("console line");
  EXPECT_EQ(game.sent, (std::vector<std::string>{"client all console line"}));
  EXPECT_EQ(host.chatText, "console line");
}

TEST_F(ChatInputTest, ClosingEmptiesTheBoxAndLongTextsAreCut) {
  host.openSayAll();
  feed(u"half");
  EXPECT_TRUE(host.closeChatInput());
  EXPECT_EQ(box(), "");
  EXPECT_FALSE(host.chatBoxSayAll || application.chatInput || allField.editing || teamField.editing);

  host.sayAll(std::string(300, 'z'));
  ASSERT_EQ(game.sent.size(), 1u);
  EXPECT_EQ(game.sent[0], "client all " + std::string(255, 'z'));
}

}  // namespace
}  // namespace orka::menus
