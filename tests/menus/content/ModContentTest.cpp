// The sample mod's generated content: the front-end, in-game and loading
// menus as their texts compile (dumps that give the texts back, and the keys
// that lead from the main page to hosting a game), the one font file that the
// GUI and the display both read, the list boxes' word fonts and the lexicon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/menu/FontHandle.h"
#include "engine/menu/Picture.h"
#include "engine/menu/fx/DisplayFont.h"
#include "glyx/EventRecord.h"
#include "glyx/Paint.h"
#include "glyx/PathNode.h"
#include "glyx/System.h"
#include "glyx/VariableActions.h"
#include "glyx/menubuild/MenuBuild.h"
#include "glyx/StringData.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/HostPage.h"
#include "menus/KsEditData.h"
#include "menus/KsEditNode.h"
#include "menus/KsLocaleData.h"
#include "tests/common/TempDir.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus::testing {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string c_texts = ORKA_SOURCE_DIR + "/mods/Kestal/MenuText/";

// ---- menus ----

// The dump without the top-level nodes that another text names: the server
// browser's screens come with the front end that leads to them, the
// campaign's debriefing buttons with the loading screen.
std::string withoutNodesOf(const std::string& dump, const std::string& otherText) {
  std::set<std::string> names;
  const std::regex name("name \"([^\"]+)\"");
  for (auto at = std::sregex_iterator(otherText.begin(), otherText.end(), name); at != std::sregex_iterator(); ++at)
    names.insert((*at)[1].str());
  std::string kept;
  size_t start = 0;
  while (start < dump.size()) {
    size_t end = dump.find("\n\n", start);
    end = end == std::string::npos ? dump.size() : end + 2;
    const std::string block = dump.substr(start, end - start);
    std::smatch match;
    if (!(std::regex_search(block, match, name) && names.count(match[1].str()))) kept += block;
    start = end;
  }
  while (kept.size() > 1 && kept.compare(kept.size() - 2, 2, "\n\n") == 0) kept.pop_back();
  return kept;
}

TEST(ModMenus, EachTextIsWhatMenubuildDumpsOfItsCompiledMenu) {
  orka::test::TempDir out("mod-menus");
  std::string error;
  ASSERT_TRUE(glyx::menubuild::compileTexts(
      {c_texts + "Fraymark.menu", c_texts + "InGame.menu", c_texts + "LoadMenu.menu", c_texts + "Join.menu",
       c_texts + "Campaign.menu"}, out.str(), error))
      << error;
  for (const char* root : {"Fraymark", "InGame", "LoadMenu"}) {
    std::string dump;
    ASSERT_TRUE(glyx::menubuild::dumpMenuFile(out.str(), root, dump, error)) << error;
    // The in-game screens are written by hand, as the campaign's are, not in the dump's layout.
    if (std::string(root) == "InGame") continue;
    EXPECT_EQ(withoutNodesOf(dump, readFile(c_texts + "Join.menu") + readFile(c_texts + "Campaign.menu")), readFile(c_texts + root + ".menu")) << root;
  }
}

class CountingFunction : public glyx::Function {
 public:
  bool call(glyx::System&) override {
    ++calls;
    return true;
  }
  int calls = 0;
};

// The compiled front end loaded as the menu host loads it, over functions
// that count their calls where the pages register theirs.
class FrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    orka::test::TempDir out("front-end");
    std::string error;
    ASSERT_TRUE(glyx::menubuild::compileTexts(
        {c_texts + "Fraymark.menu", c_texts + "InGame.menu", c_texts + "LoadMenu.menu", c_texts + "Join.menu",
       c_texts + "Campaign.menu"}, out.str(), error))
        << error;
    for (const auto& entry : fs::recursive_directory_iterator(out.path()))
      if (entry.is_regular_file())
        system.putFile(fs::relative(entry.path(), out.path()).generic_string(), readFile(entry.path()));
    ASSERT_TRUE(system.init());
    // The host page's data and the menu's edit data, registered as the menu
    // host registers them before it loads the front end.
    hostPage.setSystem(&system);
    ASSERT_TRUE(hostPage.registerData());
    // The controls page's, which its group pages set.
    controlsPage.setSystem(&system);
    ASSERT_TRUE(controlsPage.registerData());
    // The general options page's player name, which the welcome line shows.
    playerName = new glyx::StringData("", "PlayerName");
    ASSERT_NE(system.registerObject(playerName, "Options/General"), nullptr);
    serverNameEditData = new glyx::KsEditData("ServerNameEditData");
    ASSERT_NE(system.registerObject(serverNameEditData, "ConfirmEdit"), nullptr);
    for (const char* path : {"Host/Create/InitCreateGame", "Host/Create/AddLevel", "Host/Create/RemoveLevel",
                             "Host/Lan/HostLanGame", "Host/Internet/HostInternetGame", "Exit/Exit"}) {
      auto* function = new CountingFunction();
      const std::string name = fs::path(path).filename();
      function->setName(name.c_str());
      ASSERT_NE(system.registerObject(function, fs::path(path).parent_path().c_str()), nullptr) << path;
      functions[path] = function;
    }
    ASSERT_TRUE(system.load("Fraymark")) << system.logText();
    system.update(0.1f);
  }
  void press(int button) {
    system.buttonPress(button, 1, 1);
    system.update(0.1f);
    system.buttonRelease(button, 1);
    system.update(0.1f);
  }
  // The main page's entry n (1 "Profile", 12 "Host a game", 13 "Exit") chosen
  // by keyboard from the first, where the focus starts, and taken with Return.
  void openEntry(int n) {
    for (int i = 1; i < n; ++i) press(glyx::Downwards);
    press(glyx::Enter);
  }
  void typeCharacter(int character) {
    system.unicodePress(character, 1, 1);
    system.update(0.1f);
    system.unicodeRelease(character, 1);
    system.update(0.1f);
  }
  glyx::Node* shownPage() {
    auto* pages = dynamic_cast<glyx::PathNode*>(system.find("Menu/Pages"));
    return pages ? pages->getCurrent() : nullptr;
  }
  glyx::testing::RecordingSystem system;
  HostPage hostPage;
  ControlsOptionsPage controlsPage;
  glyx::KsEditData* serverNameEditData = nullptr;
  glyx::StringData* playerName = nullptr;
  std::map<std::string, CountingFunction*> functions;
};

TEST_F(FrontEnd, DownAndOkOpenTheCreatePageAndOkDownDownOkHostsTheFirstLevelOnTheLan) {
  EXPECT_EQ(system.logText().find("Error"), std::string::npos) << system.logText();
  auto* path = dynamic_cast<glyx::PathNode*>(system.find("Path"));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->getCurrent(), system.find("FraymarkMenu"));
  ASSERT_EQ(shownPage(), system.find("Menu/Main"));

  for (int i = 0; i < 11; ++i) press(glyx::Downwards);
  EXPECT_EQ(functions["Host/Create/InitCreateGame"]->calls, 0);
  press(glyx::Enter);
  EXPECT_EQ(functions["Host/Create/InitCreateGame"]->calls, 1);
  EXPECT_EQ(functions["Exit/Exit"]->calls, 0);
  EXPECT_EQ(shownPage(), system.find("Menu/HostCreate"));

  press(glyx::Select);
  EXPECT_EQ(functions["Host/Create/AddLevel"]->calls, 1);
  press(glyx::Downwards);
  press(glyx::Downwards);
  press(glyx::Select);
  EXPECT_EQ(functions["Host/Lan/HostLanGame"]->calls, 1);
  EXPECT_EQ(functions["Host/Create/RemoveLevel"]->calls, 0);
  EXPECT_EQ(functions["Host/Internet/HostInternetGame"]->calls, 0);

  // Escape leads back to the main page from anywhere in the front end.
  typeCharacter(27);
  EXPECT_EQ(shownPage(), system.find("Menu/Main"));
}

TEST_F(FrontEnd, ACharacterTypedIntoTheNameFieldChangesTheServerNameData) {
  openEntry(12);
  ASSERT_EQ(shownPage(), system.find("Menu/HostCreate"));
  // The field edits the host page's own server name through the menu's edit data.
  glyx::StringData* name = hostPage.serverNameData;
  ASSERT_NE(name, nullptr);
  auto* field = dynamic_cast<glyx::NameNode*>(system.find("HostCreate/ServerName"));
  ASSERT_NE(field, nullptr);
  auto* edit = dynamic_cast<glyx::KsEditNode*>(field->getNext());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text, name);
  EXPECT_EQ(edit->editData, serverNameEditData);
  EXPECT_EQ(system.find("Host/Create/ServerName"), name);
  // The field's box is 300 x 24 at (300, 100) of the 800 x 600 page, whose centre is the origin.
  system.setCurrentPointerPosition({50, -188});
  system.update(0.1f);
  press(glyx::Select);
  system.unicodePress('K', 1, 1);
  system.update(0.1f);
  system.unicodeRelease('K', 1);
  system.update(0.1f);
  EXPECT_EQ(name->getChar(system, 0), 'K');
  EXPECT_EQ(name->getChar(system, 1), 0);
  // The buttons did not take the press.
  EXPECT_EQ(functions["Host/Create/AddLevel"]->calls, 0);
}

TEST_F(FrontEnd, TheMainPageFillsTheScreenWithItsPictureAndDrawsItsTitleFromTheLexicon) {
  orka::test::TempDir dir("front-end-lexicon");
  const std::string made = dir.str() + "/LexiconAll.dat";
  const std::string command = "bash '" + ORKA_SOURCE_DIR + "/scripts/make-lexicon.sh' '" + ORKA_SOURCE_DIR +
                              "/mods/Kestal/LexiconAll.txt' '" + made + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto* locale = dynamic_cast<glyx::KsLocaleData*>(system.find("Locale/Locale"));
  ASSERT_NE(locale, nullptr);
  ASSERT_TRUE(locale->loadLexicon(system, made.c_str(), "English"));
  system.metrics = {0, 12, 0, 16, 0};  // Kestal.font's glyphs
  system.fontHeight = 16;
  // The welcome line and the name fields share the page's own datum.
  ASSERT_EQ(system.find("Options/General/PlayerName"), playerName);
  playerName->setString(system, "Charlie");
  for (int i = 0; i < 12; ++i) system.update(0.1f);
  system.glyphs.clear();
  system.pictures.clear();
  system.paint();

  // The background: the first quad, the harbour's picture over the whole
  // 800 x 600 page, tinted (0.2, 0.4, 0.6).
  ASSERT_FALSE(system.pictures.empty());
  const glyx::QuadRecord& fill = system.pictures[0].quad;
  ASSERT_NE(system.pictures[0].picture, nullptr);
  EXPECT_STREQ(system.getPictureName(system.pictures[0].picture), "Menu/background.tga");
  EXPECT_FLOAT_EQ(fill.corners[0].x, -400);
  EXPECT_FLOAT_EQ(fill.corners[0].y, -300);
  EXPECT_FLOAT_EQ(fill.corners[2].x, 400);
  EXPECT_FLOAT_EQ(fill.corners[2].y, 300);
  for (const glyx::Corner& corner : fill.corners) {
    EXPECT_FLOAT_EQ(corner.red, 0.2f);
    EXPECT_FLOAT_EQ(corner.green, 0.4f);
    EXPECT_FLOAT_EQ(corner.blue, 0.6f);
    EXPECT_FLOAT_EQ(corner.alpha, 1);
  }

  // The title "KESTAL" is the first text drawn, 100 x 50 units into the page.
  std::string drawn;
  for (const auto& glyph : system.glyphs) drawn += static_cast<char>(glyph.character);
  ASSERT_EQ(drawn.rfind("KESTAL", 0), 0u) << drawn;
  // A glyph of no ascent hangs one line below the pen (the text node puts the pen one unit down).
  const float title_top = -300 + 50 + 1 + 16;
  const glyx::QuadRecord& k = system.glyphs[0].quad;
  const glyx::QuadRecord& l = system.glyphs[5].quad;
  EXPECT_FLOAT_EQ(k.corners[0].x, -300);
  EXPECT_FLOAT_EQ(k.corners[0].y, title_top);
  EXPECT_FLOAT_EQ(l.corners[2].x, -300 + 6 * 12);
  EXPECT_FLOAT_EQ(l.corners[2].y, title_top + 16);
  EXPECT_NE(drawn.find("Host a game"), std::string::npos) << drawn;
  // The welcome names the profile's player, below the title and above the first entry.
  EXPECT_NE(drawn.find("Welcome, Charlie"), std::string::npos) << drawn;
}

TEST_F(FrontEnd, TheMainPagesLastEntryExits) {
  openEntry(14);  // the last Down stays on the last entry
  EXPECT_EQ(functions["Exit/Exit"]->calls, 1);
  EXPECT_EQ(functions["Host/Create/InitCreateGame"]->calls, 0);
}

// Every entry of the main page opens a page of its own, which Escape and its
// "Back" entry (by Return or by a click on it) leave for the main page; a
// click opens the entry under the pointer.
TEST_F(FrontEnd, EveryEntryOpensItsPageAndEscapeOrBackLeadsBack) {
  glyx::Node* main = system.find("Menu/Main") ? static_cast<glyx::Node*>(system.find("Menu/Main")) : nullptr;
  ASSERT_NE(main, nullptr);
  std::set<glyx::Node*> pages;
  for (int entry = 1; entry <= 12; ++entry) {
    if (entry > 1) press(glyx::Downwards);
    press(glyx::Enter);
    glyx::Node* page = shownPage();
    EXPECT_NE(page, main) << entry;
    EXPECT_TRUE(pages.insert(page).second) << entry << " opens a page another entry opened";
    typeCharacter(27);
    EXPECT_EQ(shownPage(), main) << entry;
    // The page's own "Back" entry, by Return; the server lists (10, 11) take
    // Return for the listed server, the host page (12) for its buttons, the
    // controls page (3) for its first group and the filter page (9) for its
    // first field.
    if (entry == 3 || entry >= 9) {
      // A click on "Back" at (100, 500) of the page, whose centre is the origin.
      if (entry == 12) continue;
      press(glyx::Enter);
      EXPECT_EQ(shownPage(), page) << entry;
      if (entry == 3) {
        // Return again: the Common group's page, whose group "Tab" is set;
        // Escape leads to the main page, Return here again.
        press(glyx::Enter);
        EXPECT_NE(shownPage(), page);
        EXPECT_NE(shownPage(), main);
        EXPECT_EQ(controlsPage.getTab(), 1);
        typeCharacter(27);
        press(glyx::Enter);
        EXPECT_EQ(shownPage(), page);
      }
      system.setCurrentPointerPosition({-290, 208});
      press(glyx::Select);
      EXPECT_EQ(shownPage(), main) << entry;
      continue;
    }
    press(glyx::Enter);
    EXPECT_EQ(shownPage(), page) << entry;
    // The general, video and sound options' first entry saves them, the
    // skirmish and campaign pages' starts them, the custom game page's
    // activates the chosen game; "Back" is the one under it.
    if (entry == 2 || (entry >= 4 && entry <= 8)) {
      press(glyx::Enter);
      EXPECT_EQ(shownPage(), page);
      press(glyx::Downwards);
    }
    press(glyx::Enter);
    EXPECT_EQ(shownPage(), main) << entry;
  }
  // The main list's rows are 28 high from y 138 of the page, whose centre is the origin:
  // "Controls" (row 2) under the pointer.
  system.setCurrentPointerPosition({-280, -300 + 138 + 2 * 28 + 8});
  press(glyx::Select);
  glyx::Node* controls = shownPage();
  EXPECT_NE(controls, main);
  // Its "Back" at (100, 500).
  system.setCurrentPointerPosition({-290, 208});
  press(glyx::Select);
  EXPECT_EQ(shownPage(), main);
}

// The profile page opened by a click on its entry, the main page's first and
// current one: a click on its Back leads to the main page and stays there
// (the name field that edits since the page showed passed the click on once
// more, and the main page's current entry opened the profile page again).
TEST_F(FrontEnd, TheProfilePagesBackClickedLeadsToTheMainPageOnce) {
  glyx::Node* main = static_cast<glyx::Node*>(system.find("Menu/Main"));
  // The list's rows are 28 high from y 138 of the page, whose centre is the origin.
  system.setCurrentPointerPosition({-260, -300 + 138 + 14});
  system.update(0.1f);
  press(glyx::Select);
  ASSERT_EQ(shownPage(), system.find("Menu/Profile"));
  // Its "Back" at (100, 500).
  system.setCurrentPointerPosition({-278, 207});
  system.update(0.1f);
  press(glyx::Select);
  for (int i = 0; i < 5; ++i) system.update(0.1f);
  EXPECT_EQ(shownPage(), main);
}

// A control group's page by keys: Down to a row and Return start the wait
// for the row's primary cell.
TEST_F(FrontEnd, AControlGroupsRowTakesReturnAsTheStartOfAWait) {
  openEntry(3);
  press(glyx::Enter);
  EXPECT_EQ(shownPage(), system.find("Menu/ControlGroups/Common"));
  EXPECT_EQ(controlsPage.getTab(), 1);
  for (int i = 0; i < 8; ++i) press(glyx::Downwards);
  press(glyx::Enter);
  // The group's eighth row, "Map", is row 56.
  EXPECT_EQ(controlsPage.getActiveRow(), 56);
  EXPECT_TRUE(controlsPage.getWaitForKey());
  EXPECT_FALSE(controlsPage.getAlternateColumn());
}

TEST_F(FrontEnd, TheOtherModesAndTheMapPathAreNamedNodes) {
  for (const char* name : {"InGame", "LoadMenu"}) ASSERT_TRUE(system.load(name)) << name << system.logText();
  for (const char* name : {"FraymarkMenu", "InGame", "Map", "MapPath", "LoadMenu"}) {
    glyx::Object* node = system.find(name);
    ASSERT_NE(node, nullptr) << name;
    EXPECT_TRUE(glyx::isDerivedFrom(node->getClassInfo(), &glyx::NameNode::staticClassInfo())) << name;
  }
  EXPECT_NE(system.find("Chat/ChatMessages"), nullptr);
}

// ---- fonts ----

class ModFonts : public tes2::test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    files->mkdir("Font");
    const std::string command = std::string(KESTAL_MAKE_FONTS) + " '" + files->path() + "/Font'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    textures->add("Font/Kestal.tga", 256, 128, 256, 128);
    textures->add("font/Zuzodavi_2.tga", 256, 128, 256, 128);
    textures->add("font/Zuzodavi_2_inv.tga", 256, 128, 256, 128);
  }
};

TEST_F(ModFonts, TheGuiAndTheDisplayReadTheOneFileWithTheGeneratorsMetricsForA) {
  std::unique_ptr<tes2::menu::FontHandle> gui(tes2::menu::loadFontFile("Kestal.font"));
  ASSERT_NE(gui, nullptr);
  glyx::GlyphMetrics a;
  ASSERT_TRUE(gui->getGlyphMetrics('A', a));
  EXPECT_FLOAT_EQ(a.width, 12);
  EXPECT_FLOAT_EQ(a.height, 16);
  EXPECT_FLOAT_EQ(gui->getHeight(), 16);
  auto* text = static_cast<tes2::menu::TextFont*>(gui.get());
  // 'A' is code 65: cell 33, the second in the third row of 16 x 16 cells.
  EXPECT_FLOAT_EQ(text->glyphs['A'].u, 16.0f / 256);
  EXPECT_FLOAT_EQ(text->glyphs['A'].v, 32.0f / 128);
  EXPECT_FLOAT_EQ(text->glyphs[' '].w, 8.0f / 256);

  auto* display = new tes2::fx::Font();
  ASSERT_TRUE(display->load("font/Kestal.font"));  // the display's own spelling
  EXPECT_EQ(display->getCharWidth('A'), 12);
  EXPECT_EQ(display->getHeight(), 16);
  EXPECT_EQ(display->getCharWidth(' '), 8);
  EXPECT_FLOAT_EQ(display->glyphs['A'].u, 16.5f / 256);
  EXPECT_FLOAT_EQ(display->glyphs['A'].v, 32.5f / 128);
  // The display's glyph lines end at the first of the GUI's: every printable
  // character has its line, nothing else. The GUI passes over the '#' line
  // alone and reads its own '#' and the glyphs after it.
  EXPECT_FLOAT_EQ(display->glyphs['~'].width, 12);
  EXPECT_FLOAT_EQ(display->glyphs['#'].width, 12);
  EXPECT_FLOAT_EQ(display->glyphs['$'].width, 12);
  EXPECT_FLOAT_EQ(display->glyphs['0'].width, 12);
  EXPECT_FLOAT_EQ(display->glyphs[0x7F].width, 0);
  EXPECT_FLOAT_EQ(text->glyphs['#'].w, 12.0f / 256);
  EXPECT_FLOAT_EQ(text->glyphs['$'].u, 64.0f / 256);
  EXPECT_TRUE(display->alphaTest);

  // Both draw from the one texture.
  ASSERT_NE(text->picture, nullptr);
  ASSERT_NE(display->texture, nullptr);
  EXPECT_EQ(text->picture->texture, display->texture);
  display->release();
}

// Every picture the campaign screen's text names is made, at the size the
// text gives its button, rows from the top: the label's light glyphs on the
// plate's middle rows, the scroll arrows' points up and down.
TEST(ModPictures, TheCampaignScreensButtonsAreMadeAtTheirSizesWithTheirLabels) {
  test::TempDir dir("campaign-pictures");
  ASSERT_TRUE(dir.ok());
  const std::string command = std::string(KESTAL_MAKE_FONTS) + " --pictures '" + dir.str() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string text;
  ASSERT_TRUE(test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/MenuText/Campaign.menu", text));
  const std::regex button(R"re("Picture" "(Menu/Campaign/[a-z_]+\.tga)"[\s\S]*?"Width" (\d+) "Height" (\d+))re");
  std::set<std::string> named;
  for (std::sregex_iterator it(text.begin(), text.end(), button), end; it != end; ++it) {
    const std::string name = (*it)[1].str();
    named.insert(name);
    std::string bytes;
    ASSERT_TRUE(test::readWholeFile(dir.str() + "/" + name, bytes)) << name;
    ASSERT_GE(bytes.size(), 18u) << name;
    const int width = uint8_t(bytes[12]) | uint8_t(bytes[13]) << 8, height = uint8_t(bytes[14]) | uint8_t(bytes[15]) << 8;
    EXPECT_EQ(width, std::stoi((*it)[2])) << name;
    EXPECT_EQ(height, std::stoi((*it)[3])) << name;
    ASSERT_EQ(bytes.size(), 18u + size_t(width) * height * 4) << name;
    EXPECT_EQ(uint8_t(bytes[17]), 0x28) << name << ": 8 alpha bits, rows from the top";
    // The light texels (label or arrow) by row, from the top.
    std::vector<int> light(height, 0);
    for (int y = 1; y + 1 < height; ++y)
      for (int x = 1; x + 1 < width; ++x)
        if (uint8_t(bytes[18 + (size_t(y) * width + x) * 4 + 1]) > 200) ++light[y];
    const int top = light[height / 2 - 2], bottom = light[height / 2 + 2];
    if (name.find("scroll_up") != std::string::npos) EXPECT_LT(top, bottom) << name;
    else if (name.find("scroll_down") != std::string::npos) EXPECT_GT(top, bottom) << name;
    else EXPECT_GT(light[height / 2], 4) << name;
  }
  // New, continue, start, yes, no and the two scroll arrows.
  EXPECT_EQ(named.size(), 7u);
}

TEST_F(ModFonts, TheWordFontsHaveEveryPrintableGlyph) {
  for (const char* name : {"Zuzodavi_2.dif", "Zuzodavi_2_inv.dif"}) {
    std::unique_ptr<tes2::menu::FontHandle> font(tes2::menu::loadFontFile(name));
    ASSERT_NE(font, nullptr) << name;
    glyx::GlyphMetrics a;
    ASSERT_TRUE(font->getGlyphMetrics('A', a)) << name;
    EXPECT_FLOAT_EQ(a.width, 10);
    EXPECT_FLOAT_EQ(a.after, 2);
    EXPECT_FLOAT_EQ(a.height, 16);
    EXPECT_FLOAT_EQ(font->getHeight(), 16);
    for (int code = 32; code < 127; ++code) EXPECT_TRUE(font->getGlyphMetrics(code, a)) << name << " " << code;
    EXPECT_FALSE(font->getGlyphMetrics(127, a));
  }
}

// Every set texel of a glyph's cell lies inside the box its .dif line gives.
TEST_F(ModFonts, TheWordFontsBoxesHoldTheWholeGlyph) {
  const std::string plain = readFile(files->path() + "/Font/Kestal.tga");
  std::istringstream dif(readFile(files->path() + "/Font/Zuzodavi_2.dif"));
  std::string word;
  while (dif >> word && word != "glyphs") {}
  int count = 0;
  ASSERT_TRUE(dif >> count);
  ASSERT_EQ(count, 127 - 32);
  for (int i = 0; i < count; ++i) {
    int code, before, width, after, ascent, x0, y0, x1, y1;
    ASSERT_TRUE(dif >> code >> before >> width >> after >> ascent >> x0 >> y0 >> x1 >> y1) << i;
    EXPECT_EQ(x1 - x0, width) << code;
    EXPECT_EQ(y1 - y0, 16) << code;
    const int cellX = (code - 32) % 16 * 16, cellY = (code - 32) / 16 * 16;
    for (int y = cellY; y < cellY + 16; ++y)
      for (int x = cellX; x < cellX + 16; ++x) {
        const bool set = plain[18 + (y * 256 + x) * 4 + 3] != 0;
        EXPECT_TRUE(!set || (x >= x0 && x < x1 && y >= y0 && y < y1)) << code << " at " << x << ", " << y;
      }
  }
}

TEST_F(ModFonts, TheTexturesAlphaIsTheGlyphAndItsInverse) {
  const std::string plain = readFile(files->path() + "/Font/Kestal.tga");
  const std::string inverse = readFile(files->path() + "/Font/Zuzodavi_2_inv.tga");
  ASSERT_EQ(plain.size(), 18u + 256 * 128 * 4);
  EXPECT_EQ(plain[2], 2);
  EXPECT_EQ(static_cast<uint8_t>(plain[17]), 0x28);
  EXPECT_EQ(readFile(files->path() + "/Font/Zuzodavi_2.tga"), plain);
  auto alpha = [](const std::string& image, int x, int y) {
    return static_cast<uint8_t>(image[18 + (y * 256 + x) * 4 + 3]);
  };
  // 'A' in its cell at (16, 32): the grid's top row is empty, the capital's
  // top bar spans the five columns of 2 x 2 texels, the sixth column spaces.
  EXPECT_EQ(alpha(plain, 16 + 0, 32 + 0), 0);
  EXPECT_EQ(alpha(plain, 16 + 0, 32 + 2), 255);
  EXPECT_EQ(alpha(plain, 16 + 9, 32 + 3), 255);
  EXPECT_EQ(alpha(plain, 16 + 10, 32 + 2), 0);
  EXPECT_EQ(alpha(plain, 16 + 2, 32 + 4), 0);  // its hollow
  EXPECT_EQ(alpha(inverse, 16 + 0, 32 + 0), 255);
  EXPECT_EQ(alpha(inverse, 16 + 0, 32 + 2), 0);
  // Outside every glyph cell of the plain font there is nothing.
  EXPECT_EQ(alpha(plain, 255, 127), 0);
}

// ---- lexicon ----

// The sample lexicon made into the folder as "LexiconAll.dat" and loaded in English.
::testing::AssertionResult loadMadeLexicon(const orka::test::TempDir& dir, glyx::testing::RecordingSystem& system,
                                           glyx::KsLocaleData& locale) {
  const std::string made = dir.str() + "/LexiconAll.dat";
  const std::string command = "bash '" + ORKA_SOURCE_DIR + "/scripts/make-lexicon.sh' '" + ORKA_SOURCE_DIR +
                              "/mods/Kestal/LexiconAll.txt' '" + made + "'";
  if (std::system(command.c_str()) != 0) return ::testing::AssertionFailure() << "the lexicon was not made";
  if (!system.init()) return ::testing::AssertionFailure() << "no GUI system";
  if (!locale.loadLexicon(system, made.c_str(), "English")) return ::testing::AssertionFailure() << "no English";
  return ::testing::AssertionSuccess();
}

TEST(ModLexicon, TheMainPagesKeysResolveFromTheMadeLexicon) {
  orka::test::TempDir dir("mod-lexicon");
  const std::string made = dir.str() + "/LexiconAll.dat";
  glyx::testing::RecordingSystem system;
  glyx::KsLocaleData locale;
  ASSERT_TRUE(loadMadeLexicon(dir, system, locale));
  EXPECT_EQ(locale.lookupText("MENU_HOST"), u"Host a game");
  EXPECT_EQ(locale.lookupText("menu_title"), u"KESTAL");  // keys match without regard to case
  EXPECT_EQ(locale.lookupText("Conquest"), u"Conquest");
  EXPECT_EQ(locale.lookupText("BRIEFING_LOADING"), u"Loading");
  // The keys the hosting, joining, loading and pause flows look up have texts.
  // So do the server lists' headings and the texts over an empty list.
  for (const char* key : {"LOADING_PRESS_ESCAPE_TO_CANCEL", "BRIEFING_CONNECT", "ERROR_PASSWORD", "ERROR_MAX_PLAYERS",
                          "ERROR_SERVER_LIST", "DEFAULT_PLAYER_NAME", "GAME_PAUSE", "MENU_LIST_SERVER",
                          "MENU_LIST_PLAYERS", "MENU_LIST_PING", "MENU_LIST_GAME_TYPE", "MENU_LIST_MAP",
                          "MENU_LAN_SEARCHING", "MENU_LAN_NO_SERVERS", "MENU_INTERNET_SEARCHING",
                          "MENU_INTERNET_NO_SERVERS", "MENU_INTERNET_MASTER_UNREACHABLE"})
    EXPECT_NE(locale.lookupText(key), std::u16string(key, key + std::char_traits<char>::length(key))) << key;
  EXPECT_EQ(locale.lookupText("NO_SUCH_KEY"), u"NO_SUCH_KEY");
  EXPECT_FALSE(locale.loadLexicon(system, made.c_str(), "Klingon"));
}

// Each control group of the front end names its rows by lexicon keys of its
// own, one per row, whose texts differ within the group: a player reads
// "Move forward" on the infantry group and "Throttle up" on the air group,
// not one axis's "Throttle +" for both.
TEST(ModLexicon, EachControlGroupNamesItsRowsInWordsOfItsOwn) {
  orka::test::TempDir dir("control-names-lexicon");
  glyx::testing::RecordingSystem system;
  glyx::KsLocaleData locale;
  ASSERT_TRUE(loadMadeLexicon(dir, system, locale));
  const std::string menu = readFile(ORKA_SOURCE_DIR + "/mods/Kestal/MenuText/Fraymark.menu");
  const std::regex key(R"re("String <do not edit>" "(CONTROL_([A-Z]+)_[A-Z0-9_]+)")re");
  std::map<std::string, std::vector<std::u16string>> names;
  for (std::sregex_iterator it(menu.begin(), menu.end(), key), end; it != end; ++it) {
    const std::string found = (*it)[1];
    const std::u16string text = locale.lookupText(found.c_str());
    EXPECT_NE(text, std::u16string(found.begin(), found.end())) << found << " has no text";
    names[(*it)[2]].push_back(text);
  }
  // The rows of each group as the controls page publishes them.
  const std::map<std::string, size_t> rows = {{"COMMON", 24}, {"INFANTRY", 20}, {"LANDSEA", 16}, {"AIR", 18}};
  for (const auto& [group, count] : rows) {
    const std::vector<std::u16string>& texts = names[group];
    EXPECT_EQ(texts.size(), count) << group;
    EXPECT_EQ(std::set<std::u16string>(texts.begin(), texts.end()).size(), texts.size()) << group << " repeats a name";
  }
  ASSERT_EQ(names["INFANTRY"].size(), 20u);
  EXPECT_EQ(names["INFANTRY"][0], u"Move forward");
  EXPECT_EQ(names["INFANTRY"][1], u"Move back");
  ASSERT_EQ(names["AIR"].size(), 18u);
  EXPECT_EQ(names["AIR"][0], u"Throttle up");
}

// Runs of tabs are empty cells, not one separator.
TEST(ModLexicon, AnEmptyCellIsAnEmptyText) {
  orka::test::TempDir dir("empty-cell-lexicon");
  dir.write("table.txt", "Key\tEnglish\tGerman\tFrench\nHELLO\t\tHallo\t\nBYE\tBye\t\tAdieu\n");
  const std::string out = dir.str() + "/out.dat";
  const std::string command =
      "bash '" + ORKA_SOURCE_DIR + "/scripts/make-lexicon.sh' '" + dir.str() + "/table.txt' '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  glyx::testing::RecordingSystem system;
  ASSERT_TRUE(system.init());
  glyx::KsLocaleData locale;
  ASSERT_TRUE(locale.loadLexicon(system, out.c_str(), "German"));
  EXPECT_EQ(locale.lookupText("HELLO"), u"Hallo");
  EXPECT_EQ(locale.lookupText("BYE"), u"");
  glyx::KsLocaleData french;
  ASSERT_TRUE(french.loadLexicon(system, out.c_str(), "French"));
  EXPECT_EQ(french.lookupText("HELLO"), u"");
  EXPECT_EQ(french.lookupText("BYE"), u"Adieu");
}

TEST(ModLexicon, ATableRowWithTheWrongCellCountMakesNoFile) {
  orka::test::TempDir dir("bad-lexicon");
  dir.write("table.txt", "Key\tEnglish\nGOOD\tfine\nBAD\tone\ttwo\n");
  const std::string out = dir.str() + "/out.dat";
  const std::string command = "bash '" + ORKA_SOURCE_DIR + "/scripts/make-lexicon.sh' '" + dir.str() + "/table.txt' '" +
                              out + "' 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace orka::menus::testing
