// The sample mod's in-game menu over the program's own in-game pages: every
// datum a page registers is named by the menu text, every name the text takes
// from the program resolves when the compiled menu loads, and the map path
// leads to the HUD node once the two are made partners.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "glyx/Data.h"
#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "glyx/menubuild/MenuBuild.h"
#include "menus/AmmoPage.h"
#include "menus/ChangeTeamPage.h"
#include "menus/CrossHairPage.h"
#include "menus/DebriefingPage.h"
#include "menus/InfoMenuPage.h"
#include "menus/KsEditData.h"
#include "menus/KsListBoxData.h"
#include "menus/KsLocaleData.h"
#include "menus/MessagePage.h"
#include "menus/OverheatPage.h"
#include "menus/PageManagers.h"
#include "menus/PrimaryAmmoPage.h"
#include "menus/RadioPage.h"
#include "menus/ScoreboardPage.h"
#include "menus/SoldierAmmoPage.h"
#include "menus/SoldierPage.h"
#include "menus/TicketPage.h"
#include "menus/ToolTipPage.h"
#include "menus/VehiclePage.h"
#include "menus/WeaponPage.h"
#include "tests/common/TempDir.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace fs = std::filesystem;

const std::string c_text = ORKA_SOURCE_DIR + "/mods/Kestal/MenuText/InGame.menu";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pages the program makes, with no game behind them.
class AllPages : public menus::IInGamePageFactory {
 public:
  std::unique_ptr<menus::IHudPage> createPrimaryAmmoPage() override {
    auto page = std::make_unique<PrimaryAmmoPage>();
    primary = page.get();
    return page;
  }
  std::unique_ptr<menus::IAmmoPage> createSoldierAmmoPage() override {
    return std::make_unique<SoldierAmmoPage>(primary);
  }
  std::unique_ptr<menus::IAmmoPage> createAmmoPage() override { return std::make_unique<AmmoPage>(primary); }
  std::unique_ptr<menus::ICrossHairPage> createCrossHairPage() override { return std::make_unique<CrossHairPage>(); }
  std::unique_ptr<menus::IHudPage> createOverheatPage() override { return std::make_unique<OverheatPage>(); }
  std::unique_ptr<menus::IHudPage> createWeaponPage() override { return std::make_unique<WeaponPage>(nullptr); }
  std::unique_ptr<menus::ISoldierPage> createSoldierPage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair,
                                                         menus::IHudPage* overheat) override {
    return std::make_unique<SoldierPage>(dynamic_cast<SoldierAmmoPage*>(ammo), dynamic_cast<CrossHairPage*>(crossHair),
                                         dynamic_cast<OverheatPage*>(overheat), nullptr);
  }
  std::unique_ptr<menus::IVehiclePage> createVehiclePage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair,
                                                         menus::IHudPage* overheat) override {
    return std::make_unique<VehiclePage>(ammo, crossHair, overheat, VehiclePageLinks{});
  }
  std::unique_ptr<menus::IRadioPage> createRadioPage() override { return std::make_unique<RadioPage>(); }
  std::unique_ptr<menus::IHudPage> createToolTipPage() override { return std::make_unique<ToolTipPage>(); }
  std::unique_ptr<menus::IChangeTeamPage> createChangeTeamPage() override {
    return std::make_unique<ChangeTeamPage>();
  }
  std::unique_ptr<menus::IInfoMenuPage> createInfoMenuPage() override { return std::make_unique<InfoMenuPage>(); }
  std::unique_ptr<menus::IDebriefingPage> createDebriefingPage() override {
    return std::make_unique<DebriefingPage>();
  }
  std::unique_ptr<menus::IScoreboardPage> createScoreboardPage() override {
    return std::make_unique<ScoreboardPage>();
  }
  std::unique_ptr<menus::ITicketPage> createTicketPage() override { return std::make_unique<TicketPage>(); }
  std::unique_ptr<menus::IMessagePage> createMessagePage() override { return std::make_unique<MessagePage>(); }

  PrimaryAmmoPage* primary = nullptr;
};

// Registry paths of the data below a directory, walked depth first.
void collectData(glyx::System& system, const std::string& directory, std::set<std::string>& paths) {
  system.forEachEntry(directory.c_str(), [&](const char* name, glyx::Object* object) {
    const std::string path = directory.empty() ? name : directory + "/" + name;
    if (!object)
      collectData(system, path, paths);
    else if (glyx::isDerivedFrom(object->getClassInfo(), &glyx::Data::staticClassInfo()))
      paths.insert(path);
  });
}

class InGameMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(system.init());
    std::set<std::string> before;
    collectData(system, "", before);
    // A page the factory forgets would leave its names out unnoticed.
    const std::pair<const char*, const void*> made[] = {
        {"soldier", pages.getSoldierPage()},         {"vehicle", pages.getVehiclePage()},
        {"primary ammo", pages.getPrimaryAmmoPage()}, {"soldier ammo", pages.getSoldierAmmoPage()},
        {"ammo", pages.getAmmoPage()},               {"cross hair", pages.getCrossHairPage()},
        {"overheat", pages.getOverheatPage()},       {"weapon", pages.getWeaponPage()},
        {"tool tip", pages.getToolTipPage()},        {"radio", pages.getRadioPage()},
        {"change team", pages.getChangeTeamPage()},  {"info menu", pages.getInfoMenuPage()},
        {"debriefing", pages.getDebriefingPage()},   {"scoreboard", pages.getScoreboardPage()},
        {"ticket", pages.getTicketPage()},           {"message", pages.getMessagePage()}};
    for (const auto& [name, page] : made) ASSERT_NE(page, nullptr) << "the factory makes no " << name << " page";
    pages.setSystem(&system);
    ASSERT_TRUE(pages.registerData()) << system.logText();
    ASSERT_TRUE(pages.registerFunctions()) << system.logText();
    collectData(system, "", registered);
    for (const std::string& path : before) registered.erase(path);
  }
  AllPages factory;
  menus::InGameManager pages{&factory};
  glyx::testing::RecordingSystem system;
  std::set<std::string> registered;
  // The menu host's own values the text names.
  bool valid = false;
  float hitIndicationTime = 0;
  int timer = 0;
  bool paused = false;
};

// The registry paths the text takes from the program.
std::set<std::string> externPaths() {
  const std::string text = readFile(c_text);
  std::set<std::string> named;
  const std::regex externPath(R"re(extern [A-Za-z]+ "([^"]+)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), externPath), end; it != end; ++it) named.insert((*it)[1]);
  return named;
}

// What a player reads on the HUD, the spawn screen and the scoreboard: each
// is named by the text (the pages that read it are the program's).
TEST_F(InGameMenu, TheTextNamesWhatAPlayerReadsOnEachPage) {
  const std::set<std::string> named = externPaths();
  const char* const read[] = {
      "CrossHair/CrossHairIcon",        "CrossHair/ShowCrossHair",       "CrossHair/HitIndicationTime",
      "Soldier/SoldierHitPoints",       "Soldier/SoldierMaxHitPoints",   "Ammo/PrimaryAmmo",
      "Ammo/PrimaryMag",                "AxisTicket",                    "AlliedTicket",
      "Vehicle/ShowVehicleIcon",        "Vehicle/VehicleHitPoints",      "Vehicle/VehiclePlayers/VehiclePlayersText1",
      "Kit/ShowKit",                    "ChangeTeam/NewTeam",            "Kit/Strings/KitName2",
      "Kit/Icons/KitIcon2",             "Kit/SelectedKit",               "SpawnText",
      "Timer",                          "Scoreboard/ScoreBoard",         "Scoreboard/AlliedScoreboardList",
      "Scoreboard/AxisScoreboardList",  "Chat/ChatMessages",             "CrossHair/ScopeIcon"};
  std::string missing;
  for (const char* path : read)
    if (!named.count(path)) missing += std::string(path) + "\n";
  EXPECT_EQ(missing, "");
}

// A text drawn straight from a datum shows its own characters: a flag would
// read "TRUE" or "FALSE" and a float "0.000000", so every datum a text node
// shows is a whole number or a text.
TEST_F(InGameMenu, NoTextShowsAFlagOrAFraction) {
  const std::string text = readFile(c_text);
  const std::regex shown(R"re(TextNode \{\s*"String" extern Data "([^"]+)")re");
  int texts = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), shown), end; it != end; ++it, ++texts) {
    const std::string path = (*it)[1];
    glyx::Object* object = system.find(path.c_str());
    if (!object) continue;  // the host's own texts
    const std::string cls = object->getClassInfo()->getFullName();
    EXPECT_EQ(cls.find("Bool"), std::string::npos) << path << " is a " << cls;
    EXPECT_EQ(cls.find("Float"), std::string::npos) << path << " is a " << cls;
  }
  EXPECT_GT(texts, 0);
}

// Every text the screens look up in the lexicon, and the kit names the
// sample level gives the spawn screen, is a key of the sample lexicon: an
// unknown key would show as itself.
TEST(InGameMenuTexts, EveryKeyTheScreensAndTheKitsNameIsInTheLexicon) {
  std::set<std::string> keys;
  std::istringstream lexicon(readFile(ORKA_SOURCE_DIR + "/mods/Kestal/LexiconAll.txt"));
  for (std::string line; std::getline(lexicon, line);)
    if (!line.empty() && line[0] != '#') keys.insert(line.substr(0, line.find('\t')));
  const std::pair<std::string, std::regex> sources[] = {
      {c_text, std::regex(R"re("String Id" StringData \{ "String <do not edit>" "([^"]+)")re")},
      {ORKA_SOURCE_DIR + "/mods/Kestal/Levels/Harbour/objects/Players.con",
       std::regex(R"(ObjectTemplate\.setKitName \d+ (\S+))")}};
  for (const auto& [file, key] : sources) {
    const std::string text = readFile(file);
    int named = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it, ++named)
      EXPECT_TRUE(keys.count((*it)[1])) << (*it)[1] << " named by " << file;
    EXPECT_GT(named, 0) << file;
  }
}

TEST_F(InGameMenu, TheCompiledMenuTakesEveryProgramNameFromThePagesOrTheHost) {
  // What the menu host itself registers before it loads the in-game file.
  ASSERT_NE(system.registerObject(new glyx::KsListBoxData("ChatMessages"), "Chat"), nullptr);
  ASSERT_NE(system.registerObject(new glyx::StringData("", "ChatBox"), "Chat"), nullptr);
  ASSERT_NE(system.registerObject(new glyx::KsEditData("SayAllData"), "Chat"), nullptr);
  ASSERT_NE(system.registerObject(new glyx::KsEditData("SayTeamData"), "Chat"), nullptr);
  auto* locale = new glyx::KsLocaleData();
  locale->setName("Locale");
  ASSERT_NE(system.registerObject(locale, "Locale"), nullptr);
  ASSERT_NE(system.registerObject(new glyx::BoolData(&valid, "Valid"), "Locale"), nullptr);
  ASSERT_NE(system.registerObject(new glyx::FloatRefData(&hitIndicationTime, "HitIndicationTime"), "CrossHair"),
            nullptr);
  ASSERT_NE(system.registerObject(new glyx::IntData(&timer, "Timer"), ""), nullptr);
  ASSERT_NE(system.registerObject(new glyx::WstringData(u"", "TimerText"), ""), nullptr);
  ASSERT_NE(system.registerObject(new glyx::BoolData(&paused, "ShowPauseMessage"), "Pause"), nullptr);
  ASSERT_NE(system.registerObject(new glyx::WstringData(u"", "PauseStatusMessage"), "Pause"), nullptr);
  for (const char* text : {"AxisTicket", "AlliedTicket", "AxisTicketFlag", "AlliedTicketFlag"})
    ASSERT_NE(system.registerObject(new glyx::StringData("", text), ""), nullptr);
  // A name nobody registered would load as a fresh object of its own: each
  // must be there before the load and still the same object after it.
  std::map<std::string, glyx::Object*> before;
  std::string unknown;
  for (const std::string& path : externPaths()) {
    before[path] = system.find(path.c_str());
    if (!before[path]) unknown += path + "\n";
  }
  EXPECT_EQ(unknown, "");

  orka::test::TempDir out("in-game-menu");
  std::string error;
  ASSERT_TRUE(glyx::menubuild::compileTexts({c_text}, out.str(), error)) << error;
  for (const auto& entry : fs::recursive_directory_iterator(out.path()))
    if (entry.is_regular_file())
      system.putFile(fs::relative(entry.path(), out.path()).generic_string(), readFile(entry.path()));
  ASSERT_TRUE(system.load("InGame")) << system.logText();
  EXPECT_EQ(system.logText().find("Error"), std::string::npos) << system.logText();
  for (const auto& [path, object] : before) EXPECT_EQ(system.find(path.c_str()), object) << path;
  // The map path is the HUD node's partner: an empty link it fills.
  auto* mapPath = dynamic_cast<glyx::Node*>(system.find("MapPath"));
  ASSERT_NE(mapPath, nullptr);
  EXPECT_EQ(mapPath->getNext(), nullptr);
  auto* map = dynamic_cast<glyx::Node*>(system.find("Map"));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getNext(), mapPath);
}

}  // namespace
}  // namespace orka::ks
