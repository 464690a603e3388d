#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/geom/NullTerrain.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/PhysicsNode.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/world/WorldTestSupport.h"
#include "tests/engine/world/physics/VehiclePartsSupport.h"

namespace orka::tes2::world::test {
namespace {

struct Explosion {
  Vec3 position;
  float radius, damage, force, verticalModifier;
  int32_t material, attacker, zero, team, firingTemplate, zero2;
  IObject* source;
  bool teamKill;
};

// The game root; it answers the server interface only while server is set.
class GameDouble final : public RefCounted<orka::tes2::test::StubGame, IGameServer> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IGameServer) return server ? static_cast<IGameServer*>(this) : nullptr;
    return iid == IID_IBase ? static_cast<IGame*>(this) : nullptr;
  }
  void createExplosion(const Vec3& position, float radius, int32_t material, float damage, int32_t attacker,
                       int32_t zero, int32_t team, int32_t firingTemplate, float force, IObject* source,
                       float verticalModifier, bool teamKill, int32_t zero2) override {
    explosions.push_back({position, radius, damage, force, verticalModifier, material, attacker, zero, team,
                          firingTemplate, zero2, source, teamKill});
  }
  void reportObjectDestroyed(IObject*, uint32_t, int32_t, int32_t, int32_t, const Vec3&, int32_t, int32_t,
                             int32_t) override {}
  bool applyDamage(IObject* object, float amount, int32_t attacker, int32_t team, int32_t weapon,
                   const Vec3& position, int32_t detail, bool kickback, bool teamKills) override {
    damages.push_back({object, amount, attacker, team, weapon, position, detail, kickback, teamKills});
    return true;
  }

  struct Damage {
    IObject* object;
    float amount;
    int32_t attacker, team, weapon;
    Vec3 position;
    int32_t detail;
    bool kickback, teamKills;
  };
  bool server = true;
  std::vector<Explosion> explosions;
  std::vector<Damage> damages;
};

class ArmorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(createArmorPool());
    g_game = &m_game;
    m_owner = new EventObject(m_template);
    m_owner->setPosition({1.0f, 2.0f, 3.0f});
  }
  void TearDown() override {
    for (Armor* armor : m_armors) armor->release();
    m_owner->release();
    m_template->release();
    g_game = nullptr;
    releaseArmorPool();
  }
  Armor* armor(float hitPoints = 10.0f, float criticalDamage = 5.0f) {
    Armor* made = Armor::create(&m_effects);
    m_armors.push_back(made);
    made->setOwner(m_owner);
    made->setHitPoints(hitPoints);
    made->setCriticalDamage(criticalDamage);
    made->setExplosionRadius(4.0f);
    made->setExplosionMaterial(9);
    made->setExplosionDamage(1.0f);
    made->setExplosionForce(150.0f);
    return made;
  }
  std::vector<int32_t>& events() { return m_owner->events; }

  WorldEnvironment m_world;
  GameDouble m_game;
  FakeTemplate* m_template = new FakeTemplate("tank");
  EventObject* m_owner = nullptr;
  ArmorEffectTable m_effects;
  std::vector<Armor*> m_armors;
};

TEST_F(ArmorTest, DamageThroughTheBandsOnTheServer) {
  Armor* a = armor();
  a->takeDamage(3.0f);
  EXPECT_TRUE(events().empty());
  a->takeDamage(3.0f);
  EXPECT_EQ(events(), std::vector<int32_t>{19});
  EXPECT_TRUE(a->isCritical());
  a->takeDamage(4.0f);
  EXPECT_EQ(events(), (std::vector<int32_t>{19, 20}));
  EXPECT_TRUE(a->isDestroyed());
  ASSERT_EQ(m_game.explosions.size(), 1u);
  const Explosion& e = m_game.explosions[0];
  EXPECT_EQ(e.position, Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(e.radius, 4.0f);
  EXPECT_EQ(e.material, 9);
  EXPECT_EQ(e.damage, 1.0f);
  EXPECT_EQ(e.attacker, -1);
  EXPECT_EQ(e.zero, 0);
  EXPECT_EQ(e.team, -1);
  EXPECT_EQ(e.firingTemplate, -1);
  EXPECT_EQ(e.force, 150.0f);
  EXPECT_EQ(e.source, m_owner);
  EXPECT_EQ(e.verticalModifier, 1.0f);
  EXPECT_TRUE(e.teamKill);
  EXPECT_EQ(e.zero2, 0);

  // A wreck is not destroyed again: no second event or explosion.
  a->takeDamage(1.0f);
  a->setHitPoints(0.0f);
  EXPECT_EQ(events(), (std::vector<int32_t>{19, 20}));
  EXPECT_EQ(m_game.explosions.size(), 1u);
}

TEST_F(ArmorTest, RepairFromZeroSendsOneEvent) {
  Armor* a = armor(0.0f);
  events().clear();
  m_game.explosions.clear();
  a->addHitPoints(8.0f);
  EXPECT_EQ(events(), std::vector<int32_t>{18});
  EXPECT_FALSE(a->isDestroyed() || a->isCritical());

  Armor* b = armor(0.0f);
  events().clear();
  b->addHitPoints(3.0f);
  EXPECT_EQ(events(), std::vector<int32_t>{19});

  // Not repairable: a wreck stays one.
  Armor* c = armor(0.0f);
  c->setCanBeRepairedAndDestroyed(false);
  events().clear();
  c->addHitPoints(8.0f);
  c->setHitPoints(8.0f);
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(c->isDestroyed());
}

TEST_F(ArmorTest, ClientChangesNothingThroughDamageOrRepair) {
  m_game.server = false;
  Armor* a = armor();
  a->takeDamage(9.0f);
  a->addHitPoints(-9.0f);
  EXPECT_EQ(a->getHitPoints(), 10.0f);
  EXPECT_TRUE(events().empty());
  a->setHitPoints(4.0f);  // works on clients too
  EXPECT_EQ(events(), std::vector<int32_t>{19});
}

TEST_F(ArmorTest, HitPointLimits) {
  Armor* a = armor();
  a->setMaxHitPoints(200.0f);
  EXPECT_EQ(a->getMaxHitPoints(), 128.0f);
  a->setHitPoints(150.0f);
  EXPECT_EQ(a->getHitPoints(), 150.0f);
  EXPECT_EQ(a->getMaxHitPoints(), 150.0f);
  a->addHitPoints(10.0f);
  EXPECT_EQ(a->getHitPoints(), 150.0f);
  a->setHitPoints(0.0005f);
  EXPECT_EQ(a->getHitPoints(), 0.0f);
  EXPECT_TRUE(a->isDestroyed());
}

TEST_F(ArmorTest, RecentCollidersLiveOneSecond) {
  Armor* a = armor();
  IObject* others[17];
  for (IObject*& other : others) other = m_template->createObject();
  for (int i = 0; i < 16; ++i) a->addRecentCollider(others[i]);
  EXPECT_FALSE(a->isRecentCollider(others[0]));  // the 16th overwrote the oldest
  for (int i = 1; i < 16; ++i) EXPECT_TRUE(a->isRecentCollider(others[i])) << i;
  a->clearRecentColliders();
  EXPECT_FALSE(a->isRecentCollider(others[5]));

  a->addRecentCollider(others[16]);
  for (int i = 0; i < 29; ++i) a->update(1.0f / 30.0f);
  EXPECT_TRUE(a->isRecentCollider(others[16]));
  a->update(1.0f / 15.0f);
  EXPECT_FALSE(a->isRecentCollider(others[16]));
  for (IObject* other : others) other->release();
}

TEST_F(ArmorTest, AttackerIsForgottenAfterTwoSeconds) {
  Armor* a = armor();
  a->setLastAttacker(7);
  a->setLastAttacker(-1);
  EXPECT_EQ(a->getLastAttacker(), 7);
  a->setAttackerFlag(false);
  for (int i = 0; i < 59; ++i) a->update(1.0f / 30.0f);
  EXPECT_EQ(a->getLastAttacker(), 7);
  a->update(1.0f / 15.0f);
  EXPECT_EQ(a->getLastAttacker(), -1);
  EXPECT_TRUE(a->getAttackerFlag());
}

TEST_F(ArmorTest, WithoutItsPoolNoArmorIsMade) {
  releaseArmorPool();
  tes2::test::LogCapture log;
  EXPECT_EQ(Armor::create(&m_effects), nullptr);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"mem err"});
  createArmorPool();
}

// Level ground of a set height and normal, with water.
class TestGround final : public RefCounted<geom::TerrainDefaults> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == geom::IID_ITerrain ? this : nullptr;
  }
  float getHeight(float, float) override { return height; }
  void getNormal(float, float, Vec3& normal) override { normal = up; }
  float height = -50.0f;
  Vec3 up{0.0f, 1.0f, 0.0f};
};

// A template of objects that record their events.
class EventTemplate final : public RefCounted<IObjectTemplate> {
 public:
  explicit EventTemplate(std::string name) : m_name(std::move(name)) {}
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_IObjectTemplate) ? this : nullptr;
  }
  ClassId getClassId() override { return 38014; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  uint32_t getFlags() override { return 0; }
  void setFlags(uint32_t, uint32_t) override {}
  IObject* createObject() override { return new EventObject(this); }
  float getCullRadiusScale() override { return 1.0f; }

 private:
  std::string m_name;
};

constexpr float c_tick = 1.0f / 30.0f;

class ArmorUpdateTest : public ArmorTest {
 protected:
  void SetUp() override {
    ArmorTest::SetUp();
    m_ground->setWaterLevel(-10.0f);
    geom::gTerrain = m_ground;
  }
  void TearDown() override {
    for (IObject* o : m_owners) o->destroy();
    for (IObjectTemplate* t : m_ownTemplates) t->release();
    geom::gTerrain = nullptr;
    m_ground->release();
    ArmorTest::TearDown();
  }
  // An owner of radius 1 at (1, 2, 3), with a resting physics node when asked.
  EventObject* owner(ClassId kind = 38014, bool resting = true) {
    auto* t = new FakeTemplate(kind == 38035 ? "soldier" : "tank", kind);
    m_ownTemplates.push_back(t);
    auto* o = new EventObject(t);
    m_owners.push_back(o);
    o->setPosition({1.0f, 2.0f, 3.0f});
    auto* geometry = new FakeGeometry(1.0f);
    o->setComponent(CIGeometry, geometry->base());
    geometry->release();
    if (resting) {
      IPhysicsNode* node = PhysicsNode::make<PhysicsNode>();
      node->setOwner(o);
      o->setComponent(CIPhysicsNode, node);
      node->release();
      node->sleep();
    }
    return o;
  }
  Armor* armorOn(IObject* o, float hitPoints = 10.0f) {
    Armor* made = Armor::create(&m_effects);
    m_armors.push_back(made);
    made->setOwner(o);
    made->setHitPoints(hitPoints);
    made->setCriticalDamage(5.0f);
    return made;
  }
  // The ticks (from 1) at which damage was asked for.
  std::vector<int> damageTicks(Armor* a, int ticks) {
    std::vector<int> at;
    for (int i = 1; i <= ticks; ++i) {
      size_t before = m_game.damages.size();
      a->update(c_tick);
      if (m_game.damages.size() > before) at.push_back(i);
    }
    return at;
  }
  static std::vector<std::string> shown(IObject* o) {
    std::vector<std::string> names;
    for (IObject* child = o->getFirstChild(); child; child = child->getNextSibling())
      names.push_back(child->getTemplate()->getName());
    return names;
  }
  ArmorEffectGroup* group(const char* name, int count = 1, const Vec3& offset = {}) {
    auto* t = new EventTemplate(name);
    m_ownTemplates.push_back(t);
    m_groups.emplace_back();
    ArmorEffectGroup& g = m_groups.back();
    for (int i = 0; i < count; ++i) {
      g.templates.push_back(t);
      g.positions.push_back(offset);
    }
    return &g;
  }

  TestGround* m_ground = new TestGround();
  std::vector<IObject*> m_owners;
  std::vector<IObjectTemplate*> m_ownTemplates;
  std::deque<ArmorEffectGroup> m_groups;
};

TEST_F(ArmorUpdateTest, WaterDamageComesAfterTheDelayThenEverySecond) {
  EventObject* o = owner();
  Armor* a = armorOn(o);
  a->setDamageFromWater(true);
  a->setWaterDamageDelay(3.0f);
  a->setContactMaterial(1);  // reported once; the resting object keeps it
  std::vector<int> at = damageTicks(a, 160);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_GE(at[0], 90);
  EXPECT_LE(at[0], 91);
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 30);
    EXPECT_LE(at[i] - at[i - 1], 31);
  }
  const GameDouble::Damage& d = m_game.damages[0];
  EXPECT_EQ(d.object, o);
  EXPECT_EQ(d.amount, 1.0f);
  EXPECT_EQ(std::vector<int32_t>({d.attacker, d.team, d.weapon, d.detail}), std::vector<int32_t>(4, -1));
  EXPECT_EQ(d.position, Vec3());
  EXPECT_FALSE(d.kickback);
  EXPECT_TRUE(d.teamKills);

  // Out of the water (moving again, no new contact), then back: the delay starts over.
  physicsNodeOf(o)->wake();
  EXPECT_TRUE(damageTicks(a, 5).empty());
  physicsNodeOf(o)->sleep();
  a->setContactMaterial(1);
  at = damageTicks(a, 95);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_GE(at[0], 90);
}

TEST_F(ArmorUpdateTest, DeepWaterCountsAsWaterAndClientsTakeNoDamage) {
  EventObject* o = owner();
  Armor* a = armorOn(o);
  a->setDeepWaterLevel(-3.0f);
  a->setDamageFromDeepWater(true);
  a->setDeepWaterDamageDelay(0.5f);
  a->setDamageFromWater(true);
  a->setWaterDamageDelay(0.5f);
  m_ground->setWaterLevel(4.9f);  // 2.9 over the owner: not yet deep
  EXPECT_TRUE(damageTicks(a, 20).empty());
  m_ground->setWaterLevel(5.1f);
  EXPECT_EQ(damageTicks(a, 20), std::vector<int>{16});
  EXPECT_EQ(m_game.damages.size(), 2u);  // water and deep water
  EXPECT_TRUE(a->isInWater());

  m_game.damages.clear();
  m_game.server = false;
  a->setHitPoints(2.0f);
  EXPECT_TRUE(damageTicks(a, 90).empty());
}

TEST_F(ArmorUpdateTest, SoldiersTakeNoCriticalOrUpsideDownLoss) {
  m_ground->height = 2.0f;
  m_ground->setWaterLevel(10.0f);
  for (ClassId kind : {38014u, 38035u}) {
    m_game.damages.clear();
    EventObject* o = owner(kind);
    Mat4 onItsBack;
    onItsBack.fromAxesAndPosition({-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, o->getPosition());
    o->setTransform(onItsBack);
    Armor* a = armorOn(o, 4.0f);
    a->setDamageFromWater(true);
    a->setWaterDamageDelay(0.5f);
    damageTicks(a, 31);
    std::vector<float> amounts;
    for (const auto& d : m_game.damages) amounts.push_back(std::round(d.amount * 10.0f) / 10.0f);
    if (kind == 38035u)
      EXPECT_EQ(amounts, std::vector<float>{1.0f}) << "water only";
    else
      EXPECT_EQ(amounts, (std::vector<float>{1.0f, 1.0f, 1.0f})) << "water, critical, upside down";
  }
}

TEST_F(ArmorUpdateTest, UprightnessOnASlopeIsJudgedByItsNormalUnlessLifted) {
  const Vec3 slope(0.9659258f, 0.2588190f, 0.0f);  // 75 degrees
  m_ground->height = 2.0f;
  m_ground->up = slope;
  struct Case {
    const char* name;
    float up;  // along the slope's normal
    float referenceHeight;
    bool damaged;
  };
  const Case cases[] = {
      {"flat on the slope", 1.0f, -1.0f, false},
      {"on its back on the slope", -1.0f, -1.0f, true},
      {"dropped onto the slope, judged by the sky", 1.0f, 10.0f, true},
  };
  for (const Case& c : cases) {
    m_game.damages.clear();
    EventObject* o = owner();
    Mat4 placed;
    Vec3 up = slope * c.up;
    placed.fromAxesAndPosition(Vec3(up.y, -up.x, 0.0f), up, {0.0f, 0.0f, 1.0f}, o->getPosition());
    o->setTransform(placed);
    Armor* a = armorOn(o);
    a->setReferenceHeight(c.referenceHeight);
    damageTicks(a, 31);
    EXPECT_EQ(m_game.damages.size(), c.damaged ? 1u : 0u) << c.name;
  }
}

TEST_F(ArmorUpdateTest, MovingObjectWithoutNodeIsNotJudged) {
  tes2::test::LogCapture log;
  m_ground->height = 2.0f;
  EventObject* o = owner(38014, false);
  Mat4 onItsBack;
  onItsBack.fromAxesAndPosition({-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, o->getPosition());
  o->setTransform(onItsBack);
  Armor* a = armorOn(o);
  EXPECT_TRUE(damageTicks(a, 31).empty());
  EXPECT_EQ(log.texts(), std::vector<std::string>{"No physicsNodeComp!"});
  // A collision in the tick makes the check go on without the node.
  for (int i = 0; i < 31; ++i) {
    a->setCollided();
    a->update(c_tick);
  }
  EXPECT_EQ(m_game.damages.size(), 1u);
}

TEST_F(ArmorUpdateTest, EffectsFollowTheHitPointLevels) {
  m_effects[10] = group("ten", 1, {0.0f, 1.5f, 0.0f});
  m_effects[30] = group("thirty");
  EventObject* o = owner();
  Armor* a = armorOn(o, 25.0f);
  a->setMaxHitPoints(100.0f);
  a->update(c_tick);
  EXPECT_EQ(shown(o), std::vector<std::string>{"thirty"});
  a->setHitPoints(10.0f);
  a->update(c_tick);
  ASSERT_EQ(shown(o), std::vector<std::string>{"ten"});
  auto* effect = static_cast<EventObject*>(o->getFirstChild());
  EXPECT_EQ(effect->events, std::vector<int32_t>{0});
  EXPECT_EQ(effect->getRelativePosition(), Vec3(0.0f, 1.5f, 0.0f));
  a->setHitPoints(3.2f);  // level 4: the same group stays
  a->update(c_tick);
  EXPECT_EQ(o->getFirstChild(), effect);
  a->setHitPoints(31.0f);
  a->update(c_tick);
  EXPECT_TRUE(shown(o).empty());
}

TEST_F(ArmorUpdateTest, WreckEffectsByLastContactAndWater) {
  m_effects[0] = group("zero");
  m_effects[-12] = group("minus twelve");
  m_effects[-1] = group("in water");
  struct Case {
    const char* name;
    int32_t contact;
    bool inWater;
    const char* shows;
  };
  const Case cases[] = {
      {"last touched material 12", 12, false, "minus twelve"},
      {"a material without a level falls back to 0", 5, false, "zero"},
      {"in water", 12, true, "in water"},
      {"never touched anything", -1, false, "zero"},
  };
  for (const Case& c : cases) {
    EventObject* o = owner();
    Armor* a = armorOn(o);
    if (c.contact != -1) a->setContactMaterial(c.contact);
    a->setHitPoints(0.0f);
    m_ground->setWaterLevel(c.inWater ? 10.0f : -10.0f);
    a->update(c_tick);
    EXPECT_EQ(shown(o), std::vector<std::string>{c.shows}) << c.name;
    // Chosen once: leaving the water changes nothing.
    m_ground->setWaterLevel(-10.0f);
    a->update(c_tick);
    EXPECT_EQ(shown(o), std::vector<std::string>{c.shows}) << c.name;
  }
}

TEST_F(ArmorUpdateTest, AGroupMakesAtMostThirtyTwoEffects) {
  tes2::test::LogCapture log;
  m_effects[10] = group("smoke", 33);
  EventObject* o = owner();
  Armor* a = armorOn(o);
  a->update(c_tick);
  EXPECT_EQ(shown(o).size(), 32u);
  // The object model also notes each effect lacking a physics node.
  std::vector<std::string> texts = log.texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(),
                       "ZNQ: can't have more then 32 damage Effects on the same damage level"),
            1);
}

}  // namespace
}  // namespace orka::tes2::world::test
