#include "tests/menus/menuhost/KsMenuTestSupport.h"

#include <algorithm>

#include "glyx/Data.h"
#include "glyx/MenuText.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::menus::testing {

std::vector<std::string>& pointerInputs() {
  static std::vector<std::string> inputs;
  return inputs;
}

bool RecordingPointer::buttonPress(glyx::System& system, int button, int inputIndex, int repeatCount) {
  pointerInputs().push_back("press " + std::to_string(button));
  return Pointer::buttonPress(system, button, inputIndex, repeatCount);
}

bool RecordingPointer::buttonRelease(glyx::System& system, int button, int inputIndex) {
  pointerInputs().push_back("release " + std::to_string(button));
  return Pointer::buttonRelease(system, button, inputIndex);
}

bool RecordingPointer::unicodePress(glyx::System& system, int character, int inputIndex, int repeatCount) {
  pointerInputs().push_back("char " + std::to_string(character));
  return Pointer::unicodePress(system, character, inputIndex, repeatCount);
}

bool RecordingPointer::unicodeRelease(glyx::System& system, int character, int inputIndex) {
  pointerInputs().push_back("unchar " + std::to_string(character));
  return Pointer::unicodeRelease(system, character, inputIndex);
}

ORKA_GLYX_DEFINE_CLASS_DESCRIBED(RecordingPointer, glyx::Pointer, "orka::glyx::TestRecordingPointer", nullptr)

std::map<std::string, std::vector<uint8_t>> compileTestMenus(bool withPath) {
  std::string text = withPath ? R"(
NameNode { name "Fraymark" "Next node" @"Path" }
PathNode { name "Path" "Next node" @"FraymarkMenu" }
NameNode { name "FraymarkMenu" }
)"
                              : R"(
NameNode { name "Fraymark" "Next node" @"FraymarkMenu" }
NameNode { name "FraymarkMenu" }
)";
  text += R"(
NameNode { name "InGame" "Next node" @"Map" }
NameNode { name "Map" "Next node" @"MapPath" }
NameNode { name "MapPath" }
NameNode { name "LoadMenu" }
)";
  glyx::testing::RecordingSystem scratch;
  scratch.init();
  glyx::MenuText menus(scratch);
  EXPECT_TRUE(menus.read(text, "test.menu") && menus.finish()) << menus.error();
  EXPECT_TRUE(scratch.saveNamedObjects()) << scratch.logText();
  return scratch.files;
}

namespace {
std::vector<std::string>* g_errors = nullptr;

void recordError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                 const std::string&) {
  if (g_errors) g_errors->push_back(message);
}
}  // namespace

ErrorLog::ErrorLog() {
  static std::vector<std::string> lines;
  lines.clear();
  g_errors = &lines;
  tes2::setDebugHandler(tes2::DTError, recordError);
}

ErrorLog::~ErrorLog() {
  tes2::setDebugHandler(tes2::DTError, nullptr);
  g_errors = nullptr;
}

std::vector<std::string> ErrorLog::lines() const { return g_errors ? *g_errors : std::vector<std::string>(); }

bool ErrorLog::has(const std::string& line) const {
  const auto all = lines();
  return std::find(all.begin(), all.end(), line) != all.end();
}

void MenuHostTest::SetUp() { pointerInputs().clear(); }

void MenuHostTest::TearDown() {
  host.reset();
  KsMenu::setCreationCheck(nullptr);
}

void MenuHostTest::build(bool withPath) {
  KsMenuLinks links;
  links.application = &app;
  links.game = &game;
  links.sound = &sound;
  links.inGamePages = inGamePages;
  const auto files = compileTestMenus(withPath);
  links.createSystem = [this, files]() {
    auto* made = new TestSystem();
    made->files = files;
    system = made;
    return made;
  };
  links.createHudNode = [this](glyx::System&, KsMenu&) {
    auto made = std::make_unique<FakeHud>();
    hud = made.get();
    return std::unique_ptr<IKsHudNode>(std::move(made));
  };
  host = std::make_unique<KsMenu>(links);
  KsMenuPages pages;
  pages.join = &join;
  pages.singlePlayer = &singlePlayer;
  pages.profile = &profile;
  pages.generalOptions = &generalOptions;
  pages.info = &info;
  pages.soundOptions = &soundOptions;
  pages.campaign = &campaign;
  pages.skirmish = &skirmish;
  pages.internetJoin = &internetJoin;
  pages.lanJoin = &lanJoin;
  host->setPages(pages);
  host->setSoundObject(KsMenu::c_menuSound, std::make_unique<FakeSoundObject>(fired));
}

bool MenuHostTest::callFunction(const std::string& path) {
  auto* function = dynamic_cast<glyx::Function*>(find(path));
  EXPECT_NE(function, nullptr) << path;
  return function && function->call(*system);
}

}  // namespace orka::menus::testing
