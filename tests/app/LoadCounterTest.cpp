// The load counter on a level folder in a temporary tree and the loading
// screen's lines on a recording font, on a controlled clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/LoadStat.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/rend_dx8/NullDeviceRenderer.h"
#include "platform/sys/Path.h"
#include "platform/window/TextCanvas.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/app/RecordingFont.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

using namespace tes2;
using namespace tes2::io;

double g_now = 0.0;
double controlledClock() { return g_now; }
void noSleep(uint32_t) {}

const char* const c_counter = "levels/test/loadcounter.dat";

class LoadCounter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    folder.emplace(dir.str());
    std::filesystem::create_directories("levels/test");
    std::ofstream("levels/test/level.dat", std::ios::binary) << std::string(10240, 'x');
    files.emplace();
    manager = files->manager();
    io::setSystemTimeSource(controlledClock);
    LoadStat::setSleepFunction(noSleep);
    g_loadStat->currentFile.clear();
    // The loading screen's next-frame time is process-wide: the clock only moves on.
    g_now += 1000.0;
    renderer = new NullDeviceRenderer();
    ASSERT_TRUE(renderer->init(DisplayMode{800, 600, 32, 0, 1}, nullptr));
    font = new test::RecordingFont();
    display.font = font;
    setup.useMenu = false;
    setup.gameLevelPath = "levels/test/";
  }
  void TearDown() override {
    display.font = nullptr;
    font->release();
    renderer->release();
    g_loadStat->progressCallback = nullptr;
    g_loadStat->reset();
    LoadStat::setSleepFunction(nullptr);
    io::setSystemTimeSource(nullptr);
    files.reset();
    folder.reset();
    orka::platform::clearPathCache();
  }

  // Reads the level file in pieces of `bytes`, a loading frame's time apart.
  void load(uint32_t pieces, uint32_t bytes) {
    IStream* stream = manager->open("levels/test/level.dat", FCOpenExisting, FARead, c_openUnbuffered);
    ASSERT_NE(stream, nullptr);
    std::string buffer(bytes, '\0');
    for (uint32_t i = 0; i < pieces; ++i) {
      g_now += 0.05;
      stream->read(buffer.data(), bytes);
    }
    stream->release();
  }

  orka::test::TempDir dir{"loadcounter"};
  std::optional<InFolder> folder;
  std::optional<FolderFileManager> files;
  FileManager* manager = nullptr;
  NullDeviceRenderer* renderer = nullptr;
  ks::Setup setup;
  GameDisplay& display = *setup.display;
  test::RecordingFont* font = nullptr;
};

TEST_F(LoadCounter, FirstLoadCyclesAndWritesTheCountSecondShowsPercentagesAndKeepsTheFile) {
  display.updateLoadCounter(true);
  EXPECT_TRUE(display.loadCounterActive);
  EXPECT_EQ(g_loadStat->expectedBytes, 0u);
  load(4, 1024);
  // Without an expectation the progress climbs by 4 each frame.
  ASSERT_FALSE(font->drawn.empty());
  EXPECT_EQ(font->drawn[0].text, "Loaded:4 percent 1KB(0KB)");
  EXPECT_EQ(font->drawn[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(font->at(4, 4), "Loaded:16 percent 4KB(0KB)");
  const std::string current = font->at(4, 20);
  EXPECT_EQ(current.substr(current.size() - 9), "level.dat") << current;
  EXPECT_FALSE(std::filesystem::exists(c_counter));
  const uint32_t counted = g_loadStat->bytesRead;
  EXPECT_EQ(counted, 4096u);

  display.updateLoadCounter(false);  // the first frame
  EXPECT_FALSE(display.loadCounterActive);
  EXPECT_EQ(g_loadStat->progressCallback, nullptr);
  const std::string written = orka::test::readWholeFile(c_counter);
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(getLE32(reinterpret_cast<const uint8_t*>(written.data())), counted);
  const auto stamp = std::filesystem::last_write_time(c_counter);

  font->drawn.clear();
  g_now += 10.0;
  display.updateLoadCounter(true);
  EXPECT_EQ(g_loadStat->expectedBytes, 4096u);
  load(2, 1024);
  EXPECT_EQ(font->at(4, 4), "Loaded:50 percent 2KB(4KB)");
  load(1, 1000);  // 3048 of 4096: 74 %
  EXPECT_EQ(font->at(4, 4), "Loaded:74 percent 2KB(4KB)");
  load(1, 900);  // 3948: above 95 %
  EXPECT_EQ(font->at(4, 4), "Loaded:100 percent 3KB(4KB)");
  load(1, 1024);  // more than last time
  display.updateLoadCounter(false);
  EXPECT_EQ(orka::test::readWholeFile(c_counter), written);
  EXPECT_EQ(std::filesystem::last_write_time(c_counter), stamp);
}

TEST_F(LoadCounter, OneFrameEachThirtiethOfASecondAndWholeSecondsOfLoading) {
  display.updateLoadCounter(true);
  const double start = g_now;
  g_now += 1.0;
  display.updateLoadCounter(true);  // a second start changes nothing, the start time included
  g_now += 0.02;
  display.drawLoadingScreen();
  const size_t lines = font->drawn.size();
  EXPECT_EQ(lines, 3u);
  g_now += 0.02;  // within 1/30 s of the first
  display.drawLoadingScreen();
  EXPECT_EQ(font->drawn.size(), lines);
  g_now = start + 2.7;
  display.drawLoadingScreen();
  EXPECT_EQ(font->at(4, 36), "Time:2 seconds");
  EXPECT_EQ(font->at(4, 20), "CurrentFile:");
}

TEST_F(LoadCounter, ShortCounterFileAndLostDisplay) {
  std::ofstream(c_counter, std::ios::binary) << "ab";
  display.updateLoadCounter(true);
  EXPECT_EQ(g_loadStat->expectedBytes, 0u);  // truncated: no expectation
  display.displayLost = true;
  g_now += 1.0;
  display.drawLoadingScreen();
  EXPECT_TRUE(font->drawn.empty());
  display.displayLost = false;
  g_now += 1.0;
  display.drawLoadingScreen();  // the guard was released
  EXPECT_EQ(font->drawn.size(), 3u);
  display.updateLoadCounter(false);
  EXPECT_EQ(orka::test::readWholeFile(c_counter), "ab");  // never rewritten
}

TEST_F(LoadCounter, TheTextModeShowsABlackWindowAndReleasesItsCanvas) {
  auto log = std::make_shared<platform::RecordingTextCanvas::Log>();
  bool available = false;
  setup.displayActive = false;
  display.openTextCanvas = [&](platform::NativeWindow) -> std::unique_ptr<platform::TextCanvas> {
    if (!available) return nullptr;
    return std::make_unique<platform::RecordingTextCanvas>(log);
  };
  display.updateLoadCounter(true);
  g_now += 1.0;
  display.drawLoadingScreen();  // no canvas: nothing, and the guard is released
  EXPECT_TRUE(log->empty());
  available = true;
  display.drawLoadingScreen();
  ASSERT_FALSE(log->empty());
  bool filledBlack = false, wrote = false, closed = false;
  for (const platform::TextCanvasCall& c : *log) {
    filledBlack = filledBlack || (c.kind == platform::TextCanvasCall::Fill && c.first == 0);
    wrote = wrote || c.kind == platform::TextCanvasCall::Text;
    closed = closed || c.kind == platform::TextCanvasCall::Closed;
  }
  EXPECT_TRUE(filledBlack);
  EXPECT_FALSE(wrote);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(display.textDcValid);
  EXPECT_TRUE(font->drawn.empty());
}

// The menu's loading page gets the progress and the time since the last frame.
class LoadingMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  void setLoadingProgress(float percent, float seconds) override {
    lastPercent = percent;
    lastSeconds = seconds;
  }
  void paintPages(fx::IFont* font) override { painted = font; }
  float lastPercent = -1, lastSeconds = -1;
  fx::IFont* painted = nullptr;
};

TEST_F(LoadCounter, TheMenuPaintsTheLoadingPage) {
  LoadingMenu menu;
  display.loadingMenu = &menu;
  setup.useMenu = true;
  display.updateLoadCounter(true);
  g_now += 1.0;
  display.drawLoadingScreen();
  EXPECT_FLOAT_EQ(menu.lastPercent, 4.0f);
  EXPECT_EQ(menu.painted, font);
  EXPECT_TRUE(font->drawn.empty());
  g_now += 0.5;
  display.drawLoadingScreen();
  EXPECT_NEAR(menu.lastSeconds, 0.5f - 0.0333f, 1e-3);
  display.loadingMenu = nullptr;
}

}  // namespace
}  // namespace orka::ks
