// The radio menu: opening and closing with the radio keys, the message table
// of every category and game mode, the nearest control point, the vehicle
// variants of local messages, the flood limit, the ways a message leaves this
// machine, and the published key and control-point names.
#include <cstdint>
#include <string>
#include <vector>

#include "glyx/Data.h"
#include "menus/RadioPage.h"
#include "tests/menus/hudpages/HudPagesSupport.h"

namespace orka::ks::testing {
namespace {

struct PointDouble {
  tes2::Vec3 position;
  std::string name;
  bool fixed = false;
};

struct Sent {
  int32_t playerId;
  int32_t message;
  bool radio;
  bool operator==(const Sent&) const = default;
};

struct RadioHostDouble : IRadioPageHost {
  // The page only hands the points back; it never looks inside them.
  tes2::world::IObject* object(size_t index) { return reinterpret_cast<tes2::world::IObject*>(&points[index]); }
  PointDouble* point(tes2::world::IObject* object) { return reinterpret_cast<PointDouble*>(object); }

  bool isLoadingTextShown() override { return loadingText; }
  bool hasLocalPlayer() override { return player; }
  bool isLocalPlayerAlive() override { return alive; }
  int32_t getLocalPlayerId() override { return player ? 7 : -1; }
  bool isLocalPlayerOnFoot() override { return onFoot; }
  int32_t getControlledVehicleCategory() override { return category; }
  bool getControlledPosition(tes2::Vec3& position) override {
    position = at;
    return player;
  }
  std::vector<tes2::world::IObject*> getControlPoints() override {
    std::vector<tes2::world::IObject*> out;
    for (size_t i = 0; i < points.size(); ++i) out.push_back(object(i));
    return out;
  }
  bool isUnableToChangeTeam(tes2::world::IObject* controlPoint) override { return point(controlPoint)->fixed; }
  std::string getControlPointName(tes2::world::IObject* controlPoint) override { return point(controlPoint)->name; }
  bool getPosition(tes2::world::IObject* object, tes2::Vec3& position) override {
    position = point(object)->position;
    return true;
  }
  GameRole getGameRole() override { return role; }
  void sendFromClient(int32_t message, bool radio) override { clientSent.push_back({-1, message, radio}); }
  void sendFromServer(int32_t playerId, int32_t message, bool radio) override {
    serverSent.push_back({playerId, message, radio});
  }
  std::u16string lookupWide(const std::string& key) override {
    const std::string shown = key.rfind("CP_", 0) == 0 ? "Point " + key.substr(3) : key;
    return std::u16string(shown.begin(), shown.end());
  }
  // "K" and the row's last digit.
  std::u16string getInputKeyName(int32_t input) override {
    return u"K" + std::u16string(1, char16_t(u'0' + input % 10)) + suffix;
  }

  bool loadingText = false;
  bool player = true;
  bool alive = true;
  bool onFoot = true;
  int32_t category = -1;
  tes2::Vec3 at{};
  GameRole role = Client;
  std::vector<PointDouble> points;
  std::u16string suffix;
  std::vector<Sent> clientSent;
  std::vector<Sent> serverSent;
};

// Records what would be shown on this machine.
class RecordingRadioPage : public RadioPage {
 public:
  using RadioPage::RadioPage;
  void showRadioMessage(int32_t playerId, int32_t message) override { shown.push_back({playerId, message, true}); }
  void showLocalMessage(int32_t playerId, int32_t message) override { shown.push_back({playerId, message, false}); }
  std::vector<Sent> shown;
};

// n capturable points along x at 100, 200, ...
void addPoints(RadioHostDouble& host, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    host.points.push_back({{100.0f * float(i + 1), 0.0f, 0.0f}, "CP_" + std::to_string(i + 1), false});
}

class RadioPageTest : public HudPagesTest {
 protected:
  void SetUp() override {
    HudPagesTest::SetUp();
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
    ASSERT_TRUE(page.registerFunctions());
  }
  bool callFunction(const std::string& path) {
    auto* function = dynamic_cast<glyx::Function*>(system.find(path.c_str()));
    return function && function->call(system);
  }
  void keys(std::initializer_list<int32_t> pressed) {
    for (int32_t key : pressed) page.handleRadioKey(key);
  }

  RadioHostDouble host;
  RecordingRadioPage page{&host};
};

TEST_F(RadioPageTest, RegistersItsStateKeysAndPointNames) {
  EXPECT_TRUE(shownErrors().empty());
  EXPECT_EQ(value("Radio/ShowRadioIcons"), 1);
  EXPECT_EQ(value("Radio/RadioCategory"), 0);
  EXPECT_EQ(value("Radio/NumberOfControlPoints"), -1);
  EXPECT_EQ(value("Radio/CurrentTimeOut"), 0);
  EXPECT_EQ(value("Radio/RadioGameMode"), 1);
  EXPECT_EQ(value("Radio/TextType"), 1);
  EXPECT_EQ(value("Radio/RadioMessage"), 0);
  EXPECT_EQ(value("Radio/RadioIconType"), 0);
  EXPECT_EQ(text("Radio/Key/RadioKey8"), "");
  EXPECT_EQ(text("Radio/Key/RadioKey9"), "<none>");
  EXPECT_EQ(text("Radio/ControlPoint/ControlPointCoordinate7"), "");
  EXPECT_EQ(text("Radio/ControlPoint/ControlPointCoordinate8"), "<none>");
  for (const char* name : {"Radio/SendRadioMessage", "Radio/SendLocalMessage", "Radio/TimeOutCommandInterface"})
    EXPECT_NE(dynamic_cast<glyx::Function*>(system.find(name)), nullptr) << name;
  // The GUI reads the page's own values.
  keys({2, 3});
  EXPECT_EQ(value("Radio/RadioMessage"), 10);
  page.setRadioIconType(2);
  EXPECT_EQ(value("Radio/RadioIconType"), 2);
}

TEST_F(RadioPageTest, AnObjectThatCannotBeMadeIsReportedAndTheNextFollows) {
  RadioHostDouble other;
  RadioPage second(&other);
  glyx::testing::RecordingSystem own;
  ASSERT_TRUE(own.init());
  menus::setAllocationFailure([](const std::string& name) { return name == "RadioKey3"; });
  second.setSystem(&own);
  EXPECT_TRUE(second.registerData());
  EXPECT_EQ(shownErrors(),
            (std::vector<std::string>{"Error RegisterData: Failed to register: RadioKey3 in Radio/Key"}));
  EXPECT_NE(own.find("Radio/Key/RadioKey4"), nullptr);
  EXPECT_NE(own.find("Radio/TextType"), nullptr);
  // The key without its data still keeps its text.
  second.refreshKeyTexts();
  EXPECT_EQ(second.getKeyText(2), u"K1");
}

TEST_F(RadioPageTest, KeyEightOpensAndClosesTheListAndCategoriesGoBackWhereTheyCameFrom) {
  page.handleRadioKey(8);
  EXPECT_EQ(value("Radio/RadioCategory"), 8);
  page.handleRadioKey(8);
  EXPECT_EQ(value("Radio/RadioCategory"), 0);

  // From the list: a choice goes back to the list.
  keys({8, 3});
  EXPECT_EQ(value("Radio/RadioCategory"), 3);
  EXPECT_FALSE(page.isOpenedDirectly());
  // The menu file runs the time-out through the GUI's value.
  ASSERT_NE(data("Radio/CurrentTimeOut"), nullptr);
  data("Radio/CurrentTimeOut")->setFloat(system, 2.5f);
  EXPECT_EQ(page.getCurrentTimeOut(), 2.5f);
  page.handleRadioKey(1);
  EXPECT_EQ(value("Radio/RadioCategory"), 8);
  EXPECT_EQ(value("Radio/CurrentTimeOut"), 0);
  EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, 15, true}}));
  // Key 8 in a category chooses nothing but still goes back.
  keys({2, 8});
  EXPECT_EQ(value("Radio/RadioCategory"), 8);
  EXPECT_EQ(host.clientSent.size(), 1u);

  // Opened with its own key: a choice closes the menu.
  keys({8, 6});
  EXPECT_EQ(value("Radio/RadioCategory"), 6);
  EXPECT_TRUE(page.isOpenedDirectly());
  page.handleRadioKey(2);
  EXPECT_EQ(value("Radio/RadioCategory"), 0);
  EXPECT_EQ(host.clientSent.back(), (Sent{-1, 37, false}));
}

TEST_F(RadioPageTest, TimeOutAndTheSpawnScreenCloseLikeAChoice) {
  keys({8, 2});
  EXPECT_TRUE(callFunction("Radio/TimeOutCommandInterface"));
  EXPECT_EQ(value("Radio/RadioCategory"), 8);
  keys({8, 5});
  EXPECT_TRUE(callFunction("Radio/TimeOutCommandInterface"));
  EXPECT_EQ(value("Radio/RadioCategory"), 0);

  page.handleRadioKey(4);
  page.hide();
  page.setSpawnScreenActive(true);
  EXPECT_EQ(value("Radio/RadioCategory"), 0);
  page.show();
  page.setSpawnScreenActive(false);
  EXPECT_EQ(value("Radio/ShowRadioIcons"), 0);
  keys({8, 4});
  page.show();
  page.setSpawnScreenActive(true);
  EXPECT_EQ(value("Radio/RadioCategory"), 8);
  EXPECT_EQ(value("Radio/ShowRadioIcons"), 1);
  page.hide();
  page.setSpawnScreenActive(false);
  EXPECT_EQ(value("Radio/ShowRadioIcons"), 1);
  EXPECT_TRUE(host.clientSent.empty());
}

TEST_F(RadioPageTest, KeysDoNothingWhileTheLoadingTextShows) {
  host.loadingText = true;
  keys({8, 1});
  EXPECT_EQ(value("Radio/RadioCategory"), 0);
}

struct TableCase {
  int32_t mode;
  int32_t points;  // -1: the list was never filled
  int32_t category;
  int32_t key;
  int32_t message;  // 0: nothing sent
  bool radio;
};

TEST(RadioPageTable, EachCategoryKeyAndModeChoosesItsMessage) {
  const TableCase cases[] = {
      {1, 3, 1, 1, 1, true},    {1, 3, 1, 2, 2, true},    {1, 3, 1, 3, 0, true},    {1, 3, 1, 7, 0, true},
      {1, 3, 2, 1, 8, true},    {1, 3, 2, 7, 14, true},   {1, 3, 3, 1, 15, true},   {1, 3, 3, 7, 21, true},
      // Three capturable points: 1 to 3 name them, 5 would name a fourth.
      {1, 3, 4, 1, 22, true},   {1, 3, 4, 2, 23, true},   {1, 3, 4, 3, 24, true},   {1, 3, 4, 5, 0, true},
      {1, 3, 4, 7, 0, true},    {3, 6, 4, 5, 25, true},   {3, 6, 4, 7, 27, true},   {1, 5, 4, 7, 0, true},
      // Flags.
      {2, 3, 4, 1, 0, true},    {2, 3, 4, 3, 0, true},    {2, 3, 4, 4, 55, true},   {2, 3, 4, 5, 56, true},
      {2, 3, 4, 6, 57, true},   {2, 3, 4, 7, 58, true},   {0, 3, 4, 1, 0, true},    {4, 3, 4, 4, 0, true},
      // Before the list is filled only the nearest is offered, and it stays unresolved.
      {1, -1, 4, 1, 0, true},   {1, -1, 4, 4, 50, true},
      {1, 3, 5, 1, 0, false},   {1, 3, 5, 2, 0, false},   {1, 3, 5, 7, 0, false},   {1, 3, 5, 3, 29, false},
      {1, 3, 5, 6, 32, false},  {1, 3, 6, 1, 36, false},  {1, 3, 6, 7, 42, false},  {1, 3, 7, 1, 43, false},
      {1, 3, 7, 7, 49, false},
  };
  for (const TableCase& c : cases) {
    RadioHostDouble host;
    addPoints(host, c.points < 0 ? 0 : c.points);
    RadioPage page(&host);
    if (c.points >= 0) page.fillControlPoints();
    page.setRadioGameMode(c.mode);
    page.handleRadioKey(c.category);
    page.handleRadioKey(c.key);
    const std::string where = "mode " + std::to_string(c.mode) + " points " + std::to_string(c.points) +
                              " category " + std::to_string(c.category) + " key " + std::to_string(c.key);
    if (c.message == 0) {
      EXPECT_TRUE(host.clientSent.empty()) << where;
    } else {
      EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, c.message, c.radio}})) << where;
    }
    EXPECT_EQ(page.getRadioCategory(), 0) << where;
  }
}

TEST_F(RadioPageTest, AHugeCountWrittenByTheMenuFileStillChoosesSafely) {
  ASSERT_NE(data("Radio/NumberOfControlPoints"), nullptr);
  data("Radio/NumberOfControlPoints")->setFloat(system, 1e10f);
  EXPECT_EQ(page.getNumberOfControlPoints(), INT32_MAX);
  keys({4, 7});
  EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, 27, true}}));
}

TEST_F(RadioPageTest, TheNearestCapturablePointIsNamed) {
  addPoints(host, 3);
  page.fillControlPoints();
  host.at = {310.0f, 0.0f, 0.0f};
  keys({4, 4});
  host.at = {190.0f, 0.0f, 30.0f};
  keys({4, 4});
  // Straight 3D distance: height counts.
  host.at = {0.0f, 0.0f, 0.0f};
  host.points[1].position = {10.0f, 200.0f, 0.0f};
  keys({4, 4});
  EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, 24, true}, {-1, 23, true}, {-1, 22, true}}));
  EXPECT_EQ(page.shown, (std::vector<Sent>{{7, 24, true}, {7, 23, true}, {7, 22, true}}));
}

TEST_F(RadioPageTest, TheNearestNeedsALivingPlayerAndTheFirstOfEqualPointsWins) {
  addPoints(host, 2);
  host.points[1].position = host.points[0].position;
  page.fillControlPoints();
  keys({4, 4});
  host.alive = false;
  keys({4, 4});
  EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, 22, true}, {-1, 50, true}}));
}

TEST_F(RadioPageTest, ANearestPointBeyondTheSeventhStaysUnresolved) {
  // Ids past 28 are local voice messages, so the eighth point has no id of its own.
  addPoints(host, 9);
  page.fillControlPoints();
  EXPECT_EQ(page.getNumberOfControlPoints(), 9);
  host.at = host.points[7].position;
  keys({4, 4});
  host.at = host.points[6].position;
  keys({4, 4});
  EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, 50, true}, {-1, 28, true}}));
}

TEST_F(RadioPageTest, APointListFromAnEarlierLevelIsNeverMeasuredAndIsClearedForTheNext) {
  addPoints(host, 3);
  page.fillControlPoints();
  // The next level has other points; the first level's are kept aside, untouched.
  const std::vector<PointDouble> earlier = std::move(host.points);
  host.points.clear();
  addPoints(host, 2);
  host.points[1].name = "CP_B";
  host.at = host.points[1].position;
  keys({4, 4});
  EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, 50, true}}));

  page.clearControlPoints();
  EXPECT_EQ(value("Radio/NumberOfControlPoints"), -1);
  EXPECT_EQ(text("Radio/ControlPoint/ControlPointCoordinate3"), "");
  page.fillControlPoints();
  EXPECT_EQ(value("Radio/NumberOfControlPoints"), 2);
  EXPECT_EQ(text("Radio/ControlPoint/ControlPointCoordinate2"), "Point B");
  keys({4, 4});
  EXPECT_EQ(host.clientSent.back(), (Sent{-1, 23, true}));
  EXPECT_EQ(earlier.size(), 3u);
}

TEST(RadioPageVehicles, LocalMessagesTakeTheirVehicleVariants) {
  struct Case {
    bool onFoot;
    int32_t vehicle;  // the controlled object's vehicle category
    int32_t key;
    int32_t menu;  // the radio category, 6 or 7
    int32_t message;
  };
  const Case cases[] = {
      {false, IRadioPageHost::c_land, 5, 6, 54},  // medic in a tank: need repairs
      {false, IRadioPageHost::c_air, 6, 6, 52},   // take cover in a plane: check your six
      {false, IRadioPageHost::c_sea, 7, 6, 53},   // bail out in a boat: abandon ship
      {false, IRadioPageHost::c_land, 6, 6, 41},  {false, IRadioPageHost::c_air, 7, 6, 42},
      {false, -1, 6, 6, 41},                      {false, -1, 5, 7, 51},  // stick together in any vehicle: get in
      {true, -1, 5, 6, 40},                       {true, -1, 5, 7, 47},
  };
  for (const Case& c : cases) {
    RadioHostDouble host;
    host.onFoot = c.onFoot;
    host.category = c.vehicle;
    RadioPage page(&host);
    page.handleRadioKey(c.menu);
    page.handleRadioKey(c.key);
    EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, c.message, false}}))
        << c.onFoot << " " << c.vehicle << " " << c.menu << "/" << c.key;
  }
  // A dead player's message goes out as chosen.
  RadioHostDouble host;
  host.onFoot = false;
  host.alive = false;
  RadioPage page(&host);
  page.handleRadioKey(6);
  page.handleRadioKey(5);
  EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, 40, false}}));
}

TEST_F(RadioPageTest, SevenMessagesPassTheEighthWithinFourSecondsIsRefused) {
  for (int i = 0; i < 7; ++i) {
    page.sendRadioMessageId(59);
    page.advanceClock(0.5f);
  }
  page.sendRadioMessageId(59);
  EXPECT_EQ(host.clientSent.size(), 7u);
  // A refused attempt restarts the wait.
  page.advanceClock(3.9f);
  page.sendRadioMessageId(59);
  EXPECT_EQ(host.clientSent.size(), 7u);
  page.advanceClock(3.9f);
  page.advanceClock(0.2f);  // more than 4 s quiet: one down
  EXPECT_EQ(page.getSentCount(), 6);
  EXPECT_TRUE(callFunction("Radio/SendRadioMessage"));
  EXPECT_EQ(host.clientSent.size(), 8u);
  EXPECT_EQ(host.clientSent.back(), (Sent{-1, 59, true}));
  // Quiet long enough, the count falls one a frame down to nothing.
  for (int i = 0; i < 7; ++i) page.advanceClock(4.5f);
  EXPECT_EQ(page.getSentCount(), 0);
}

TEST_F(RadioPageTest, AMessageLeavesBySideAndShowsHereWithALocalPlayer) {
  // Client: sent even without a local player, shown only with one.
  page.sendRadioMessageId(1);
  host.player = false;
  page.sendRadioMessageId(2);
  EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, 1, true}, {-1, 2, true}}));
  EXPECT_EQ(page.shown, (std::vector<Sent>{{7, 1, true}}));

  // Server: distributed from the local player and shown; nothing without him.
  host.role = IRadioPageHost::Server;
  page.sendRadioMessageId(8);
  host.player = true;
  page.sendRadioMessageId(9);
  EXPECT_TRUE(callFunction("Radio/SendLocalMessage"));
  EXPECT_EQ(host.serverSent, (std::vector<Sent>{{7, 9, true}, {7, 9, false}}));
  EXPECT_EQ(page.shown, (std::vector<Sent>{{7, 1, true}, {7, 9, true}, {7, 9, false}}));

  // No game: nothing leaves, nothing shows.
  host.role = IRadioPageHost::NoGame;
  page.sendRadioMessageId(10);
  EXPECT_EQ(host.clientSent.size(), 2u);
  EXPECT_EQ(host.serverSent.size(), 2u);
  EXPECT_EQ(page.shown.size(), 3u);
}

TEST_F(RadioPageTest, FixedPointsAreNotListedAndTheOthersCloseUp) {
  addPoints(host, 4);
  host.points[1].fixed = true;
  page.fillControlPoints();
  EXPECT_EQ(value("Radio/NumberOfControlPoints"), 3);
  EXPECT_EQ(text("Radio/ControlPoint/ControlPointCoordinate1"), "Point 1");
  EXPECT_EQ(text("Radio/ControlPoint/ControlPointCoordinate2"), "Point 3");
  EXPECT_EQ(text("Radio/ControlPoint/ControlPointCoordinate3"), "Point 4");
  EXPECT_EQ(text("Radio/ControlPoint/ControlPointCoordinate4"), "");
  ASSERT_EQ(page.getControlPointList().size(), 3u);
  EXPECT_EQ(page.getControlPointList()[1], host.object(2));
  // Once a level: a second call changes nothing.
  host.points[1].fixed = false;
  page.fillControlPoints();
  EXPECT_EQ(page.getNumberOfControlPoints(), 3);
  // Key 2 names the second listed point.
  keys({4, 2});
  EXPECT_EQ(host.clientSent, (std::vector<Sent>{{-1, 23, true}}));
}

TEST_F(RadioPageTest, TenNamesAreKeptAndSevenPublished) {
  addPoints(host, 12);
  page.fillControlPoints();
  EXPECT_EQ(page.getNumberOfControlPoints(), 12);
  EXPECT_EQ(page.getControlPointList().size(), 12u);
  EXPECT_EQ(text("Radio/ControlPoint/ControlPointCoordinate7"), "Point 7");
  EXPECT_EQ(page.getControlPointText(9), u"Point 10");
  EXPECT_EQ(page.getControlPointText(10), u"");
}

TEST_F(RadioPageTest, KeyTextsComeFromTheRadioRowsWhenDirty) {
  page.refreshKeyTexts();
  EXPECT_EQ(text("Radio/Key/RadioKey1"), "K9");  // row 69
  EXPECT_EQ(text("Radio/Key/RadioKey8"), "K6");  // row 76
  EXPECT_FALSE(page.areKeysDirty());
  host.suffix = u"!";
  page.refreshKeyTexts();
  EXPECT_EQ(text("Radio/Key/RadioKey1"), "K9");
  page.setKeysDirty();
  page.refreshKeyTexts();
  EXPECT_EQ(text("Radio/Key/RadioKey1"), "K9!");
  EXPECT_EQ(page.getKeyText(7), u"K6!");
}

TEST(RadioPageWithoutHost, NothingLeavesAndNothingBreaks) {
  RadioPage page;
  page.handleRadioKey(1);
  page.handleRadioKey(1);
  page.fillControlPoints();
  page.refreshKeyTexts();
  EXPECT_EQ(page.getNumberOfControlPoints(), -1);
  EXPECT_EQ(page.getSentCount(), 1);
  EXPECT_EQ(page.getRadioCategory(), 0);
}

}  // namespace
}  // namespace orka::ks::testing
