// The ticket page over a menu host built on test doubles: its data, the score
// line by game mode, the control-point strip and the low-ticket warnings.
#include "menus/TicketPage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glyx/Data.h"
#include "menus/MenuPage.h"
#include "menus/ToolTipPage.h"
#include "tests/menus/menuhost/KsMenuTestSupport.h"

namespace orka::ks {
namespace {

using menus::KsMenu;

constexpr int32_t c_ctf = 1, c_conquest = 2, c_tdm = 3, c_coop = 4, c_objective = 5;

class FakeTicketGame final : public ITicketGame {
 public:
  bool gameExists() override { return exists; }
  int32_t getGameStatus() override { return status; }
  int32_t getGamePlayMode() override { return mode; }
  bool getTeamScores(int32_t team, TicketTeamScores& out) override {
    if (!scoreManager) return false;
    out = scores[team];
    return true;
  }
  int32_t getLocalPlayerTeam() override { return localTeam; }
  int32_t getStartingTickets(int32_t team) override { return startingTickets[team]; }
  std::vector<int32_t> getControlPointOwners() override { return owners; }

  bool exists = true;
  int32_t status = 1;
  int32_t mode = c_conquest;
  bool scoreManager = true;
  std::map<int32_t, TicketTeamScores> scores;
  int32_t localTeam = 2;
  std::map<int32_t, int32_t> startingTickets{{1, 100}, {2, 100}};
  std::vector<int32_t> owners;
};

class RadioStub final : public menus::IRadioPage {
 public:
  bool registerData() override { return true; }
  void update(tes2::world::IObject*) override {}
  void setRadioGameMode(int32_t mode) override { radioGameMode = mode; }
  int32_t getNumberOfControlPoints() override { return numberOfControlPoints; }
  void fillControlPoints() override {}
  void setKeysDirty() override {}
  void setSpawnScreenActive(bool) override {}
  void clearControlPoints() override {}
  bool sendRadioMessageId(int32_t) override { return true; }
  int32_t radioGameMode = 0;
  int32_t numberOfControlPoints = -1;
};

// Writes "trigger n", "start", "stop" and "param i v" into its log.
class SoundLog final : public menus::IMenuSoundObject {
 public:
  explicit SoundLog(std::vector<std::string>& log, std::vector<float>& values) : m_log(log), m_values(values) {}
  void fireTrigger(int32_t trigger) override { m_log.push_back("trigger " + std::to_string(trigger)); }
  void startAll() override { m_log.push_back("start"); }
  void stopAll() override { m_log.push_back("stop"); }
  void setParameter(int32_t index, float value) override {
    m_log.push_back("param " + std::to_string(index));
    m_values.push_back(value);
  }

 private:
  std::vector<std::string>& m_log;
  std::vector<float>& m_values;
};

class TicketPageTest : public menus::testing::MenuHostTest {
 protected:
  void SetUp() override {
    MenuHostTest::SetUp();
    build();
    host->setSoundObject(KsMenu::c_gamePlaySound, std::make_unique<SoundLog>(gamePlay, unused));
    host->setSoundObject(KsMenu::c_heartbeatSound, std::make_unique<SoundLog>(heartbeat, volumes));
    host->gameSoundsReady = true;
    ToolTipPageLinks tipLinks;
    tipLinks.toolTipsOn = [] { return true; };
    tips.setLinks(tipLinks);

    TicketPageLinks links;
    links.game = &game;
    links.menu = host.get();
    links.radio = &radio;
    links.toolTip = &tips;
    links.toolTipsOn = [this] { return toolTipOption; };
    links.loadingTextShown = [this] { return loadingText; };
    links.debriefingShown = [this] { return debriefing; };
    links.mapMode = [this] { return largeMap; };
    links.setRoundsWon = [this](int32_t allied, int32_t axis) { roundsWon = {allied, axis}; };
    page.setLinks(links);
    page.setSystem(system);
    page.registerData();
  }

  std::string data(const std::string& path) {
    auto* object = dynamic_cast<glyx::Data*>(find(path));
    return object ? menus::getDataString(*system, *object) : "<missing " + path + ">";
  }
  std::vector<int32_t> strip() {
    std::vector<int32_t> places;
    for (int32_t place = 1; place <= TicketPage::c_stripPlaces; ++place) places.push_back(page.getControlPoint(place));
    return places;
  }
  void clearSounds() {
    gamePlay.clear();
    heartbeat.clear();
    volumes.clear();
  }
  // The local player's team at this ratio of its 1000 starting tickets.
  void warnAt(float ratio) {
    game.startingTickets[2] = 1000;
    page.warnLowTickets(ratio * 1000.0f, 1000.0f);
  }

  FakeTicketGame game;
  RadioStub radio;
  ToolTipPage tips;
  TicketPage page;
  std::vector<std::string> gamePlay, heartbeat;
  std::vector<float> volumes, unused;
  bool toolTipOption = true, loadingText = false, debriefing = false, largeMap = false;
  std::pair<int32_t, int32_t> roundsWon{-1, -1};
};

TEST_F(TicketPageTest, RegistersTheMenuFilesDataAndKeepsTheMapCoordinate) {
  EXPECT_EQ(data("Ticket/ShowMap"), "true");
  EXPECT_EQ(data("Ticket/HudMap"), "true");
  EXPECT_EQ(data("Ticket/ShowAlliedTicketBlink"), "false");
  page.setMedicNeeded(true);
  page.setShowNonTakeableFlagIcon(true);
  EXPECT_EQ(data("Ticket/MedicNeeded"), "1");
  EXPECT_EQ(data("Ticket/ShowNonTakeableFlagIcon"), "true");
  page.setHudMap(false);
  EXPECT_EQ(data("Ticket/HudMap"), "false");
  for (const char* name : {"ShowParachute", "EngineerNeeded", "CameraPlaced", "ShowFlagIcon", "ShowRepairIcon",
                           "ShowHealIcon", "ShowReloadIcon", "ShowAxisTicketBlink"})
    EXPECT_NE(find(std::string("Ticket/") + name), nullptr) << name;
  EXPECT_EQ(data("ControlPoint/ShowControlPoints"), "false");
  EXPECT_EQ(data("ControlPoint/ControlPoint7"), "0");
  EXPECT_EQ(find("ControlPoint/ControlPoint8"), nullptr);
  EXPECT_EQ(data("Coordinates/ShowMapCoordinates"), "false");

  page.setMapCoordinate("C4");
  EXPECT_EQ(data("Coordinates/MapCoordinate"), "C4");
  EXPECT_EQ(page.getMapCoordinate(), "C4");
}

TEST_F(TicketPageTest, TheScoreLineFollowsTheGameMode) {
  game.scores[1] = {40, 3, 7, 1};
  game.scores[2] = {-5, 4, 9, 2};
  game.mode = c_ctf;
  page.updateScores();
  EXPECT_EQ(data("AlliedTicket"), "4");
  EXPECT_EQ(data("AxisTicket"), "3");
  EXPECT_EQ(radio.radioGameMode, 2);
  EXPECT_FALSE(page.getShowControlPoints());
  EXPECT_EQ(roundsWon, std::make_pair(2, 1));

  game.mode = c_tdm;
  page.updateScores();
  EXPECT_EQ(data("AlliedTicket"), "9");
  EXPECT_EQ(data("AxisTicket"), "7");
  EXPECT_EQ(radio.radioGameMode, 1);

  // A negative count shows as "0".
  game.mode = c_conquest;
  host->sessionKind = 2;
  page.updateScores();
  EXPECT_EQ(data("AlliedTicket"), "0");
  EXPECT_EQ(data("AxisTicket"), "40");
  EXPECT_EQ(radio.radioGameMode, 1);
  EXPECT_TRUE(page.getShowControlPoints());
  EXPECT_TRUE(page.getShowMapCoordinates());

  host->sessionKind = 0;
  page.updateScores();
  EXPECT_EQ(radio.radioGameMode, 3) << "a single-player session";
  host->sessionKind = 2;
  game.mode = c_coop;
  page.updateScores();
  EXPECT_EQ(radio.radioGameMode, 3);

  // The large map hides the strip and the coordinate.
  largeMap = true;
  page.updateScores();
  EXPECT_FALSE(page.getShowControlPoints());
  EXPECT_FALSE(page.getShowMapCoordinates());

  // Without a score manager nothing changes.
  largeMap = false;
  game.scoreManager = false;
  game.mode = c_ctf;
  page.updateScores();
  EXPECT_EQ(data("AlliedTicket"), "0");
  EXPECT_EQ(radio.radioGameMode, 3);
}

TEST_F(TicketPageTest, TheStripFillsTheAlliesFromTheLeftAndTheAxisFromTheRight) {
  struct Case {
    int32_t places;
    std::vector<int32_t> owners;
    std::vector<int32_t> strip;
  };
  const std::vector<Case> cases = {
      {3, {2, 1, 0}, {2, 0, 1, 0, 0, 0, 0}},
      {5, {1, 2, 1, 0, 2}, {2, 2, 0, 1, 1, 0, 0}},
      {7, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}},
      // Counts that are not the current level's keep within the places, the Allies' first.
      {2, {1, 1, 2}, {2, 1, 0, 0, 0, 0, 0}},
      {12, {2, 2, 2, 2, 2, 2, 2, 2, 1}, {2, 2, 2, 2, 2, 2, 2}},
      {-1, {2, 1}, {0, 0, 0, 0, 0, 0, 0}},
  };
  game.scores[1] = {50, 0, 0, 0};
  game.scores[2] = {50, 0, 0, 0};
  for (const Case& c : cases) {
    TicketPage fresh;
    TicketPageLinks links = page.getLinks();
    fresh.setLinks(links);
    radio.numberOfControlPoints = c.places;
    game.owners = c.owners;
    fresh.updateScores();
    std::vector<int32_t> places;
    for (int32_t place = 1; place <= TicketPage::c_stripPlaces; ++place) places.push_back(fresh.getControlPoint(place));
    EXPECT_EQ(places, c.strip) << "places " << c.places;
  }
  // A level with fewer points, or none counted yet, keeps no owner of the one before.
  radio.numberOfControlPoints = 3;
  game.owners = {2, 1, 0};
  page.updateScores();
  EXPECT_EQ(data("ControlPoint/ControlPoint1"), "2");
  EXPECT_EQ(data("ControlPoint/ControlPoint3"), "1");
  radio.numberOfControlPoints = 2;
  game.owners = {0, 0};
  page.updateScores();
  EXPECT_EQ(strip(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0}));
  radio.numberOfControlPoints = 7;
  game.owners = {2, 2, 2, 1, 1, 1, 1};
  page.updateScores();
  radio.numberOfControlPoints = -1;
  page.updateScores();
  EXPECT_EQ(strip(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(data("ControlPoint/ControlPoint7"), "0");
}

// Only the local player's team is warned, with its own tickets and starting
// tickets, and a count below 0 is no tickets at all.
TEST_F(TicketPageTest, TheScoreLineWarnsTheLocalTeamOnceWithItsOwnTickets) {
  struct Case {
    int32_t localTeam;
    int32_t alliedTickets;
    std::vector<std::string> gamePlay;
  };
  // The Allies start with 100 and the Axis with 1000 tickets; the Axis have 900 left.
  const std::vector<Case> cases = {
      {2, 10, {"trigger 3"}},
      {1, 10, {}},
      {2, -5, {}},
  };
  game.mode = c_conquest;
  game.startingTickets = {{1, 1000}, {2, 100}};
  game.scores[1] = {900, 0, 0, 0};
  for (const Case& c : cases) {
    TicketPage fresh(page.getLinks());
    game.localTeam = c.localTeam;
    game.scores[2] = {c.alliedTickets, 0, 0, 0};
    fresh.setAlliedTicketBlink(true);
    fresh.setAxisTicketBlink(true);
    clearSounds();
    fresh.updateScores();
    EXPECT_EQ(gamePlay, c.gamePlay) << c.localTeam << " " << c.alliedTickets;
    EXPECT_EQ(heartbeat, (std::vector<std::string>{"stop"})) << c.localTeam << " " << c.alliedTickets;
    const bool noTicketsLeft = c.alliedTickets <= 0;
    EXPECT_EQ(fresh.getAlliedTicketBlink(), !noTicketsLeft) << c.alliedTickets;
    EXPECT_EQ(fresh.getAxisTicketBlink(), !noTicketsLeft) << c.alliedTickets;
  }
}

TEST_F(TicketPageTest, TheHeartbeatGrowsLouderAsTheTicketsRunOut) {
  const std::vector<std::pair<float, float>> cases = {
      {0.045f, 0.4f}, {0.035f, 0.6f}, {0.025f, 0.7f}, {0.015f, 0.8f}, {0.005f, 1.0f}, {0.04f, 0.4f}, {0.01f, 0.8f}};
  for (const auto& [ratio, volume] : cases) {
    clearSounds();
    warnAt(ratio);
    EXPECT_EQ(heartbeat, (std::vector<std::string>{"start", "param 0", "param 1"})) << ratio;
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(volumes[0], volume) << ratio;
    EXPECT_FLOAT_EQ(volumes[1], volume) << ratio;
  }
  // The low-ticket tip comes up in the heartbeat's band as well.
  EXPECT_TRUE(tips.isShowing());
  EXPECT_EQ(tips.getToolTipIndex(), 29);
}

TEST_F(TicketPageTest, NoTicketsLeftOrExactlyAFiftiethStopTheHeartbeatAndBothBlinks) {
  game.mode = c_conquest;
  for (float ratio : {0.05f, 0.0f}) {
    page.setAlliedTicketBlink(true);
    page.setAxisTicketBlink(true);
    ASSERT_TRUE(page.getAlliedTicketBlink() && page.getAxisTicketBlink());
    clearSounds();
    warnAt(ratio);
    EXPECT_EQ(heartbeat, (std::vector<std::string>{"stop"})) << ratio;
    EXPECT_FALSE(page.getAlliedTicketBlink());
    EXPECT_FALSE(page.getAxisTicketBlink());
    EXPECT_FALSE(tips.isShowing()) << "the step ends before the tool tip";
  }
}

TEST_F(TicketPageTest, TheOneShotWarningSoundsOnceAFifthIsLeftAndReArmsAboveIt) {
  toolTipOption = true;
  // Exactly a fifth gives the warning but no tool tip; below it the tip comes up.
  warnAt(0.2f);
  EXPECT_EQ(gamePlay, (std::vector<std::string>{"trigger 3"}));
  EXPECT_FALSE(tips.isShowing());
  warnAt(0.15f);
  EXPECT_EQ(gamePlay, (std::vector<std::string>{"trigger 3"}));
  EXPECT_EQ(heartbeat, (std::vector<std::string>{"stop", "stop"}));
  EXPECT_TRUE(page.isLowTicketWarned());
  EXPECT_TRUE(tips.isShowing());

  warnAt(0.25f);
  EXPECT_FALSE(page.isLowTicketWarned());
  clearSounds();
  warnAt(0.1f);
  EXPECT_EQ(gamePlay, (std::vector<std::string>{"trigger 3"}));

  // Before the first in-game set-up there is no sound and nothing is spent.
  warnAt(0.5f);
  host->gameSoundsReady = false;
  clearSounds();
  warnAt(0.1f);
  EXPECT_TRUE(gamePlay.empty());
  EXPECT_FALSE(page.isLowTicketWarned());
}

TEST_F(TicketPageTest, ToolTip29ComesUpOnceInARun) {
  toolTipOption = false;
  warnAt(0.1f);
  EXPECT_FALSE(tips.isShowing()) << "the option is off";

  toolTipOption = true;
  warnAt(0.1f);
  ASSERT_TRUE(tips.isShowing());
  EXPECT_EQ(tips.getToolTipIndex(), 29);
  ASSERT_NE(tips.getCurrent(), nullptr);
  EXPECT_EQ(tips.getCurrent()->textKey, "TOOLTIP_TICKETLOW");
  EXPECT_FLOAT_EQ(tips.getMaxToolTipTime(), 15.0f);
  EXPECT_EQ(tips.getCurrent()->priority, 2);
  EXPECT_FALSE(tips.isSmall());

  tips.hideCurrentToolTip();
  warnAt(0.5f);
  warnAt(0.03f);
  EXPECT_FALSE(tips.isShowing());
}

TEST_F(TicketPageTest, ObjectiveModeCountsTheTicketsThemselves) {
  game.mode = c_objective;
  const std::vector<std::pair<float, float>> cases = {{10.0f, 0.0f}, {3.0f, 0.7f}, {0.0f, 1.0f}};
  for (const auto& [tickets, volume] : cases) {
    clearSounds();
    page.warnLowTickets(tickets, 500.0f);
    ASSERT_EQ(volumes.size(), 2u) << tickets;
    EXPECT_NEAR(volumes[0], volume, 1e-6f) << tickets;
  }
  clearSounds();
  page.warnLowTickets(11.0f, 500.0f);
  EXPECT_EQ(heartbeat, (std::vector<std::string>{"stop"}));
  EXPECT_TRUE(gamePlay.empty());
  EXPECT_FALSE(tips.isShowing());
}

TEST_F(TicketPageTest, NoStartingTicketsOnlyStopTheHeartbeat) {
  page.setAlliedTicketBlink(true);
  clearSounds();
  for (float tickets : {0.0f, 30.0f}) {
    page.warnLowTickets(tickets, 0.0f);
    page.warnLowTickets(tickets, -20.0f);
  }
  EXPECT_EQ(heartbeat, (std::vector<std::string>{"stop", "stop", "stop", "stop"}));
  EXPECT_TRUE(gamePlay.empty());
  EXPECT_TRUE(page.getAlliedTicketBlink());
  EXPECT_FALSE(page.isLowTicketWarned());
  EXPECT_FALSE(tips.isShowing());
}

TEST_F(TicketPageTest, LoadingStopsTheHeartbeatAndAGameNotPlayingChangesNothing) {
  loadingText = true;
  warnAt(0.01f);
  EXPECT_EQ(heartbeat, (std::vector<std::string>{"stop"}));
  loadingText = false;
  host->currentMode = KsMenu::c_loading;
  clearSounds();
  warnAt(0.01f);
  EXPECT_EQ(heartbeat, (std::vector<std::string>{"stop"}));

  host->currentMode = KsMenu::c_inGame;
  for (int32_t status : {2, 3, 4}) {
    game.status = status;
    clearSounds();
    warnAt(0.1f);
    warnAt(0.01f);
    EXPECT_TRUE(heartbeat.empty() && gamePlay.empty()) << status;
  }
  game.status = 1;
  game.exists = false;
  warnAt(0.01f);
  EXPECT_TRUE(heartbeat.empty());
}

TEST_F(TicketPageTest, TheOwnTeamsBlinkSoundsOnceUntilItStops) {
  page.setAlliedTicketBlink(true);
  page.setAlliedTicketBlink(true);
  EXPECT_EQ(gamePlay, (std::vector<std::string>{"trigger 2"}));
  page.setAxisTicketBlink(true);
  EXPECT_TRUE(page.getAxisTicketBlink());
  EXPECT_EQ(gamePlay.size(), 1u) << "the other team's blink is silent";
  page.setAlliedTicketBlink(false);
  EXPECT_FALSE(page.isBlinkWarned());
  page.setAlliedTicketBlink(true);
  EXPECT_EQ(gamePlay.size(), 2u);

  // The loading text and the debriefing clear it; no local player, capture
  // the flag and team deathmatch leave it.
  loadingText = true;
  page.setAlliedTicketBlink(true);
  EXPECT_FALSE(page.getAlliedTicketBlink());
  loadingText = false;
  page.setAxisTicketBlink(true);
  debriefing = true;
  page.setAxisTicketBlink(true);
  EXPECT_FALSE(page.getAxisTicketBlink());
  debriefing = false;
  game.localTeam = 0;
  page.setAxisTicketBlink(true);
  EXPECT_FALSE(page.getAxisTicketBlink());
  game.localTeam = 1;
  for (int32_t mode : {c_ctf, c_tdm}) {
    game.mode = mode;
    page.setAxisTicketBlink(true);
    EXPECT_FALSE(page.getAxisTicketBlink()) << mode;
  }
}

}  // namespace
}  // namespace orka::ks
