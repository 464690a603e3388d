// The overlays over the game: the text placement shared with the text mode,
// the frame-rate lines and graph, the network lines, the terrain editor's
// texts and the main console.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/io/OldConsole.h"
#include "engine/menu/fx/DisplayFont.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/ScreenQuad.h"
#include "engine/rend/SimpleGraphLines.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameClient.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/objects/KsSoldier.h"

namespace orka::ks {

using namespace tes2;

namespace {

constexpr int32_t c_serverLinesPerColumn = 17;
constexpr size_t c_consoleLines = 20;

void displayModeSize(int32_t& width, int32_t& height) {
  width = 800;
  height = 600;
  if (!gRenderer) return;
  if (const DisplayMode* mode = gRenderer->getDisplayMode()) {
    width = mode->width;
    height = mode->height;
  }
}

// True while the object manager holds the object: the pointer is compared,
// never followed, as the soldier's contact may have been destroyed since.
bool inTheWorld(const world::IObject* object) {
  world::IObjectManager* objects = world::g_objectManager;
  if (!objects) return false;
  for (const world::ObjectMap* map : {&objects->getCollisionObjectMap(), &objects->getNonCollisionObjectMap()})
    for (const auto& [id, held] : *map)
      if (held == object) return true;
  return false;
}

// The template name of what the local player's soldier stands on, when he is
// alive on foot and it is something other than himself; empty otherwise.
std::string contactObjectName() {
  world::IPlayer* player = world::g_playerManager ? world::g_playerManager->getLocalPlayer() : nullptr;
  auto* values = world::gameValuesOf(player);
  if (!values || !values->isAlive()) return {};
  KsSoldierImpl* soldier = soldierObjectOf(player->getVehicle());
  world::IObject* contact = soldier ? soldier->support : nullptr;
  if (!contact || contact == soldier || !inTheWorld(contact)) return {};
  world::IObjectTemplate* kind = contact->getTemplate();
  return kind ? kind->getName() : std::string();
}

}  // namespace

void GameDisplay::drawText(float x, float y, const char* text) {
  if (!text) return;
  Setup* setup = app();
  if (!setup || setup->displayActive) {
    if (font) font->drawText(x, y, text);
    return;
  }
  if (textDcValid && textDc) textDc->drawText(static_cast<int32_t>(x) + 13, static_cast<int32_t>(y) + 30, text);
}

void GameDisplay::drawTextf(float x, float y, const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  drawText(x, y, text);
}

void GameDisplay::drawFpsOverlay() {
  Setup* setup = app();
  if (!setup || setup->frameTimeRing.empty()) return;
  setup->addFrameTimeToRing();
  float minimum = 999.0f, maximum = 0.0f, sum = 0.0f;
  for (float t : setup->frameTimeRing) {
    // The ring starts with zeros: as the least frame time they read as an
    // infinite rate and variation until the ring has gone round once.
    if (t > 0.0f) minimum = std::min(minimum, t);
    maximum = std::max(maximum, t);
    sum += t;
  }
  const float average = sum / static_cast<float>(setup->frameTimeRing.size());
  const float variation = (maximum / minimum - 1.0f) * 100.0f;
  const float frameTime = setup->frameTime;

  if (!setup->displayActive) {
    // A terminal's cells are wider than the font's figures: at the font's
    // positions the values would run into each other, so one line each.
    drawTextf(4, 4, "FPS: %.1f avg %.1f (%.1f, %.1f, %.1f%%)", 1.0f / frameTime, 1.0f / average, 1.0f / maximum,
              1.0f / minimum, variation);
    drawTextf(4, 24, "MSF: %.1f avg %.1f (%.1f, %.1f, %.1f%%)", frameTime * 1000.0f, average * 1000.0f,
              maximum * 1000.0f, minimum * 1000.0f, variation);
    return;
  }
  // The columns stand at 4, 74 and 120 and the lines 20 apart while the
  // font's texts fit there. A wider font moves a piece on past the one before
  // it, and the extremes then take a line of their own, so no value is written
  // over another and the lines stay left of the HUD's tickets at the top.
  const float lineStep = std::max(20.0f, static_cast<float>(font ? font->getHeight() : 0) + 2.0f);
  const auto width = [this](const char* text) { return static_cast<float>(font ? font->getTextWidth(text) : 0); };
  float y = 4;
  const auto drawBlock = [&](const char* current, const char* mean, const char* extremes) {
    drawText(4, y, current);
    const float meanX = std::max(74.0f, 4.0f + width(current) + 8.0f);
    drawText(meanX, y, mean);
    const float extremesX = meanX + width(mean) + 8.0f;
    if (extremesX <= 120.0f) {
      drawText(120, y, extremes);
    } else {
      y += lineStep;
      drawText(4, y, extremes);
    }
    y += lineStep;
  };
  char current[64], mean[64], extremes[128];
  std::snprintf(current, sizeof current, "FPS: %.1f", 1.0f / frameTime);
  std::snprintf(mean, sizeof mean, "%.1f", 1.0f / average);
  std::snprintf(extremes, sizeof extremes, "(%.1f, %.1f, %.1f%%)", 1.0f / maximum, 1.0f / minimum, variation);
  drawBlock(current, mean, extremes);
  std::snprintf(current, sizeof current, "MSF: %.1f", frameTime * 1000.0f);
  std::snprintf(mean, sizeof mean, "%.1f", average * 1000.0f);
  std::snprintf(extremes, sizeof extremes, "(%.1f, %.1f, %.1f%%)", maximum * 1000.0f, minimum * 1000.0f, variation);
  drawBlock(current, mean, extremes);

  if (setup->dedicated || !drawFpsGraph) return;
  if (!fpsGraph) {
    int32_t width, height;
    displayModeSize(width, height);
    fpsGraph = std::make_unique<SimpleGraphLines>(200);
    fpsGraph->setRect(0, 100, width, height - 100);
    fpsGraph->setColors(0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u);
    fpsGraph->setRange(0.0f, 600.0f);
    fpsGraph->setUseThresholdColors(true);
    fpsGraph->setThresholds(0.0f, setup->lockFps * 2.0f);
    fpsGraph->setShowRange(true);
    fpsGraph->addSample(1.0f);
  }
  fpsGraph->addSample(1.0f / frameTime);
  fpsGraph->render();
}

void GameDisplay::drawNetworkStats() {
  Setup* setup = app();
  world::IGame* game = world::g_game;
  if (!setup || !game) return;
  auto* network = queryAs<world::INetworkGame>(game, world::IID_INetworkGame);
  if (!network) return;

  auto* server = queryAs<world::IGameServer>(game, world::IID_IGameServer);
  if (server && setup->showStats && world::g_playerManager) {
    float x = 204.0f;
    int32_t row = 0, lines = 0;
    float sentPackets = 0, sentKb = 0, receivedPackets = 0, receivedKb = 0;
    // Remote players carry their connection's id; players without a connection have no statistics.
    for (world::IPlayer* player : world::g_playerManager->getPlayerList()) {
      if (!player) continue;
      net::ConnectionStatistics s;
      if (!server->getConnectionStats(player->getId(), s)) continue;
      drawTextf(x, 200.0f + 12.0f * static_cast<float>(row),
                "C:%d P:%03d ms S:(%2.1f p/s|%2.1f kB/s|%2.1f) R:(%2.1f p/s|%2.1f kB/s|%2.1f)", player->getId(),
                static_cast<int32_t>(s.averageRoundTrip), s.datagramsSentPerSecond, s.bytesSentPerSecond * 0.001f,
                s.undeliveredPerSecond, s.datagramsReceivedPerSecond, s.bytesReceivedPerSecond * 0.001f,
                s.receivedLostPerSecond);
      sentPackets += s.datagramsSentPerSecond;
      sentKb += s.bytesSentPerSecond * 0.001f;
      receivedPackets += s.datagramsReceivedPerSecond;
      receivedKb += s.bytesReceivedPerSecond * 0.001f;
      ++lines;
      if (++row >= c_serverLinesPerColumn) {
        x += 200.0f;
        row = 0;
      }
    }
    // Once, below the tallest column.
    const float below = 200.0f + 12.0f * static_cast<float>(std::min(lines, c_serverLinesPerColumn));
    const auto networkables =
        net::g_networkDescriptorManager ? static_cast<int32_t>(net::g_networkDescriptorManager->descriptors().size())
                                        : 0;
    drawTextf(4, below, "NumANetw. %d", networkables);
    if (lines > 0)
      drawTextf(4, below + 12.0f, "Server Totals Send:(%2.1f p/s|%2.1f kB/s) Recv:(%2.1f p/s|%2.1f kB/s)",
                sentPackets, sentKb, receivedPackets, receivedKb);
  }

  auto* client = queryAs<world::IGameClient>(game, world::IID_IGameClient);
  if (!client) return;
  net::ConnectionStatistics s;
  client->getNetworkStatistics(s);
  if (setup->showStats) {
    drawTextf(4, 390, "Time: %.2f Sent: %.1f kB/s Rcvd: %.1f kB/s",
              static_cast<double>(network->getNetworkTime()) * 0.001, s.bytesSentPerSecond * 0.001f,
              s.bytesReceivedPerSecond * 0.001f);
    drawTextf(4, 400, "Sent: %.1f p/s Rcvd: %.1f p/s Ping %4d ms", s.datagramsSentPerSecond,
              s.datagramsReceivedPerSecond, static_cast<int32_t>(s.averageRoundTrip));
  }
  if (const std::string contact = contactObjectName(); !contact.empty())
    drawTextf(4, 410, "ContactObject: %s", contact.c_str());
  if (net::g_networkDescriptorManager && net::g_networkDescriptorManager->stateFlag())
    drawText(4, 420, "** SpecialPredictActive **");
  if (setup->showNetGraph) {
    net::createNetworkGraphs();
    net::netGraphOverlayFrame(s);
  }
}

void GameDisplay::drawTerrainEditorTexts() {
  if (!terrainEditor || !terrainEditor->isActive()) return;
  int32_t width, height;
  displayModeSize(width, height);
  const auto h = static_cast<float>(height);
  if (terrainEditor->showFirstText()) drawText(0, h - 20.0f, terrainEditor->getFirstText().c_str());
  const std::string second = terrainEditor->getSecondText();
  if (!second.empty()) drawText(680, h - 40.0f, second.c_str());
  const std::string third = terrainEditor->getThirdText();
  if (!third.empty()) drawText(680, h - 20.0f, third.c_str());
}

void GameDisplay::drawConsole() {
  io::OldConsole* console = io::getMainConsole();
  if (!console || !gRenderer || !font) {
    char reference[32];
    std::snprintf(reference, sizeof reference, "%p", static_cast<void*>(console));
    ORKA_LOG(DTError) << "io::mainConsole " << reference;
    return;
  }
  std::vector<std::string> lines;
  console->getVisibleLines(static_cast<int>(c_consoleLines), lines);
  const int32_t h = font->getHeight();
  const size_t n = lines.size();
  if (consoleBackground) {
    uint32_t viewportHeight = 0;
    gRenderer->getViewport(nullptr, nullptr, nullptr, &viewportHeight);
    const auto pixels = static_cast<float>(static_cast<int64_t>(n) * (h + 1) + 4);
    if (viewportHeight > 0) consoleBackground->setSize(1.0f, pixels / static_cast<float>(viewportHeight));
    consoleBackground->render();
  }
  for (size_t i = 0; i < n; ++i)
    font->drawText(2.0f, static_cast<float>(static_cast<int64_t>(i) * (h + 1) + 2), lines[i].c_str());
}

}  // namespace orka::ks
