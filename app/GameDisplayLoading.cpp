// The load counter ("<level>/loadcounter.dat", the bytes the level's first
// recorded load read) and the loading screen the load statistics call back.
#include <cstdint>
#include <string>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/LoadStat.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"
#include "engine/menu/fx/DisplayFont.h"
#include "engine/rend/IRenderer.h"

namespace orka::ks {

using namespace tes2;

namespace {

constexpr float c_loadingFramePeriod = 0.033333335f;

// Process-wide: a loading screen at most each 1/30 s, and never inside itself.
float s_nextLoadingFrame = 0.0f;
bool s_drawingLoadingScreen = false;

float now() { return static_cast<float>(io::getSystemTime()); }

std::string loadCounterPath() {
  Setup* setup = app();
  std::string path = setup ? setup->gameLevelPath : std::string();
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path + "/loadcounter.dat";
}

// A missing, unreadable or short file counts as no expectation.
uint32_t readLoadCounter(const std::string& path) {
  if (!io::g_fileManager) return 0;
  io::IStream* stream = io::g_fileManager->open(path, io::FCOpenExisting, io::FARead, 0);
  if (!stream) return 0;
  uint8_t bytes[4] = {};
  const uint32_t got = stream->read(bytes, sizeof bytes);
  stream->release();
  return got == sizeof bytes ? getLE32(bytes) : 0;
}

void loadingScreenCallback() {
  Setup* setup = app();
  if (setup && setup->display) setup->display->drawLoadingScreen();
}

IKsMenu* menuOf(GameDisplay& display) {
  if (display.loadingMenu) return display.loadingMenu;
  Setup* setup = app();
  return setup ? setup->menu.get() : nullptr;
}

}  // namespace

void GameDisplay::updateLoadCounter(bool start) {
  LoadStat& stats = *g_loadStat;
  Setup* setup = app();
  const std::string path = loadCounterPath();
  if (start) {
    if (loadCounterActive) return;
    loadCounterActive = true;
    stats.expectedBytes = readLoadCounter(path);
    stats.loadStartTime = now();
    stats.bytesRead = 0;
    stats.progressCallback = loadingScreenCallback;
    // A new load's first frame draws at once, whatever clock the last load ran on.
    s_nextLoadingFrame = 0.0f;
    if (setup) setup->setSystemKeysEnabled(false);
    return;
  }
  if (!loadCounterActive) return;
  stats.finish();
  loadCounterActive = false;
  // Written once: later loads measure themselves against the first.
  if (io::g_fileManager && !io::g_fileManager->exists(path)) {
    uint8_t bytes[4];
    putLE32(bytes, stats.bytesRead);
    io::g_fileManager->writeFile(path, bytes, sizeof bytes, false);
  }
  if (setup) setup->setSystemKeysEnabled(true);
  stats.reset();
}

void GameDisplay::drawLoadingScreen() {
  const float time = now();
  if (time < s_nextLoadingFrame || s_drawingLoadingScreen) return;
  s_drawingLoadingScreen = true;
  struct Release {
    ~Release() { s_drawingLoadingScreen = false; }
  } release;

  Setup* setup = app();
  if (setup) setup->closeAfterLoading();
  const bool display = setup ? setup->displayActive : true;
  if (!display) {
    if (!createConsoleFont()) return;
    prepareCanvas(*textDc, *textFont, textRect);
  }
  const float sincePrevious = time - s_nextLoadingFrame;
  s_nextLoadingFrame = time + c_loadingFramePeriod;
  if (!display) {
    textDc.reset();
    textDcValid = false;
    return;
  }
  if (!gRenderer) return;

  LoadStat& stats = *g_loadStat;
  gRenderer->clear(CFTarget | CFDepth, 0, 1.0f, 0);
  gRenderer->beginScene();
  if (setup && setup->useMenu) {
    if (IKsMenu* menu = menuOf(*this)) {
      menu->setLoadingProgress(stats.getProgress(), sincePrevious);
      menu->paintPages(font);
    }
  } else {
    if (displayLost) return;
    if (font) {
      const uint32_t colour = font->getColour();
      font->setColour(0xFFFFFFFFu);
      const float progress = stats.getProgress();
      drawTextf(4, 4, "Loaded:%.0f percent %dKB(%dKB)", static_cast<double>(progress),
                static_cast<int32_t>(stats.bytesRead >> 10), static_cast<int32_t>(stats.expectedBytes >> 10));
      drawTextf(4, 20, "CurrentFile:%s", stats.currentFile.c_str());
      drawTextf(4, 36, "Time:%d seconds", static_cast<int32_t>(time - stats.loadStartTime));
      font->setColour(colour);
    }
  }
  gRenderer->endScene();
  gRenderer->present();
}

}  // namespace orka::ks
