// Name tags on a controlled clock with fake players and a font that records
// what it draws: alphas by distance, the aim that unlocks an enemy's label and
// its fade, blinking and buddy colours, and the medic's and engineer's texts.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "app/NameTagDrawer.h"
#include "app/WorldNameTags.h"
#include "engine/world/Player.h"
#include "game/players/KsPlayer.h"
#include "engine/core/RefCounted.h"
#include "engine/io/IoClock.h"
#include "engine/menu/fx/DisplayFont.h"
#include "engine/rend/RenderView.h"

namespace orka::ks {
namespace {

using tes2::Vec3;

double g_now = 0.0;
double controlledClock() { return g_now; }

struct DrawnText {
  float x, y;
  std::string text;
  uint32_t argb;
};

class RecordingFont final : public tes2::RefCounted<tes2::fx::IFont> {
 public:
  IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  bool load(const std::string&) override { return true; }
  void drawText(float x, float y, const char* text) override { drawn.push_back({x, y, text, colour}); }
  int getHeight() override { return 10; }
  int getCharWidth(int) override { return 8; }
  int getTextWidth(const char* text) override { return 8 * static_cast<int>(std::string(text).size()); }
  void setScale(float, float) override {}
  void getScale(float& x, float& y) override { x = y = 1; }
  void setColour(uint32_t argb) override { colour = argb; }
  uint32_t getColour() override { return colour; }

  const DrawnText* find(const std::string& prefix) const {
    for (const DrawnText& d : drawn)
      if (d.text.rfind(prefix, 0) == 0) return &d;
    return nullptr;
  }
  uint32_t colour = 0xAB123456u;
  std::vector<DrawnText> drawn;
};

class FakePlayer final : public INameTagPlayer {
 public:
  FakePlayer(std::string n, int32_t t, float distance) : playerName(std::move(n)), playerTeam(t) {
    position = Vec3(0, 0, distance);
  }
  const std::string& name() override { return playerName; }
  int32_t team() override { return playerTeam; }
  bool alive() override { return isAlive; }
  bool tagged() override { return isTagged; }
  bool medicRequested() override { return medic; }
  bool repairRequested() override { return repair; }
  float& nameTagVisibility() override { return visibility; }
  float& nameTagAim() override { return aim; }
  bool controlPlacement(Vec3& p, Vec3& anchor) override {
    p = position;
    anchor = position + anchorOffset;
    return hasControl;
  }
  bool controlIsSoldier() override { return soldier; }
  bool ownObjectIsSoldier() override { return soldier; }
  int32_t healthPercent() override { return health; }
  int32_t vehiclePercent() override { return vehicle; }

  std::string playerName;
  int32_t playerTeam;
  Vec3 position;
  Vec3 anchorOffset{0, 1.5f, 0};
  bool isAlive = true, isTagged = false, medic = false, repair = false, hasControl = true, soldier = true;
  float visibility = 0, aim = 0;
  int32_t health = 75, vehicle = 40;
};

class FakeWorld final : public INameTagWorld {
 public:
  bool hasPlayers() override { return true; }
  INameTagPlayer* localPlayer() override { return local; }
  const std::vector<INameTagPlayer*>& players() override { return list; }
  tes2::IRenderView* localView() override { return view; }
  void aimedPlayers(const Vec3& start, const Vec3& segment, std::vector<INameTagPlayer*>& out) override {
    lastSegment = segment;
    (void)start;
    if (aimedAt) out.push_back(aimedAt);
  }
  void controlObjectLabels(std::vector<std::pair<INameTagPlayer*, Vec3>>& out) override {
    for (INameTagPlayer* p : list) out.emplace_back(p, Vec3(0, 0, 10));
  }
  bool isBuddy(const std::string& name) override {
    for (const std::string& b : buddies)
      if (b == name) return true;
    return false;
  }
  int32_t chosenKit() override { return kit; }

  INameTagPlayer* local = nullptr;
  std::vector<INameTagPlayer*> list;
  tes2::IRenderView* view = nullptr;
  INameTagPlayer* aimedAt = nullptr;
  Vec3 lastSegment;
  std::vector<std::string> buddies;
  int32_t kit = 0;
};

class NameTags : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 10.0;
    tes2::io::setSystemTimeSource(controlledClock);
    view = new tes2::RenderView();
    view->setFov(1.5f);
    view->setAspect(0.75f);
    view->setNear(1.0f);
    view->setFar(2000.0f);
    view->setCameraMatrix(tes2::Mat4());  // at the origin, looking along +z
    world.view = view;
    world.local = &me;
    world.list = {&me};
    drawer.world = &world;
    drawer.screenWidth = 800;
    drawer.screenHeight = 600;
  }
  void TearDown() override {
    tes2::io::setSystemTimeSource(nullptr);
    view->release();
  }
  // One frame: the application's update, then the frame's drawing pass.
  void frame(float dt) {
    g_now += dt;
    drawer.update(dt);
    font.drawn.clear();
    drawer.draw(&me, &font, view);
  }
  const DrawnText* label(const std::string& name) { return font.find("[" + name + "]"); }

  tes2::RenderView* view = nullptr;
  FakePlayer me{"Me", 1, 0};
  FakeWorld world;
  RecordingFont font;
  NameTagDrawer drawer{75.0f, 300.0f};
};

TEST_F(NameTags, TeamMatesFadeOutTowardsTheFriendDistance) {
  FakePlayer nearMate("Near", 1, 0.0f), farMate("Far", 1, 75.0f), beyond("Beyond", 1, 76.0f);
  nearMate.anchorOffset = Vec3(0, 0, 10);  // standing on the camera, labelled ahead of it
  world.list = {&me, &nearMate, &farMate, &beyond};
  frame(0.03f);
  ASSERT_TRUE(label("Near"));
  EXPECT_EQ(label("Near")->argb >> 24, 255u);
  ASSERT_TRUE(label("Far"));
  EXPECT_EQ(label("Far")->argb >> 24, 0u);
  EXPECT_FALSE(label("Beyond"));
  // The label sits centred on its anchor and the font's colour is given back.
  EXPECT_EQ(label("Near")->x, std::trunc(400.0f - 8 * 6 * 0.5f)) << "no offset of the projection";
  EXPECT_EQ(font.colour, 0xAB123456u);
}

// Team mates standing one behind another project their labels onto one
// place: the nearest keeps it, each farther one goes up a line, so every
// name reads on its own.
TEST_F(NameTags, LabelsThatWouldCoverEachOtherStackUpwardsTheNearestInPlace) {
  FakePlayer farthest("Bob", 1, 21.0f), nearest("Dan", 1, 20.0f), between("Eve", 1, 20.5f);
  world.list = {&me, &farthest, &nearest, &between};
  frame(0.03f);
  ASSERT_TRUE(label("Bob") && label("Dan") && label("Eve"));
  FakePlayer alone("Dan", 1, 20.0f);
  world.list = {&me, &alone};
  frame(0.03f);
  const float own = label("Dan")->y;
  world.list = {&me, &farthest, &nearest, &between};
  frame(0.03f);
  EXPECT_EQ(label("Dan")->y, own);
  EXPECT_LE(label("Eve")->y, own - 11.0f);
  EXPECT_LE(label("Bob")->y, label("Eve")->y - 11.0f);
}

TEST_F(NameTags, AnEnemyNeedsAMomentOfAimAndFadesWithinHalfASecond) {
  FakePlayer enemy("Enemy", 2, 150.0f);
  world.list = {&me, &enemy};
  world.aimedAt = &enemy;
  frame(0.02f);
  frame(0.02f);
  EXPECT_FALSE(label("Enemy")) << "aim " << enemy.aim;
  // 0.05 of aim (about a twentieth of a second) shows him.
  for (int i = 0; i < 3; ++i) frame(0.02f);
  ASSERT_TRUE(label("Enemy")) << "aim " << enemy.aim;
  EXPECT_EQ(world.lastSegment.z, 300.0f) << "the aim ray is as long as the enemy distance";
  EXPECT_NEAR(static_cast<float>(label("Enemy")->argb >> 24), std::cos(0.25f * 3.14159265f) * 255.0f, 1.0f);
  EXPECT_EQ(label("Enemy")->argb & 0xFFFFFF, nameTagTeamColor(2));

  world.aimedAt = nullptr;
  float shown = 0.0f;
  // Gone, or fully transparent (a rounding rest of visibility may still draw alpha 0).
  while (label("Enemy") && (label("Enemy")->argb >> 24) > 0 && shown < 2.0f) {
    frame(0.05f);
    shown += 0.05f;
  }
  EXPECT_LE(shown, 0.5f + 1e-4f);
}

TEST_F(NameTags, DistanceLimitsForEnemies) {
  FakePlayer atLimit("AtLimit", 2, 300.0f), beyond("Beyond", 2, 300.5f);
  atLimit.visibility = beyond.visibility = 1.0f;
  world.list = {&me, &atLimit, &beyond};
  frame(0.0f);
  // At the full distance cos(pi/2) gives alpha 0, but he is still considered.
  ASSERT_TRUE(label("AtLimit"));
  EXPECT_EQ(label("AtLimit")->argb >> 24, 0u);
  EXPECT_FALSE(label("Beyond"));
}

TEST_F(NameTags, TaggedPlayersBlinkAtAnyDistance) {
  FakePlayer tagged("Tagged", 1, 1000.0f);
  tagged.isTagged = true;
  world.list = {&me, &tagged};
  struct Case {
    double fraction;
    uint32_t rgb;
  };
  for (const Case& c : {Case{0.75, 0xFFFF7F}, Case{0.25, 0xFF2828}}) {
    g_now = 20.0 + c.fraction;
    font.drawn.clear();
    drawer.draw(&me, &font, view);
    ASSERT_TRUE(label("Tagged"));
    const uint32_t argb = label("Tagged")->argb;
    EXPECT_EQ(argb >> 24, 255u);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(static_cast<int>((argb >> shift) & 0xFF), static_cast<int>((c.rgb >> shift) & 0xFF), 1)
          << "fraction " << c.fraction << " shift " << shift;
  }
}

TEST_F(NameTags, ColoursAndTextsOfCallsBuddiesAndKits) {
  FakePlayer bob("Bob", 1, 10.0f), enemy("Enemy", 2, 10.0f), tank("Tank", 1, 20.0f);
  bob.medic = true;
  tank.soldier = false;
  enemy.visibility = 1.0f;
  world.list = {&me, &bob, &enemy, &tank};
  world.buddies = {"Bob", "Enemy"};
  world.kit = 3;
  g_now = 30.75;  // the white end of the blink
  drawer.draw(&me, &font, view);
  ASSERT_TRUE(font.find("[Bob]"));
  EXPECT_EQ(font.find("[Bob]")->text, "[Bob] (75%)");
  EXPECT_EQ(font.find("[Bob]")->argb & 0xFFFFFF, c_buddyColor) << "a buddy is green, not blinking";
  // Enemies are never buddies and never show health.
  EXPECT_EQ(label("Enemy")->text, "[Enemy]");
  EXPECT_EQ(label("Enemy")->argb & 0xFFFFFF, nameTagTeamColor(2));
  EXPECT_EQ(font.find("[Tank]")->text, "[Tank]") << "a medic sees no vehicle state";

  world.kit = 4;
  font.drawn.clear();
  drawer.draw(&me, &font, view);
  EXPECT_EQ(font.find("[Tank]")->text, "[Tank] (40%)");
  EXPECT_EQ(font.find("[Bob]")->text, "[Bob]");

  // A call without being a buddy blinks towards white.
  world.buddies.clear();
  font.drawn.clear();
  drawer.draw(&me, &font, view);
  EXPECT_EQ(font.find("[Bob]")->argb & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(NameTags, SkippedPlayersAndPointsBehindTheCamera) {
  FakePlayer dead("Dead", 1, 5.0f), noControl("NoControl", 1, 5.0f), behind("Behind", 1, -5.0f);
  dead.isAlive = false;
  noControl.hasControl = false;
  world.list = {&me, &dead, &noControl, &behind};
  frame(0.0f);
  EXPECT_TRUE(font.drawn.empty());
  // The drawer's own player never gets a label, even when he is first in the list.
  me.position = Vec3(0, 0, 5);
  frame(0.0f);
  EXPECT_FALSE(label("Me"));
}

TEST_F(NameTags, AllVehicleTagsLabelEveryControlObjectOpaque) {
  FakePlayer far("Far", 2, 5000.0f);
  world.list = {&me, &far};
  drawer.showAllVehicleNameTags = true;
  frame(0.0f);
  ASSERT_TRUE(label("Far"));
  EXPECT_EQ(label("Far")->argb, 0xFF000000u | nameTagTeamColor(2));
}

TEST(NameTagColours, TeamsWrapByThree) {
  EXPECT_EQ(nameTagTeamColor(0), 0x000000u);
  EXPECT_EQ(nameTagTeamColor(1), 0xFF2828u);
  EXPECT_EQ(nameTagTeamColor(2), 0x1030FFu);
  EXPECT_EQ(nameTagTeamColor(4), 0xFF2828u);
  EXPECT_EQ(nameTagTeamColor(-1), 0x1030FFu) << "a negative team is no crash";
}

TEST(NameTagDistances, ZeroDistancesGiveNoDivisionByZero) {
  NameTagDrawer drawer(0.0f, 0.0f);
  EXPECT_EQ(drawer.invFriendDistance, 0.0f);
  drawer.setDistances(50.0f, 200.0f);
  EXPECT_FLOAT_EQ(drawer.invEnemyDistance, 1.0f / 200.0f);
}

// The game's side: players come from the player manager with their flags, and
// a player who leaves takes his fading values with him.
TEST(WorldNameTagsTest, PlayersOfTheManagerWithTheirFlags) {
  WorldNameTags world;
  EXPECT_FALSE(world.hasPlayers());
  EXPECT_TRUE(world.players().empty());
  EXPECT_EQ(world.localPlayer(), nullptr);

  auto* manager = new tes2::world::PlayerManager();
  tes2::world::g_playerManager = manager;
  auto* me = new KsPlayer();
  auto* other = new KsPlayer();
  me->setName("Me");
  other->setName("Other");
  other->setTeam(2);
  other->setAlive(true);
  other->setTagMark(true);
  manager->addPlayer(me);
  manager->addPlayer(other);
  manager->setLocalPlayer(me);

  ASSERT_EQ(world.players().size(), 2u);
  INameTagPlayer* tag = world.players()[1];
  EXPECT_EQ(tag->name(), "Other");
  EXPECT_EQ(tag->team(), 2);
  EXPECT_TRUE(tag->alive());
  EXPECT_TRUE(tag->tagged());
  EXPECT_FALSE(tag->medicRequested());
  Vec3 position, anchor;
  EXPECT_FALSE(tag->controlPlacement(position, anchor)) << "no control object yet";
  EXPECT_EQ(world.localPlayer(), world.players()[0]);
  tag->nameTagVisibility() = 0.5f;
  EXPECT_EQ(world.players()[1]->nameTagVisibility(), 0.5f) << "kept from one frame to the next";
  EXPECT_EQ(world.localView(), nullptr);
  EXPECT_FALSE(world.isBuddy("Other"));
  EXPECT_EQ(world.chosenKit(), 0);

  manager->removePlayer(other);
  EXPECT_EQ(world.players().size(), 1u);

  manager->setLocalPlayer(nullptr);
  manager->removePlayer(me);
  tes2::world::g_playerManager = nullptr;
  manager->release();
  me->release();
  other->release();
}

}  // namespace
}  // namespace orka::ks
