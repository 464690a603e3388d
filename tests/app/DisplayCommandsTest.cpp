// The renderer, shadow, hud, console and menu commands on the application
// object and its display, through a console: the values they keep, the
// access each object demands and when each command is found at all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/rend/ShadowTextures.h"
#include "engine/world/ObjectManager.h"
#include "engine/world/QuadTreeCuller.h"
#include "game/module/GameConsoleObjects.h"
#include "game/module/WorldSize.h"
#include "platform/sys/Path.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

using namespace tes2::io;

// The menu's maps; submerged holds the full-screen map on, as the submarine page does.
class FakeHudMaps final : public IHudMaps {
 public:
  bool getThumbnailMap() override { return thumbnail; }
  void setThumbnailMap(bool on) override { thumbnail = on; }
  bool getFullscreenMap() override { return fullscreen; }
  void toggleFullscreenMap() override {
    ++toggles;
    fullscreen = submerged ? true : !fullscreen;
  }
  void toggleDebugMap() override { debug = !debug; }

  bool thumbnail = true;
  bool fullscreen = false;
  bool submerged = false;
  bool debug = false;
  int toggles = 0;
};

class DisplayCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    folder.emplace(dir.str());
    files.emplace();
    manager = files->manager();
    tes2::consoleDictionary().registerCommands(gameCommandList());
    display = setup.display.get();
  }
  void TearDown() override {
    tes2::consoleDictionary().unregisterCommands(gameCommandList());
    files.reset();
    folder.reset();
    orka::platform::clearPathCache();
  }
  // A line typed into the console (access 1).
  std::string typed(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_endUserAccess);
    return result;
  }
  // A line with full access, as from a loose script file.
  std::string full(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }
  // Runs the lines from a script packed in a mounted archive.
  void runFromArchive(const std::string& name, const std::string& lines) {
    ASSERT_TRUE(tes2::io::writeFlatArchive("Archives/" + name + ".tsa", {{name + "/packed.con", lines}}, true));
    ASSERT_TRUE(manager->mountArchive("Archives", name + ".tsa"));
    std::string output;
    ASSERT_TRUE(console.run(name + "/packed", {}, output));
  }
  std::string transcript() const {
    std::string out;
    for (const std::string& line : console.getOutputLines()) out += line + "\n";
    return out;
  }

  orka::test::TempDir dir{"orka-display-commands"};
  std::optional<InFolder> folder;
  std::optional<FolderFileManager> files;
  FileManager* manager = nullptr;
  ks::Setup setup;
  GameDisplay* display = nullptr;
  OldConsole console;
};

TEST_F(DisplayCommands, ArchiveScriptsSetTheFogAndDrawSwitchesThatTypedLinesMayNot) {
  display->setViewDistance(500.0f);
  display->fogEnd = 400.0f;
  display->fogStart = 75.0f;
  // Each value is read back by a later line of the same script into the display.
  runFromArchive(
      "first",
      "renderer.fogColorVec 0.5/1/0\n"
      "renderer.fogStart 450\n"
      "renderer.drawSky 0\n"
      "renderer.wireframe 1\n"
      "renderer.fogEnd 500\n");
  EXPECT_EQ(transcript().find("Unauthorised"), std::string::npos) << transcript();
  EXPECT_FALSE(display->drawSky);
  EXPECT_TRUE(display->wireframe);
  EXPECT_EQ(display->fogStart, 75.0f);  // not below the fog end
  EXPECT_EQ(display->fogEnd, 400.0f);   // not below the view distance

  runFromArchive("second", "renderer.fogStart 300\nrenderer.fogEnd 499\n");
  EXPECT_EQ(display->fogStart, 300.0f);
  EXPECT_EQ(display->fogEnd, 499.0f);

  // The stored colour reads back in steps of 1/255.
  tes2::ConsoleCommand* colour = tes2::consoleDictionary().findCommand("renderer", "fogColorVec");
  ASSERT_NE(colour, nullptr);
  std::string answer;
  EXPECT_EQ(colour->invoke(answer, nullptr, 0), "0.498039/1/0");

  display->drawSky = true;
  for (const char* line : {"renderer.drawSky 0", "renderer.fogColorVec"}) {
    EXPECT_EQ(typed(line), "Unauthorised method!") << line;
    EXPECT_EQ(full(line), "Unauthorised method!") << line;
  }
  EXPECT_TRUE(display->drawSky);
}

TEST_F(DisplayCommands, LockFpsRefusesValuesThatAreNotAboveZero) {
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"renderer.lockFps", "100"},  {"renderer.lockFps 0", ""},   {"renderer.lockFps", "100"},
      {"renderer.lockFps -5", ""},  {"renderer.lockFps", "100"},  {"renderer.lockFps 30", ""},
      {"renderer.lockFps", "30"},   {"renderer.lockFps -0.5", ""}, {"renderer.lockFps abc", ""},  // keeps -0.5
      {"renderer.lockFps", "30"},
  };
  for (const auto& c : cases) EXPECT_EQ(typed(c.line), c.answer) << c.line;
  EXPECT_EQ(setup.lockFps, 30.0f);
}

TEST_F(DisplayCommands, ShadowSettingsNeedTheShadowTexturesAndShareTheShadowCount) {
  EXPECT_EQ(full("shadow.useFFPShadowGen"), "Unknown object or method!");
  EXPECT_EQ(full("shadow.cullEpsilon"), "Unknown object or method!");
  display->shadowTextures = std::make_unique<tes2::ShadowTextures>();

  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"shadow.useFFPShadowGen 0", ""},
      {"shadow.useFFPShadowGen", "1"},
      {"shadow.shadowColor 0.1/0.2/0.3/0.5", ""},
      {"shadow.shadowColor", "0.1/0.2/0.3/0.5"},
      {"shadow.cullEpsilon 0.25", ""},
      {"shadow.cullEpsilon", "0.25"},
      {"shadow.numberOfActiveShadows 3", ""},
      {"renderer.numberOfActiveShadows", "3"},
      {"renderer.numberOfActiveShadows 4", ""},
      {"shadow.numberOfActiveShadows", "4"},
      {"renderer.globalAmbientColor 0.5/0.5/0.5", ""},
      {"renderer.globalAmbientColor", "0.498039/0.498039/0.498039"},
  };
  for (const auto& c : cases) EXPECT_EQ(full(c.line), c.answer) << c.line;
  EXPECT_EQ(typed("shadow.cullEpsilon"), "Unauthorised method!");
  // No video options page (a game without menus): the shadows line switches
  // the display's shadows itself; the page's gamma is not there.
  EXPECT_EQ(full("shadow.setShadows 1"), "");
  EXPECT_TRUE(setup.shadowsEnabled);
  EXPECT_EQ(full("shadow.setShadows 0"), "");
  EXPECT_FALSE(setup.shadowsEnabled);
  EXPECT_EQ(typed("renderer.gammaFactor"), "Unknown object or method!");
}

TEST_F(DisplayCommands, IntroMovieNamesIgnoreCaseAndKeepTheirFirstPath) {
  EXPECT_EQ(full("menu.setIntroMoviePath mymod a"), "");
  EXPECT_EQ(full("menu.setIntroMoviePath MyMod b"), "");
  EXPECT_EQ(full("menu.getIntroMoviePath MYMOD"), "a");
  EXPECT_EQ(full("menu.getIntroMoviePath other"), "");
  EXPECT_EQ(typed("menu.getIntroMoviePath mymod"), "Unauthorised method!");
}

TEST_F(DisplayCommands, WorldSizeReGridsTheObjectManager) {
  tes2::world::test::WorldEnvironment world;
  EXPECT_EQ(full("console.worldsize"), "4096");
  EXPECT_EQ(typed("console.worldsize 2048"), "Unauthorised method!");
  EXPECT_EQ(full("console.worldsize 2048"), "");
  EXPECT_EQ(full("console.worldsize"), "2048");
  EXPECT_EQ(g_worldSizeInt, 2048);

  auto* objects = static_cast<tes2::world::ObjectManager*>(world.manager());
  auto* culler = static_cast<tes2::world::QuadTreeCuller*>(objects->dynamicCuller());
  ASSERT_NE(culler, nullptr);
  ASSERT_NE(culler->root(), nullptr);
  EXPECT_EQ(culler->root()->centre.x, 1024.0f);
  EXPECT_EQ(culler->root()->centre.z, 1024.0f);

  // A size that leaves no square is kept but grids nothing.
  EXPECT_EQ(full("console.worldsize -1"), "");
  EXPECT_EQ(culler->root()->centre.x, 1024.0f);
  EXPECT_EQ(full("console.worldsize 4096"), "");
}

TEST_F(DisplayCommands, MoviesAreQueuedOnceAndOnlyWhenTheFileExists) {
  std::filesystem::create_directories("Movies");
  { std::ofstream("Movies/a.bik") << "x"; }
  { std::ofstream("Movies/b.bik") << "x"; }
  for (const char* line : {"renderer.playBink Movies/a.bik 5", "renderer.playBink Movies/a.bik 5",
                           "renderer.playBink Movies/missing.bik 1", "renderer.playBink Movies/b.bik 0"})
    EXPECT_EQ(full(line), "") << line;
  ASSERT_EQ(display->movieQueue.size(), 2u);
  EXPECT_EQ(display->movieQueue.front().path, "Movies/a.bik");
  EXPECT_EQ(display->movieQueue.front().skipTime, 5.0f);
  EXPECT_EQ(display->movieQueue.back().path, "Movies/b.bik");

  setup.displayActive = false;  // a dedicated server plays none
  full("renderer.playBink Movies/b.bik 0");
  EXPECT_EQ(display->movieQueue.size(), 2u);
}

TEST_F(DisplayCommands, DisplaySettingsAndSwitches) {
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"renderer.createBackBufferImage", ""},
      {"renderer.useTrilinearFiltering 0", ""},
      {"renderer.useTrilinearFiltering", "0"},
      {"renderer.coverPlaneRemovalHeight -20", ""},
      {"renderer.coverPlaneRemovalHeight", "-20"},
      {"renderer.ambientColor 0.25/0.5/1", ""},
      {"renderer.ambientColor", "0.25/0.5/1"},
      {"renderer.fullScreen 1", ""},
      {"renderer.fullScreen", "1"},
      {"renderer.animatedMeshDiffuseFactor 0.5", ""},
      {"console.engineSpeed 2", ""},
      {"console.engineSpeed", "2"},
      {"console.showClientPredictionStatus 1", ""},
      {"renderer.nearPlane", "Unknown object or method!"},  // no render view
  };
  for (const auto& c : cases) EXPECT_EQ(full(c.line), c.answer) << c.line;
  EXPECT_TRUE(display->screenshotRequested);
  EXPECT_FALSE(display->useTrilinearFiltering);
  EXPECT_TRUE(display->showClientPredictionStatus);
  EXPECT_EQ(setup.engineSpeed, 2.0f);

  // Statistics switches take any line; the rest of console wants full access.
  for (const char* line : {"console.showFPS 1", "console.showStats 1", "console.showNetGraph 1",
                           "console.drawFpsGraph 1", "renderer.extrapolateFrame 0", "renderer.mipMapBias -1"})
    EXPECT_EQ(typed(line), "") << line;
  EXPECT_TRUE(setup.showFPS && setup.showStats && setup.showNetGraph && display->drawFpsGraph);
  EXPECT_FALSE(display->extrapolateFrame);
  EXPECT_EQ(display->mipMapBias, -1.0f);
  EXPECT_EQ(typed("console.debugOutputOnlyToFile 1"), "Unauthorised method!");
}

TEST_F(DisplayCommands, HudMapsActOnTheMenuOnceItExists) {
  EXPECT_EQ(full("hud.toggleUseThumbnailMap"), "Unknown object or method!");
  FakeHudMaps maps;
  setup.hudMaps = &maps;
  full("hud.toggleUseThumbnailMap");
  EXPECT_FALSE(maps.thumbnail);
  full("hud.toggleUseThumbnailMap");
  EXPECT_TRUE(maps.thumbnail);

  full("hud.fullscreenMap 1");
  full("hud.fullscreenMap 1");  // already on: no second toggle
  EXPECT_EQ(maps.toggles, 1);
  maps.submerged = true;
  full("hud.fullscreenMap 0");  // the submerged state holds it on
  EXPECT_EQ(full("hud.fullscreenMap"), "1");
  full("hud.toggleDebugMap");
  EXPECT_TRUE(maps.debug);
  setup.hudMaps = nullptr;
}

}  // namespace
}  // namespace orka::ks
