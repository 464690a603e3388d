// The artillery camera controls of the menu host and the HUD node over a game
// of the test's own (its camera list, players and weapon), with the in-game
// pages' recording doubles; and the artillery direction bar on a real page.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "menus/ArtilleryAim.h"
#include "menus/DirectionBarPage.h"
#include "menus/KsHudNode.h"
#include "menus/KsHudWorld.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenu.h"
#include "tests/menus/HudWorldDouble.h"
#include "tests/menus/MenuApplicationStub.h"
#include "tests/menus/menuhost/PageDoubles.h"

namespace orka::ks {
namespace {

using menus::KsMenu;

// The game as the HUD node reads it: cameras, player teams, the gun and the choice it is told.
class ArtilleryWorld final : public menus::testing::HudWorldDouble {
 public:
  bool findPlayer(int32_t id, bool& alive) override {
    alive = true;
    return teams.count(id) != 0;
  }
  std::u16string lookupText(const std::string& key) override { return KsMenu::toWideString("<" + key + ">"); }

  std::vector<HudCamera> readArtilleryCameras() override { return cameras; }
  bool findPlayerTeam(int32_t id, int32_t& team) override {
    auto it = teams.find(id);
    if (it == teams.end()) return false;
    team = it->second;
    return true;
  }
  bool controlsArtillery(int32_t id) override { return id == c_local && inArtillery; }
  bool hasCurrentWeapon(int32_t id) override { return id == c_local && weapon; }
  void setArtilleryCameraChoice(int32_t id) override { choices.push_back(id); }
  void addPlayerMessage(const std::u16string& text, int32_t playerId, int32_t team) override {
    messages.push_back(KsMenu::toNarrowString(text) + " #" + std::to_string(playerId) + " t" +
                       std::to_string(team));
  }

  // A camera of the team, placed by that player, with that time left.
  void place(int32_t id, int32_t team, int32_t ownerId, float timeLeft) {
    HudCamera camera;
    camera.id = id;
    camera.team = team;
    camera.ownerId = ownerId;
    camera.ownerTeam = teams.count(ownerId) ? teams[ownerId] : 0;
    camera.ownerName = ownerId == 5 ? "Ansel" : ownerId == 6 ? "Bruno" : "Vik";
    camera.timeLeft = timeLeft;
    cameras.push_back(camera);
  }

  static constexpr int32_t c_local = 3;
  std::map<int32_t, int32_t> teams{{c_local, 1}, {5, 1}, {6, 1}, {8, 2}};
  std::vector<HudCamera> cameras;
  bool inArtillery = true;
  bool weapon = true;
  std::vector<int32_t> choices;
  std::vector<std::string> messages;
};

class LocalGame final : public menus::IMenuGame {
 public:
  bool gameExists() override { return true; }
  void setConnectionType(int32_t) override {}
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}
  bool hasLocalPlayer() override { return localTeam != 0; }
  int32_t getLocalPlayerTeam() override { return localTeam; }
  int32_t localTeam = 2;
};

class ArtilleryControls : public ::testing::Test {
 protected:
  void SetUp() override {
    menus::KsMenuLinks links;
    links.application = &app;
    links.game = &game;
    links.inGamePages = &pages;
    links.createHudNode = [this](glyx::System& system, KsMenu& host) -> std::unique_ptr<menus::IKsHudNode> {
      auto made = std::make_unique<KsHudNode>(system, host);
      made->setWorld(&world);
      made->setLocalPlayerId(ArtilleryWorld::c_local);
      node = made.get();
      return made;
    };
    menu = std::make_unique<KsMenu>(links);
    ASSERT_NE(node, nullptr);
  }

  // The lines of the menu host's message list, in order.
  std::vector<std::string> messageLines() const {
    std::vector<std::string> out;
    const glyx::KsListBoxData* list = menu->getChatMessages();
    for (int i = 0; list && i < list->getColumnCount(); ++i) {
      const std::string line = KsMenu::toNarrowString(list->getWideCellText(1, static_cast<unsigned>(i)));
      if (!line.empty()) out.push_back(line);
    }
    return out;
  }
  // The text cell of the list's last line, or null.
  const glyx::ListBoxCell* lastLine() const {
    const glyx::KsListBoxData* list = menu->getChatMessages();
    const glyx::ListBoxCell* last = nullptr;
    for (int i = 0; list && i < list->getColumnCount(); ++i)
      if (const glyx::ListBoxCell* cell = list->cell(1, static_cast<unsigned>(i)); cell && !cell->wideText.empty())
        last = cell;
    return last;
  }

  menus::testing::MenuApplicationStub app;
  LocalGame game;
  menus::testing::PageLog log;
  menus::testing::InGameFactory pages{log};
  ArtilleryWorld world;
  KsHudNode* node = nullptr;
  std::unique_ptr<KsMenu> menu;
};

TEST_F(ArtilleryControls, NextChoosesTheOnlyOwnCameraAndASecondNextDoesNothing) {
  world.place(11, 1, 5, 42.7f);
  EXPECT_TRUE(menu->isArtilleryMode());
  menu->nextArtilleryCamera();
  EXPECT_EQ(menu->cameraFade, 1);
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 11);
  EXPECT_TRUE(node->isArtilleryViewOn());
  EXPECT_EQ(world.messages, std::vector<std::string>{"<SCOUT> Ansel: 42 #5 t1"});
  EXPECT_EQ(world.choices, std::vector<int32_t>{11});
  ASSERT_TRUE(node->getChosenArtilleryCamera().has_value());
  EXPECT_EQ(node->getChosenArtilleryCamera()->ownerId, 5);

  menu->nextArtilleryCamera();
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 11);
  EXPECT_EQ(world.messages, std::vector<std::string>{"<SCOUT> Ansel: 42 #5 t1"}) << "the second press shows nothing new";
  EXPECT_EQ(world.choices, std::vector<int32_t>{11});
}

TEST_F(ArtilleryControls, CyclingOntoTheOtherTeamsCameraKeepsItChosenWithoutAMessage) {
  world.place(11, 1, 5, 30);
  world.place(12, 2, 8, 30);
  world.place(13, 1, 6, 30);
  menu->nextArtilleryCamera();
  ASSERT_EQ(node->getChosenArtilleryCameraId(), 11);
  world.messages.clear();
  world.choices.clear();

  menu->nextArtilleryCamera();
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 12);
  EXPECT_FALSE(node->showArtilleryCamera(false));
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 12);
  EXPECT_TRUE(world.messages.empty());
  EXPECT_TRUE(world.choices.empty());
  // Only a camera of the own team is searched for: from the other team's there is no next.
  menu->nextArtilleryCamera();
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 12);

  // Backwards from the first camera wraps to the last.
  node->setChosenArtilleryCamera(11);
  menu->previousArtilleryCamera();
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 13);
  EXPECT_EQ(world.messages, std::vector<std::string>{"<SCOUT> Bruno: 30 #6 t1"});
}

TEST_F(ArtilleryControls, AlternateFireSwitchesTheViewOffAndTheNextPressTakesTheLastOwnCamera) {
  world.place(11, 1, 5, 30);
  world.place(12, 2, 8, 30);
  world.place(13, 1, 6, 20);
  world.place(14, 2, 8, 30);
  menu->nextArtilleryCamera();
  ASSERT_TRUE(node->isArtilleryViewOn());
  world.choices.clear();
  menu->cameraFade = 0;

  EXPECT_FALSE(menu->toggleArtilleryView());
  EXPECT_FALSE(node->isArtilleryViewOn());
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 0);
  EXPECT_FALSE(node->getChosenArtilleryCamera().has_value());
  EXPECT_EQ(world.choices, std::vector<int32_t>{-1});
  EXPECT_EQ(menu->cameraFade, 0);

  EXPECT_TRUE(menu->toggleArtilleryView());
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 13);
  EXPECT_TRUE(node->isArtilleryViewOn());
  EXPECT_EQ(world.choices, (std::vector<int32_t>{-1, 13}));
  EXPECT_EQ(menu->cameraFade, 1);

  // Leaving the vehicle only switches the view flag off; the camera stays chosen.
  menu->clearArtilleryView();
  EXPECT_FALSE(node->isArtilleryViewOn());
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 13);
}

TEST_F(ArtilleryControls, ACameraThatRanOutIsNeverSwitchedOn) {
  world.place(11, 1, 5, -0.5f);
  world.weapon = false;
  menu->nextArtilleryCamera();
  EXPECT_FALSE(node->isArtilleryViewOn());
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 0);
  EXPECT_FALSE(menu->toggleArtilleryView());
  EXPECT_FALSE(menu->toggleArtilleryView());
  EXPECT_FALSE(node->isArtilleryViewOn());
  EXPECT_TRUE(world.messages.empty());
  // Without a weapon in use the game's choice is left alone.
  EXPECT_TRUE(world.choices.empty());
}

TEST_F(ArtilleryControls, ArtilleryModeNeedsTheGunAndACameraOfATeamMate) {
  EXPECT_FALSE(menu->isArtilleryMode());
  world.place(12, 2, 8, 30);
  EXPECT_FALSE(menu->isArtilleryMode());
  world.place(13, 1, 6, 30);
  EXPECT_TRUE(menu->isArtilleryMode());
  world.inArtillery = false;
  EXPECT_FALSE(menu->isArtilleryMode());
  // Without a local player nothing is chosen.
  world.inArtillery = true;
  node->setLocalPlayerId(-1);
  EXPECT_FALSE(menu->isArtilleryMode());
  menu->previousArtilleryCamera();
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 0);
  EXPECT_FALSE(node->showArtilleryCamera(true));
}

TEST_F(ArtilleryControls, CallForArtilleryAddsTheLineAndSendsTheRadioMessage) {
  menu->axisRadioColor = {0.5f, 0.0f, 0.0f};
  menu->alliedRadioColor = {0.0f, 0.0f, 0.5f};
  menu->callForArtillery();
  std::vector<std::string> lines = messageLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), KsMenu::toNarrowString(menu->lookupText("PLAYER_CALLED_FOR_ARTILLERY")));
  EXPECT_EQ(log.with("sendRadioMessageId:"), std::vector<std::string>{"59 radio"});
  // The line is in the local player's team colour.
  ASSERT_NE(lastLine(), nullptr);
  EXPECT_FLOAT_EQ(lastLine()->blue, 0.5f);
  EXPECT_FLOAT_EQ(lastLine()->red, 0.0f);
  game.localTeam = 1;
  menu->callForArtillery();
  ASSERT_NE(lastLine(), nullptr);
  EXPECT_FLOAT_EQ(lastLine()->red, 0.5f);
  EXPECT_FLOAT_EQ(lastLine()->blue, 0.0f);
  lines = messageLines();
  EXPECT_EQ(log.with("sendRadioMessageId:"), (std::vector<std::string>{"59 radio", "59 radio"}));

  // Without a local player there is no call.
  game.localTeam = 0;
  menu->callForArtillery();
  EXPECT_EQ(messageLines(), lines);
  EXPECT_EQ(log.with("sendRadioMessageId:"), (std::vector<std::string>{"59 radio", "59 radio"}));
}

// ---- the artillery direction bar ----

class DirectionBar : public ArtilleryControls {
 protected:
  // A gun turned right by turn and pitched up by pitch on a gun position turned
  // right by turret against the vehicle, whose root is turned right by rig in
  // the world; all at the origin.
  static ArtilleryAim gun(float turn, float pitch = 0, float turret = 0, float rig = 0) {
    ArtilleryAim aim;
    aim.hasWeapon = true;
    aim.root.setRotationY(rig);
    tes2::Mat4 onRoot, onGun, tilt;
    onRoot.setRotationY(turret);
    aim.controlled.multiply(onRoot, aim.root);
    onGun.setRotationY(turn);
    tilt.makeRotationX(-pitch);
    onGun.multiply(tilt, onGun);
    aim.weapon.multiply(onGun, aim.controlled);
    aim.traverseLimit = 45;
    aim.elevationMin = -100;
    aim.elevationMax = -40;
    aim.referenceElevation = 15;
    return aim;
  }
  DirectionBarPage page;
};

TEST_F(DirectionBar, TheGunsAnglesLandOnTheTwoBars) {
  // Traverse is the gun's turn against the vehicle root: turning right counts
  // down. Elevation against the root's up axis: a level gun reads -90 degrees.
  const struct {
    float turn, pitch, turret, rig, offset;
    float traverse, elevation;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, -90},
      {30, 0, 0, 0, 0, -30, -90},
      {-30, 0, 0, 0, 0, 30, -90},
      {30, 0, 0, 0, 10, -20, -90},
      {-30, 0, 0, 0, 10, 20, -90},
      // Which way the vehicle faces in the world does not count.
      {0, 0, 0, 90, 0, 0, -90},
      {0, 0, 20, 0, 0, -20, -90},
      {0, 0, 20, 90, 0, -20, -90},
      {10, 0, 20, 90, 0, -30, -90},
      // Past a right angle the reading goes on rather than turning back.
      {120, 0, 0, 0, 0, -120, -90},
      {-120, 0, 0, 0, 0, 120, -90},
      // Up and down, also on a turned vehicle.
      {0, 20, 0, 0, 0, 0, -70},
      {0, -20, 0, 0, 0, 0, -110},
      {0, 20, 0, 90, 0, 0, -70},
  };
  for (const auto& c : cases) {
    ArtilleryAim aim = gun(c.turn, c.pitch, c.turret, c.rig);
    aim.traverseOffset = c.offset;
    menu->updateArtilleryDirectionBar(aim, page);
    EXPECT_TRUE(page.isVisible());
    const std::string what = "turn " + std::to_string(c.turn) + " pitch " + std::to_string(c.pitch) + " turret " +
                             std::to_string(c.turret) + " rig " + std::to_string(c.rig);
    EXPECT_NEAR(page.getDirectionBarX(), (c.traverse + 45) * 256.0f / 90, 0.01f) << what;
    EXPECT_NEAR(page.getDirectionBarY(), (c.elevation + 100) * 256.0f / 60, 0.01f) << what;
    EXPECT_NEAR(page.getDirectionBarYNormal(), 15 * 256.0f / 60, 0.01f);
  }

  ArtilleryAim none;
  menu->updateArtilleryDirectionBar(none, page);
  EXPECT_FALSE(page.isVisible());
}

TEST_F(DirectionBar, ATemplateWithoutARangePutsTheBarAtZero) {
  for (const bool flatElevation : {true, false}) {
    ArtilleryAim aim = gun(30);
    if (flatElevation) {
      aim.elevationMin = aim.elevationMax = 0;
    } else {
      aim.traverseLimit = 0;
    }
    page.setBar(77, 77, 77);
    menu->updateArtilleryDirectionBar(aim, page);
    EXPECT_TRUE(std::isfinite(page.getDirectionBarX()) && std::isfinite(page.getDirectionBarY()));
    if (flatElevation) {
      EXPECT_EQ(page.getDirectionBarY(), 0.0f);
      EXPECT_EQ(page.getDirectionBarYNormal(), 0.0f);
      EXPECT_NEAR(page.getDirectionBarX(), (-30 + 45) * 256.0f / 90, 0.01f);
    } else {
      EXPECT_EQ(page.getDirectionBarX(), 0.0f);
      EXPECT_NEAR(page.getDirectionBarY(), 10 * 256.0f / 60, 0.01f);
    }
  }
}

TEST_F(DirectionBar, TheChosenCameraGivesTheAnglesToIt) {
  page.setAngles(5, 5);
  menu->updateArtilleryDirectionBar(gun(0), page);
  EXPECT_EQ(page.getArtDofAngle(), 5.0f) << "no camera chosen: the angles stay";

  world.place(11, 1, 5, 30);
  world.cameras[0].position = {100, 7, 100};
  menu->nextArtilleryCamera();
  ArtilleryAim aim = gun(0);
  menu->updateArtilleryDirectionBar(aim, page);
  // Ahead and to the right at 45 degrees; the bearing from the camera back to the gun.
  EXPECT_NEAR(page.getArtDofAngle(), 3.1415927f / 4, 1e-4f);
  EXPECT_NEAR(page.getArtPosAngle(), -KsMenu::headingAngle({100, 7, 100}, {0, 0, 0}), 1e-6f);
  // To the left the angle is negative.
  world.cameras[0].position = {-100, 0, 100};
  menu->updateArtilleryDirectionBar(aim, page);
  EXPECT_NEAR(page.getArtDofAngle(), -3.1415927f / 4, 1e-4f);
}

}  // namespace
}  // namespace orka::ks
