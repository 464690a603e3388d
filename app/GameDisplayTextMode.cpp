// The text mode: without a 3D display the console and the overlays are
// written as plain text on the window's text canvas, one drawing call at a time.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/IWindow.h"

namespace orka::ks {

using namespace tes2;

namespace {

constexpr uint32_t c_white = 0x00FFFFFFu;
constexpr uint32_t c_black = 0x00000000u;

}  // namespace

bool GameDisplay::createConsoleFont() {
  if (textDcValid) return true;
  Setup* setup = app();
  textWindow = setup && setup->window ? setup->window->getHandle() : nullptr;
  textDc = openTextCanvas ? openTextCanvas(textWindow) : nullptr;
  if (!textDc) {
    textDcValid = false;
    return false;
  }
  if (!textFont) textFont = std::make_unique<platform::TextFontDesc>();
  const platform::TextRect client = textDc->clientRect();
  textRect = {client.left + 8, client.top + 30, client.right, client.bottom};
  textDcValid = true;
  return true;
}

void prepareCanvas(platform::TextCanvas& canvas, const platform::TextFontDesc& font, const platform::TextRect& area) {
  if (!canvas.selectFont(font)) ORKA_LOG(DTError) << "Failed to selectobject";
  canvas.setColours(c_white, c_black);
  canvas.fillRect(area, c_black);
}

void GameDisplay::drawTextConsole() {
  io::OldConsole* console = io::getMainConsole();
  if (!console) {
    ORKA_LOG(DTError) << "io::mainConsole " << "(nil)";
    return;
  }
  std::vector<std::string> lines;
  console->getVisibleLines(20, lines);
  if (!createConsoleFont()) return;
  prepareCanvas(*textDc, *textFont, textRect);
  for (size_t i = 0; i < lines.size(); ++i) textDc->drawText(8, 30 + 14 * static_cast<int32_t>(i), lines[i]);
  textDc.reset();
  textDcValid = false;
}

void GameDisplay::drawTextStats() {
  Setup* setup = app();
  if (!setup || !createConsoleFont()) return;
  prepareCanvas(*textDc, *textFont, textRect);
  if (setup->showStats) {
    drawRendererStats();
    drawFpsOverlay();
  } else if (setup->showFPS) {
    drawFpsOverlay();
  }
  // Here the statistics switch alone shows the network lines too.
  if (setup->showNetGraph || setup->showStats || showClientPredictionStatus) drawNetworkStats();
  textDc.reset();
  textDcValid = false;
}

}  // namespace orka::ks
