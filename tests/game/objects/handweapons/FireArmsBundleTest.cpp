// Fire arms bundles: the order in which fire events reach the fire arms
// children at the bundle's rate, firing all at once, the reload hold, and
// what the bundle answers of its children's ammunition.
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/FireArmsBundle.h"
#include "game/objects/HandFireArms.h"
#include "tests/game/objects/handweapons/HandWeaponsWorld.h"

namespace orka::ks::test {
namespace {

using namespace tes2::world;

class FireArmsBundleTest : public HandWeaponsWorld {
 protected:
  void SetUp() override {
    HandWeaponsWorld::SetUp();
    run("ObjectTemplate.create Projectile bullet\n"
        "ObjectTemplate.create FireArms gun\nObjectTemplate.projectileTemplate bullet\n"
        "ObjectTemplate.magSize 30\nObjectTemplate.numOfMag 2\n"
        "ObjectTemplate.create FireArms cannon\nObjectTemplate.projectileTemplate bullet\n"
        "ObjectTemplate.magSize 5\nObjectTemplate.numOfMag 1\n");
  }
  // A bundle of the children with the extra lines; each fire arms child's shots are counted.
  FireArmsBundle* bundle(const std::vector<std::string>& children, const std::string& lines = "") {
    std::string text = "ObjectTemplate.create FireArmsBundle battery\n";
    for (const std::string& child : children) text += "ObjectTemplate.addTemplate " + child + "\n";
    run(text + lines);
    auto* made = makeObject<FireArmsBundle>("battery");
    if (!made) return nullptr;
    m_counters.assign(children.size(), ShotCounter{});
    size_t i = 0;
    for (IObject* child = made->getFirstChild(); child; child = child->getNextSibling(), ++i)
      if (auto* weapon = dynamic_cast<FireArmsImpl*>(child)) weapon->addFireListener(&m_counters[i]);
    return made;
  }
  // Shots of each child so far.
  std::vector<int> shots() const {
    std::vector<int> out;
    for (const ShotCounter& c : m_counters) out.push_back(c.shots);
    return out;
  }
  // The bundle and its children stepped by the seconds.
  static void pass(FireArmsBundle* b, float seconds) {
    b->update(seconds, 0);
    for (IObject* child = b->getFirstChild(); child; child = child->getNextSibling()) child->update(seconds, 0);
  }

  std::vector<ShotCounter> m_counters;
};

TEST_F(FireArmsBundleTest, FireEventsGoToOneChildAfterTheOtherAtTheBundlesRate) {
  FireArmsBundle* b = bundle({"gun", "gun", "gun"});
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->getFlags() & OFHasUpdate);
  // Events 0.05 s apart: every second one falls inside the 0.1 s and is dropped.
  const std::vector<std::vector<int>> expected = {
      {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 1}, {2, 1, 1}};
  for (const std::vector<int>& after : expected) {
    b->handleEvent(c_eventFire, 0);
    EXPECT_EQ(shots(), after);
    pass(b, 0.05f);
  }
  // Alternate fire goes to the child a fire event would reach.
  pass(b, 0.05f);
  b->handleEvent(c_eventAltFire, 0);
  EXPECT_EQ(b->getCurrentIndex(), 2);
  EXPECT_FLOAT_EQ(b->getRoundTimer(), 0.1f);
  // A repeated prediction step leaves the timer alone.
  b->update(0.05f, 0x4);
  EXPECT_FLOAT_EQ(b->getRoundTimer(), 0.1f);
}

TEST_F(FireArmsBundleTest, FireAllAtOnceFiresEveryChildAndStillAdvances) {
  FireArmsBundle* b = bundle({"gun", "gun", "gun"}, "ObjectTemplate.fireAllAtOnce 1\n");
  ASSERT_NE(b, nullptr);
  b->handleEvent(c_eventFire, 0);
  EXPECT_EQ(shots(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(b->getCurrentIndex(), 1);
  pass(b, 0.1f);
  b->handleEvent(c_eventFire, 0);
  EXPECT_EQ(shots(), (std::vector<int>{2, 2, 2}));
}

TEST_F(FireArmsBundleTest, ReloadHoldsTheBundleAndRestartsTheOrder) {
  FireArmsBundle* b = bundle({"gun", "gun", "gun"}, "ObjectTemplate.reloadTime 0.5\n");
  ASSERT_NE(b, nullptr);
  b->handleEvent(c_eventFire, 0);
  // While the round timer runs a reload is ignored.
  b->handleEvent(c_eventReload, 0);
  EXPECT_EQ(b->getReloadTimer(), 0.0f);
  EXPECT_EQ(b->getCurrentIndex(), 1);
  pass(b, 0.1f);
  b->handleEvent(c_eventReload, 0);
  EXPECT_FLOAT_EQ(b->getReloadTimer(), 0.5f);
  EXPECT_EQ(b->getCurrentIndex(), 0);
  // The children got it too: the first one, one round down, reloads.
  auto* first = dynamic_cast<FireArmsImpl*>(b->getFirstChild());
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->getReloadTimer(), 0.0f);
  // Fire during the reload time is dropped.
  b->handleEvent(c_eventFire, 0);
  EXPECT_EQ(shots(), (std::vector<int>{1, 0, 0}));
  pass(b, 0.5f);
  pass(b, 0.5f);
  b->handleEvent(c_eventFire, 0);
  EXPECT_EQ(shots(), (std::vector<int>{2, 0, 0}));
}

TEST_F(FireArmsBundleTest, AmmunitionIsTheFireArmsChildrensInChildOrder) {
  run("ObjectTemplate.create HandFireArms pistol\nObjectTemplate.projectileTemplate bullet\n");
  FireArmsBundle* b = bundle({"gun", "pistol", "cannon"});
  ASSERT_NE(b, nullptr);
  // The hand fire arm neither counts nor takes fire events.
  EXPECT_EQ(b->getMagazines(), (std::vector<int32_t>{30, 30, 5}));
  EXPECT_EQ(b->getMagazines(), (std::vector<int32_t>{30, 30, 5}));  // asked again: not appended
  EXPECT_EQ(b->getTotalAmmo(), 65);
  EXPECT_EQ(b->getProjectileTemplate(), find("bullet"));
  b->handleEvent(c_eventFire, 0);
  pass(b, 0.1f);
  b->handleEvent(c_eventFire, 0);
  EXPECT_EQ(shots(), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(b->getFireTransform(), b->getTransform());
}

TEST_F(FireArmsBundleTest, BundleWithoutFireArmsChildrenFiresNothing) {
  FireArmsBundle* b = bundle({});
  ASSERT_NE(b, nullptr);
  b->handleEvent(c_eventFire, 0);
  EXPECT_FLOAT_EQ(b->getRoundTimer(), 0.1f);
  EXPECT_EQ(b->getCurrentIndex(), 0);
  EXPECT_EQ(b->getTotalAmmo(), 0);
  EXPECT_TRUE(b->getMagazines().empty());
  EXPECT_EQ(b->getProjectileTemplate(), nullptr);
}

TEST_F(FireArmsBundleTest, ShotForARemovedChildGoesNowhereAndRestartsTheOrder) {
  FireArmsBundle* b = bundle({"gun", "gun", "gun"});
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 2; ++i) {
    b->handleEvent(c_eventFire, 0);
    pass(b, 0.1f);
  }
  ASSERT_EQ(b->getCurrentIndex(), 2);
  IObject* last = b->getFirstChild()->getNextSibling()->getNextSibling();
  b->removeChild(last);
  b->handleEvent(c_eventFire, 0);
  EXPECT_EQ(shots(), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(b->getCurrentIndex(), 0);
  pass(b, 0.1f);
  b->handleEvent(c_eventFire, 0);
  EXPECT_EQ(shots(), (std::vector<int>{2, 1, 0}));
}

TEST_F(FireArmsBundleTest, EndlessChildMakesTheBundleEndless) {
  run("ObjectTemplate.create FireArms hose\nObjectTemplate.numOfMag -1\n");
  FireArmsBundle* b = bundle({"gun", "hose"});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getTotalAmmo(), -1);
}

}  // namespace
}  // namespace orka::ks::test
