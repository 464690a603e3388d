#include <gtest/gtest.h>

#include <vector>

#include "engine/world/IGame.h"
#include "engine/world/physics/Armor.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::tes2::world::test {
namespace {

class EventsImpl : public PlayerObjectImpl {
 public:
  using PlayerObjectImpl::PlayerObjectImpl;
  void handleEvent(int32_t event, intptr_t) override { events.push_back(event); }
  std::vector<int32_t> events;
};
using EventObject = ObjectShell<EventsImpl, CLSID_PlayerObject>;

struct Explosion {
  Vec3 position;
  float radius, damage, force, verticalModifier;
  int32_t material, attacker, zero, team, firingTemplate, zero2;
  IObject* source;
  bool teamKill;
};

// The game root; it answers the server interface only while server is set.
class GameDouble final : public RefCounted<IGame, IGameServer> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IGameServer) return server ? static_cast<IGameServer*>(this) : nullptr;
    return iid == IID_IBase ? static_cast<IGame*>(this) : nullptr;
  }
  std::string getSavePath() override { return {}; }
  bool isAiLevel() override { return false; }
  void removeObject(IObject*) override {}
  void handleProjectileCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t,
                                 int32_t) override {}
  void createExplosion(const Vec3& position, float radius, int32_t material, float damage, int32_t attacker,
                       int32_t zero, int32_t team, int32_t firingTemplate, float force, IObject* source,
                       float verticalModifier, bool teamKill, int32_t zero2) override {
    explosions.push_back({position, radius, damage, force, verticalModifier, material, attacker, zero, team,
                          firingTemplate, zero2, source, teamKill});
  }
  void handleObjectCollision(IObject*, IObject*, const Vec3&, const Vec3&, const Vec3&, int32_t, int32_t) override {}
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

}  // namespace
}  // namespace orka::tes2::world::test
