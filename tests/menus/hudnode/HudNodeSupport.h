#pragma once
// The HUD map node over a world snapshot the test fills: the ticket and
// message pages are the menu host tests' doubles, the tool-tip calls are
// recorded, and every quad the node paints is kept by a recording GUI system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glyx/Node.h"
#include "glyx/Paint.h"
#include "menus/KsHudNode.h"
#include "menus/KsHudWorld.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/menuhost/PageDoubles.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::ks::testing {

class WorldDouble final : public IHudWorld {
 public:
  bool readScene(int32_t id, HudLocalPlayer& out, HudScene& sceneOut) override {
    if (!hasLocal || id != local.id) return false;
    out = local;
    sceneOut = scene;
    return true;
  }
  bool findPlayer(int32_t id, bool& alive) override {
    if (!hasLocal || id != local.id) return false;
    alive = local.alive;
    return true;
  }
  bool hasEntryPoint(int32_t, int32_t, float) override { return entryPoint; }
  void cancelCall(int32_t id, int32_t which) override { cancelled.push_back({id, which}); }
  bool objectExists(int32_t) override { return true; }
  void selectSpawnGroup(int32_t group) override { selected.push_back(group); }
  void requestSpawn(int32_t id, int32_t group) override { spawns.push_back({id, group}); }
  void applySpawnKit(int32_t id, int32_t kit) override { kits.push_back({id, kit}); }
  bool isInputBusy() override { return inputBusy; }
  void clearArtilleryTarget() override { ++targetCleared; }
  std::u16string lookupText(const std::string& key) override { return menus::KsMenu::toWideString("<" + key + ">"); }
  void addChatMessage(const std::u16string& text) override { chat.push_back(menus::KsMenu::toNarrowString(text)); }
  void setCentreMessage(const std::u16string& text) override { centre = menus::KsMenu::toNarrowString(text); }
  void clearCentreMessage() override { centre.clear(); }
  void playMenuSound(int32_t trigger) override { sounds.push_back(trigger); }
  bool toolTipsOn() override { return tipsOn; }
  void showToolTip(int32_t index, const std::string& key, float time) override {
    tips.push_back("show " + std::to_string(index) + " " + key + " " + std::to_string(static_cast<int>(time)));
  }
  void hideToolTip(int32_t index) override { tips.push_back("hide " + std::to_string(index)); }
  void storeVehicleKeyName() override { tips.push_back("key 23"); }
  menus::ITicketPage* ticketPage() override { return &ticket; }
  menus::IMessagePage* messagePage() override { return &message; }

  // The tips since the last call, hides of tips that were not shown left out.
  std::vector<std::string> takeTips() {
    std::vector<std::string> out;
    out.swap(tips);
    return out;
  }

  bool hasLocal = true;
  HudLocalPlayer local;
  HudScene scene;
  bool entryPoint = true;
  bool inputBusy = false;
  bool tipsOn = true;
  int targetCleared = 0;
  std::vector<std::pair<int32_t, int32_t>> cancelled, spawns, kits;
  std::vector<int32_t> selected, sounds;
  std::vector<std::string> chat, tips;
  std::string centre;
  menus::testing::PageLog log;
  menus::testing::TicketDouble ticket{log, "ticket"};
  menus::testing::MessageDouble message{log, "message"};
};

class HudNodeTest : public ::testing::Test {
 protected:
  HudNodeTest() {
    menus::KsMenuLinks links;
    links.application = &app;
    links.createSystem = []() -> tes2::menu::Tes2System* { return nullptr; };
    // The menu host without a GUI system logs that it cannot start; the node only keeps it.
    menu = std::make_unique<menus::KsMenu>(links);
    node = std::make_unique<KsHudNode>(system, *menu);
    node->setWorld(&world);
    world.local.id = 3;
    world.local.team = 1;
    world.local.position = {512, 0, -512};
    node->setLocalPlayerId(3);
  }

  // One paint of the node at its own area; the quads it drew.
  std::vector<glyx::testing::RecordingSystem::DrawnPicture> paint() {
    system.pictures.clear();
    glyx::NodeState state;
    // Kept, so that the clip the quads name can be read after the paint.
    paintArea = glyx::Area{node->x, node->y, node->width, node->height, 0};
    glyx::PaintState paintState;
    node->paint(system, state, paintArea, nullptr, paintState);
    return system.pictures;
  }
  // Quads of one picture.
  std::vector<glyx::QuadRecord> quadsOf(const std::string& picture) {
    std::vector<glyx::QuadRecord> out;
    for (const auto& drawn : paint()) {
      const char* name = system.getPictureName(drawn.picture);
      if (name && picture == name) out.push_back(drawn.quad);
    }
    return out;
  }
  static float widthOf(const glyx::QuadRecord& quad) { return quad.corners[1].x - quad.corners[0].x; }
  void settle(float seconds = 3.0f) {
    for (float t = 0; t < seconds; t += 0.05f) node->updateView(0.05f);
  }

  menus::testing::MenuApplicationStub app;
  std::unique_ptr<menus::KsMenu> menu;
  glyx::testing::RecordingSystem system;
  WorldDouble world;
  std::unique_ptr<KsHudNode> node;
  glyx::Area paintArea;
};

}  // namespace orka::ks::testing
