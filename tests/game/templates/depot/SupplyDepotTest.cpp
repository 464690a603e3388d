#include <string>

#include <gtest/gtest.h>

#include "engine/io/MemoryStream.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectTemplate.h"
#include "game/templates/SupplyDepot.h"
#include "game/templates/SupplyDepotTemplate.h"
#include "tests/game/templates/depot/DepotWorld.h"

namespace orka::ks::test {
namespace {

class SupplyDepotTest : public DepotWorld {
 protected:
  SupplyDepotImpl* depot(const std::string& lines, const Vec3& position = {}) {
    makeTemplate("SupplyDepot", "depot" + std::to_string(++m_count), lines);
    return dynamic_cast<SupplyDepotImpl*>(object("depot" + std::to_string(m_count), position));
  }
  int m_count = 0;
};

TEST_F(SupplyDepotTest, FreshTemplateWritesTheSimpleObjectLinesAndTheHealthLine) {
  IObjectTemplate* t = makeTemplate("SupplyDepot", "fresh");
  const std::string text = script(t);
  const std::string health = "ObjectTemplate.setHealth -1 0.5 0.25\n";
  ASSERT_GE(text.size(), health.size());
  EXPECT_EQ(text.substr(text.size() - health.size()), health);
  // Everything before it is the simple object's own writing.
  auto* base = static_cast<SimpleObjectTemplate*>(t);
  auto* stream = new tes2::io::MemoryStream();
  ASSERT_TRUE(base->SimpleObjectTemplate::writeScript(static_cast<tes2::io::IMemoryStream*>(stream)));
  EXPECT_EQ(text.substr(0, text.size() - health.size()),
            std::string(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize()));
  stream->release();
}

TEST_F(SupplyDepotTest, WriterGivesEveryChangedValueInItsOrderAndReadsBack) {
  const std::string lines =
      "ObjectTemplate.radius 3.5\n"
      "ObjectTemplate.team 1\n"
      "ObjectTemplate.workOnSoldiers 0\n"
      "ObjectTemplate.workOnVehicles 1\n"
      "ObjectTemplate.addAmmoType 1 100 2 0.5\n"
      "ObjectTemplate.addAmmoType 3 -1 1.5 0\n"
      "ObjectTemplate.addVehicleType tank 2000000 5 1\n"
      "ObjectTemplate.setHealth 5 20 0.25\n";
  IObjectTemplate* t = makeTemplate("SupplyDepot", "full", lines);
  const std::string text = script(t);
  EXPECT_NE(text.find(lines), std::string::npos) << text;
  // Replayed, the script makes the same template.
  run("ObjectTemplate.create SupplyDepot again\n" + lines);
  EXPECT_EQ(script(g_objectTemplateManager->findTemplate("again")), std::string(text).replace(text.find("full"), 4, "again"));
}

TEST_F(SupplyDepotTest, RadiusReachesTheDepotButNoFamilyOfAFireArm) {
  auto* t = static_cast<SupplyDepotTemplate*>(makeTemplate("SupplyDepot", "d"));
  EXPECT_EQ(run("ObjectTemplate.radius 5\n"), "");
  EXPECT_EQ(t->radius, 5.0f);
  EXPECT_EQ(run("ObjectTemplate.getRadius\n"), "5");
  makeTemplate("FireArms", "gun");
  EXPECT_EQ(run("ObjectTemplate.radius 5\n"), "Unknown object or method!");
}

TEST_F(SupplyDepotTest, DefaultsHealEveryTeamWithinTwoMetresFromAnUnlimitedPool) {
  SupplyDepotImpl* d = depot("");
  UnitImpl* near1 = soldier({1.5f, 0, 0}, 1, 10.0f);
  UnitImpl* near2 = soldier({0, 0, -2.0f}, 2, 10.0f);
  UnitImpl* far = soldier({2.1f, 0, 0}, 1, 10.0f);
  FireArmImpl* gun = fireArm(near1, 1);
  player(1, near1);
  player(2, near2);
  player(1, far);
  d->service(0.5f);
  EXPECT_FLOAT_EQ(hitPoints(near1), 90.25f);
  EXPECT_FLOAT_EQ(hitPoints(near2), 90.25f);
  EXPECT_FLOAT_EQ(hitPoints(far), 90.0f);
  EXPECT_TRUE(gun->offers.empty());
  EXPECT_FLOAT_EQ(d->getHealthPool(), -1.0f);
  EXPECT_TRUE(d->canHeal());
  EXPECT_FALSE(d->canResupply());
  EXPECT_FALSE(d->canRepair());
}

TEST_F(SupplyDepotTest, AmmunitionOffersEachMatchingFireArmOneRoundPerStep) {
  SupplyDepotImpl* d = depot("ObjectTemplate.addAmmoType 1 100 2 0.5");
  UnitImpl* a = soldier({1, 0, 0}, 1);
  UnitImpl* b = soldier({-1, 0, 0}, 2);
  FireArmImpl* gunA = fireArm(a, 1);
  FireArmImpl* gunB = fireArm(b, 1);
  FireArmImpl* other = fireArm(b, 2);
  gunB->room = 1;  // takes one round, then gives back what it is offered
  KsTestPlayer* pa = player(1, a);
  player(2, b);
  UnitImpl* c = soldier({0, 0, 1}, 1);
  fireArm(c, 2);
  KsTestPlayer* pc = player(1, c);
  EXPECT_TRUE(d->resuppliesPlayer(pa));
  EXPECT_FALSE(d->resuppliesPlayer(pc));
  for (int i = 0; i < 4; ++i) d->service(0.5f);
  EXPECT_EQ(gunA->offers, (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(gunB->offers, (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_TRUE(other->offers.empty());
  // Regenerated 0.25 per step (capped at 100 in the first); five rounds taken.
  EXPECT_FLOAT_EQ(d->ammoStates()[0].stock, 100.0f - 5.0f + 0.75f);
}

TEST_F(SupplyDepotTest, ServiceRunsOncePerIntervalOfTheGameClock) {
  SupplyDepotImpl* d = depot("ObjectTemplate.addAmmoType 1 -1 2 0");
  UnitImpl* a = soldier({1, 0, 0}, 1);
  FireArmImpl* gun = fireArm(a, 1);
  player(1, a);
  const double phase = d->getLastServiceTime();
  EXPECT_GE(phase, 0.0);
  EXPECT_LT(phase, 1.0);
  m_server->time = phase + 0.5;
  d->update(1.0f / 30.0f, 0);
  EXPECT_TRUE(gun->offers.empty());  // not yet more than the interval
  m_server->time = phase + 0.55;
  d->update(1.0f / 30.0f, 0);
  EXPECT_EQ(gun->offers, (std::vector<int32_t>{1}));
  EXPECT_DOUBLE_EQ(d->getLastServiceTime(), phase + 0.55);
  // A client's depot never serves.
  m_server->server = false;
  m_server->time += 5.0;
  d->update(1.0f / 30.0f, 0);
  EXPECT_EQ(gun->offers.size(), 1u);
}

TEST_F(SupplyDepotTest, AnEntryHandsOutOnlyWhenItsOwnCountdownRanOut) {
  // The first entry runs dry after two rounds; the second keeps rounds due.
  SupplyDepotImpl* d = depot("ObjectTemplate.addAmmoType 1 2 2 0\nObjectTemplate.addAmmoType 2 -1 2 0");
  UnitImpl* a = soldier({1, 0, 0}, 1);
  FireArmImpl* gun = fireArm(a, 1);
  fireArm(a, 2);
  player(1, a);
  for (int i = 0; i < 4; ++i) d->service(0.5f);
  EXPECT_EQ(gun->offers, (std::vector<int32_t>{1, 1}));
  EXPECT_FLOAT_EQ(d->ammoStates()[0].stock, 0.0f);
}

TEST_F(SupplyDepotTest, ADrainedAmmunitionStockRefillsByItsRegeneration) {
  SupplyDepotImpl* d = depot("ObjectTemplate.addAmmoType 1 1 2 0.5\n");
  UnitImpl* a = soldier({1, 0, 0}, 1);
  FireArmImpl* gun = fireArm(a, 1);
  player(1, a);
  d->service(0.5f);
  EXPECT_FLOAT_EQ(d->ammoStates()[0].stock, 0.0f);
  // A quarter round a step; the fifth step has a whole round again.
  for (int i = 0; i < 4; ++i) d->service(0.5f);
  EXPECT_EQ(gun->offers, (std::vector<int32_t>{1, 1}));
}

TEST_F(SupplyDepotTest, AFiniteHealthPoolEmptiesAndRefills) {
  SupplyDepotImpl* d = depot("ObjectTemplate.setHealth 5 20 0.25");
  UnitImpl* s = soldier({1, 0, 0}, 1, 30.0f);
  player(1, s);
  d->service(0.5f);
  EXPECT_FLOAT_EQ(hitPoints(s), 75.0f);
  EXPECT_FLOAT_EQ(d->getHealthPool(), 0.0f);
  // Away from the depot the pool regains 0.125 a step, up to its maximum.
  s->setPosition({10, 0, 0});
  for (int i = 0; i < 20; ++i) d->service(0.5f);
  EXPECT_FLOAT_EQ(d->getHealthPool(), 2.5f);
  for (int i = 0; i < 30; ++i) d->service(0.5f);
  EXPECT_FLOAT_EQ(d->getHealthPool(), 5.0f);
  s->setPosition({1, 0, 0});
  d->service(0.5f);
  EXPECT_FLOAT_EQ(hitPoints(s), 80.0f);
  // Restart gives back the template's pool.
  d->restart();
  EXPECT_FLOAT_EQ(d->getHealthPool(), 5.0f);
}

TEST_F(SupplyDepotTest, ATeamDepotServesOnlyItsTeam) {
  makeTemplate("PlayerControlObject", "tank");
  auto* tank = static_cast<SimpleObjectTemplate*>(g_objectTemplateManager->findTemplate("tank"));
  tank->hasArmor = true;
  tank->hitPoints = 50;
  tank->maxHitPoints = 100;
  SupplyDepotImpl* d = depot(
      "ObjectTemplate.team 1\nObjectTemplate.workOnVehicles 1\nObjectTemplate.addVehicleType tank -1 5 0");
  UnitImpl* friendSoldier = soldier({1, 0, 0}, 1, 10.0f);
  UnitImpl* enemySoldier = soldier({-1, 0, 0}, 2, 10.0f);
  KsTestPlayer* friendPlayer = player(1, friendSoldier);
  KsTestPlayer* enemyPlayer = player(2, enemySoldier);
  UnitImpl* friendTank = unit("tank", {0, 0, 1}, 1);
  UnitImpl* enemyTank = unit("tank", {0, 0, -1}, 2);
  g_objectManager->addPlayerControlObject(friendTank);
  g_objectManager->addPlayerControlObject(enemyTank);
  d->service(0.5f);
  EXPECT_FLOAT_EQ(hitPoints(friendSoldier), 90.25f);
  EXPECT_FLOAT_EQ(hitPoints(enemySoldier), 90.0f);
  EXPECT_FLOAT_EQ(hitPoints(friendTank), 55.0f);
  EXPECT_FLOAT_EQ(hitPoints(enemyTank), 50.0f);
  EXPECT_TRUE(d->healsPlayer(friendPlayer));
  EXPECT_FALSE(d->healsPlayer(enemyPlayer));
  friendPlayer->controlled = friendTank;
  EXPECT_TRUE(d->repairsVehicleOf(friendPlayer));
  g_objectManager->removePlayerControlObject(friendTank);
  g_objectManager->removePlayerControlObject(enemyTank);
}

TEST_F(SupplyDepotTest, ADepotInAVehicleServesOnlyThatVehiclesOccupants) {
  makeTemplate("PlayerControlObject", "truck");
  UnitImpl* truck = unit("truck", {0, 0, 0});
  UnitImpl* other = unit("truck", {0, 0, 1});
  SupplyDepotImpl* d = depot("");
  truck->addChild(d);
  UnitImpl* inside = soldier({}, 1, 10.0f);
  UnitImpl* elsewhere = soldier({}, 1, 10.0f);
  UnitImpl* onFoot = soldier({1, 0, 0}, 1, 10.0f);
  truck->addChild(inside);
  other->addChild(elsewhere);
  player(1, inside);
  player(1, elsewhere);
  player(1, onFoot);
  d->service(0.5f);
  EXPECT_FLOAT_EQ(hitPoints(inside), 90.25f);
  EXPECT_FLOAT_EQ(hitPoints(elsewhere), 90.0f);
  EXPECT_FLOAT_EQ(hitPoints(onFoot), 90.25f);
}

TEST_F(SupplyDepotTest, StartListsTheDepot) {
  SupplyDepotImpl* d = depot("");
  EXPECT_EQ(g_objectManager->getSupplyDepots().count(d->getId()), 1u);
}

}  // namespace
}  // namespace orka::ks::test
