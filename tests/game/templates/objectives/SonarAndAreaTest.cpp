// Sonar, obstacle and area object templates, and the sonar object's scan and
// minimap contacts among vehicles of two teams.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RefCounted.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/Player.h"
#include "engine/world/PlayerControlObjectDefaults.h"
#include "engine/world/SimpleObject.h"
#include "game/objects/PlayerControlObject.h"
#include "game/templates/SmallBundleTemplates.h"
#include "game/templates/SonarObject.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using tes2::Vec3;
using tes2::world::IObject;
using tes2::world::ObjectList;

std::string line(const std::string& command) { return "ObjectTemplate." + command + "\n"; }

// A written template without its create line.
std::string body(const std::string& text) {
  const size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

// Armor only has to be there.
class ArmorDouble final : public tes2::RefCounted<tes2::IBase> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IArmor || iid == tes2::IID_IBase ? this : nullptr;
  }
};

// A manned vehicle's root: armour and a control interface with its team.
class VehicleDoubleImpl : public tes2::world::SimpleObjectImpl {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    if (iid == tes2::world::IID_IPlayerControlObject && m_control.team >= 0) return &m_control;
    return SimpleObjectImpl::queryInterface(iid);
  }
  void setTeam(int32_t team) { m_control.team = team; }

 protected:
  explicit VehicleDoubleImpl(tes2::world::IObjectTemplate* t) : SimpleObjectImpl(t) {}

 private:
  struct Control final : tes2::world::PlayerControlObjectPart {
    explicit Control(tes2::IBase* owner) : PlayerControlObjectPart(owner) {}
    int32_t getTeam() override { return team; }
    int32_t team = -1;
  } m_control{this};
};
using VehicleDouble = tes2::world::ObjectShell<VehicleDoubleImpl, tes2::world::CLSID_PlayerObject>;

// The local player, controlling one object.
class LocalPlayerDouble final : public tes2::RefCounted<tes2::world::IPlayer> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  tes2::ClassId getClassId() override { return tes2::world::CLSID_Player; }
  void setName(const std::string&) override {}
  const std::string& getName() override { return m_name; }
  void setAttributes(tes2::world::PlayerAttributes) override {}
  bool testAttributes(tes2::world::PlayerAttributes) override { return false; }
  void handleMessage(uint32_t, uint32_t) override {}
  int32_t getIndex() override { return 0; }
  void setIndex(int32_t) override {}
  void handleInput(const tes2::io::InputState*, float) override {}
  tes2::world::ICamera* getCamera() override { return nullptr; }
  IObject* getVehicle() override { return controlled; }
  bool setVehicle(IObject*, int32_t) override { return false; }
  int32_t getInputId() override { return 0; }
  int32_t getId() override { return 1; }
  void setId(int32_t) override {}
  void setRemote(bool) override {}
  bool isRemote() override { return false; }
  void setBot(bool) override {}
  bool isBot() override { return false; }

  IObject* controlled = nullptr;

 private:
  std::string m_name = "local";
};

class SonarTest : public TemplateScriptWorld {
 protected:
  void SetUp() override {
    TemplateScriptWorld::SetUp();
    run(line("create SimpleObject hull") + line("create SonarObject passive") + line("create SonarObject scanner") +
        line("scanForEnemySonars 1") + line("create SonarObject radar") + line("enableRadarMode 1"));
  }
  void TearDown() override {
    for (auto [vehicle, sonar] : m_vehicles) {
      vehicle->removeChild(sonar);
      sonar->release();
      vehicle->release();
    }
    for (ArmorDouble* armor : m_armor) armor->release();
    TemplateScriptWorld::TearDown();
  }

  // A vehicle of the team at the position, with a sonar of the template that
  // is on (a player took the vehicle) unless said otherwise.
  std::pair<VehicleDouble*, SonarObject*> vehicle(int32_t team, const Vec3& at, const char* sonarTemplate,
                                                  bool sonarOn = true) {
    auto* root = new VehicleDouble(find("hull"));
    root->setTeam(team);
    auto* armor = new ArmorDouble();
    m_armor.push_back(armor);
    root->setComponent(tes2::world::CIArmor, armor);
    root->setPosition(at);
    auto* sonar = static_cast<SonarObject*>(find(sonarTemplate)->createObject());
    root->addChild(sonar);
    sonar->setPosition(at);
    if (sonarOn) sonar->setFlags(tes2::world::OFHasUpdate, 0);
    m_vehicles.emplace_back(root, sonar);
    return {root, sonar};
  }

  std::vector<std::pair<VehicleDouble*, SonarObject*>> m_vehicles;
  std::vector<ArmorDouble*> m_armor;
};

TEST_F(SonarTest, ANewSonarNeitherDrawsNorUpdates) {
  auto [root, sonar] = vehicle(1, {}, "passive", false);
  EXPECT_EQ(sonar->getFlags() & (tes2::world::OFVisible | tes2::world::OFHasUpdate), 0u);
  EXPECT_EQ(findSonar(root), sonar);
  EXPECT_EQ(sonar->getPingTimer(), 0.0f);
}

TEST_F(SonarTest, ScanPingsByTheNearestActivePassiveEnemySonar) {
  struct Case {
    const char* what;
    int32_t team;
    Vec3 at;
    const char* sonar;
    bool on;
    float ping;
  };
  const Case cases[] = {
      {"enemy 30 m away", 2, {30, 0, 0}, "passive", true, 1.2f},
      {"enemy 5 m away", 2, {0, 0, 5}, "passive", true, 0.4f},
      {"enemy 40 m across, 100 m below", 2, {40, -100, 0}, "passive", true, 1.6f},
      {"enemy beyond the radius", 2, {45, 0, 30}, "passive", true, 0.0f},
      {"own team", 1, {30, 0, 0}, "passive", true, 0.0f},
      {"unmanned enemy", 2, {30, 0, 0}, "passive", false, 0.0f},
      {"scanning enemy", 2, {30, 0, 0}, "scanner", true, 0.0f},
  };
  for (const Case& c : cases) {
    auto [ownRoot, own] = vehicle(1, {}, "scanner");
    auto [target, targetSonar] = vehicle(c.team, c.at, c.sonar, c.on);
    own->scanAmong({nullptr, ownRoot, target});
    EXPECT_NEAR(own->getPingTimer(), c.ping, 1e-5f) << c.what;
  }
}

TEST_F(SonarTest, NearerTargetShortensThePingAndScanningSonarsNeverFindEachOther) {
  auto [ownRoot, own] = vehicle(1, {}, "scanner");
  auto [far, farSonar] = vehicle(2, {30, 0, 0}, "passive");
  auto [near, nearSonar] = vehicle(2, {10, 0, 0}, "passive");
  own->scanAmong({far, near});
  EXPECT_NEAR(own->getPingTimer(), 0.4f, 1e-5f);
  own->scanAmong({far});  // a farther target does not lengthen a pending ping
  EXPECT_NEAR(own->getPingTimer(), 0.4f, 1e-5f);

  auto [otherRoot, other] = vehicle(2, {20, 0, 0}, "scanner");
  own->scanAmong({otherRoot});
  other->scanAmong({ownRoot});
  EXPECT_EQ(other->getPingTimer(), 0.0f);
}

TEST_F(SonarTest, APendingPingCountsDownOnlyForAPlayerAtASonarPosition) {
  auto [ownRoot, own] = vehicle(1, {}, "scanner");
  auto [target, targetSonar] = vehicle(2, {30, 0, 0}, "passive");
  own->scanAmong({target});
  ASSERT_NEAR(own->getPingTimer(), 1.2f, 1e-5f);
  // No local player: nothing happens.
  own->update(0.5f, 0);
  EXPECT_NEAR(own->getPingTimer(), 1.2f, 1e-5f);

  auto* players = new tes2::world::PlayerManager();
  tes2::world::g_playerManager = players;
  auto* player = new LocalPlayerDouble();
  players->setLocalPlayer(player);
  run(line("create PlayerControlObject hullSeat") + line("create PlayerControlObject sonarSeat") +
      line("sonarPos 1"));
  // The positions come from their own pool.
  playerControlObjectPool().create();
  IObject* hullSeat = find("hullSeat")->createObject();
  IObject* sonarSeat = find("sonarSeat")->createObject();

  // At a position without sonar, or in the idle phase: still nothing.
  player->controlled = hullSeat;
  own->update(0.5f, 0);
  player->controlled = sonarSeat;
  own->update(0.5f, c_sonarIdlePhase);
  EXPECT_NEAR(own->getPingTimer(), 1.2f, 1e-5f);

  // The ping comes due after 1.2 s; the scan runs every 0.1 s meanwhile.
  for (int step = 0; step < 35; ++step) own->update(1.0f / 30.0f, 0);
  EXPECT_GT(own->getPingTimer(), 0.0f);
  EXPECT_GT(own->getScanTimer(), 0.0f);
  EXPECT_LE(own->getScanTimer(), c_sonarScanInterval);
  own->update(1.0f / 30.0f, 0);
  own->update(1.0f / 30.0f, 0);
  EXPECT_EQ(own->getPingTimer(), 0.0f);

  players->setLocalPlayer(nullptr);
  tes2::world::g_playerManager = nullptr;
  players->release();
  player->release();
  hullSeat->release();
  sonarSeat->release();
  playerControlObjectPool().release();
}

TEST_F(SonarTest, ContactsLieBelowASonarAndAboveARadar) {
  auto [ownRoot, own] = vehicle(1, {0, -10, 0}, "passive");
  auto [level, a] = vehicle(2, {10, -10, 0}, "passive");
  auto [deep, b] = vehicle(2, {0, -35, 20}, "passive");
  auto [across, c] = vehicle(2, {40, -110, 0}, "passive");  // 40 across, 100 below: out of range
  auto [above, d] = vehicle(2, {0, 15, 0}, "passive");
  auto [bare, e] = vehicle(2, {0, -20, 0}, "passive");
  bare->setComponent(tes2::world::CIArmor, nullptr);
  std::vector<SonarObjectImpl::Contact> contacts{{nullptr, 0.0f}};
  const ObjectList candidates{ownRoot, level, deep, across, above, bare};
  own->collectContactsAmong(candidates, contacts);
  EXPECT_EQ(contacts, (std::vector<SonarObjectImpl::Contact>{{ownRoot, 1.0f}, {level, 1.0f}, {deep, 0.5f}}));

  auto [radarRoot, radar] = vehicle(1, {0, -10, 0}, "radar");
  radar->collectContactsAmong(candidates, contacts);
  EXPECT_EQ(contacts, (std::vector<SonarObjectImpl::Contact>{{ownRoot, 1.0f}, {level, 1.0f}, {above, 1.5f}}));
}

TEST_F(SonarTest, SonarAndObstacleValuesAreNotWritten) {
  run(line("create Bundle plainBundle") + line("create SonarObject s") + line("detectionRadius 80") +
      line("scanForEnemySonars 1") + line("enableRadarMode 1") + line("create Obstacle o") + line("damage 12.5"));
  EXPECT_EQ(run(line("damage")), "12.5");
  EXPECT_EQ(find<ObstacleTemplate>("o")->damage, 12.5f);
  tes2::world::g_objectTemplateManager->setActiveTemplate(find("s"));
  EXPECT_EQ(run(line("detectionRadius")) + run(line("scanForEnemySonars")) + run(line("enableRadarMode")), "8011");
  EXPECT_EQ(run(line("damage")), "Unknown object or method!");
  const std::string plain = body(script("plainBundle"));
  EXPECT_EQ(body(script("s")), plain);
  EXPECT_EQ(body(script("o")), plain);
}

using AreaTest = TemplateScriptWorld;

TEST_F(AreaTest, RadiusAndPointsWidenTheBoundsWhichNeverShrink) {
  run(line("create AreaObject a") + line("triggerRadius -7"));
  auto* a = find<AreaObjectTemplate>("a");
  EXPECT_EQ(run(line("triggerRadius")), "7");
  EXPECT_EQ(a->bounds().min, Vec3(-14, -14, -14));
  EXPECT_EQ(a->bounds().max, Vec3(14, 14, 14));
  run(line("triggerRadius 1"));
  EXPECT_EQ(a->bounds().max, Vec3(14, 14, 14));

  run(line("create AreaObject b") + line("triggerRadius 2") + line("addLinePoint 10/-5"));
  auto* b = find<AreaObjectTemplate>("b");
  EXPECT_EQ(b->bounds().min, Vec3(-4, -4, -9));
  EXPECT_EQ(b->bounds().max, Vec3(14, 4, 4));
  EXPECT_TRUE(b->bounds().dirty);
}

TEST_F(AreaTest, WriterPutsTheRadiusBeforeThePointsSoTheyReadBack) {
  run(line("create AreaObject a") + line("triggerRadius 2") + line("addLinePoint 10/-5") +
      line("addLinePoint -3.5/0") + line("addLinePoint 0,7") + line("create Bundle plainBundle"));
  const std::string plain = body(script("plainBundle"));
  const std::string written = body(script("a"));
  const std::string own = line("triggerRadius 2") + line("addLinePoint 10/-5") + line("addLinePoint -3.5/0") +
                          line("addLinePoint 0/7");
  EXPECT_EQ(written, plain + own);

  run(line("create AreaObject copy") + own);
  auto* a = find<AreaObjectTemplate>("a");
  auto* copy = find<AreaObjectTemplate>("copy");
  EXPECT_EQ(copy->bounds().min, a->bounds().min);
  EXPECT_EQ(copy->bounds().max, a->bounds().max);
  EXPECT_EQ(copy->linePoints().size(), 3u);
  // A fresh area writes its radius only.
  run(line("create AreaObject fresh"));
  EXPECT_EQ(body(script("fresh")), plain + line("triggerRadius 0"));
}

}  // namespace
}  // namespace orka::ks::test
