#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/geom/PortalMesh.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/PortalManager.h"
#include "tests/common/StubGame.h"
#include "tests/engine/geom/RecordBytes.h"

namespace orka::tes2::world::test {
namespace {

// A room 10 wide about its object's origin: a window (portal 0) in the +z
// wall and a doorway (portal 1) in the -x wall, both facing out.
geom::PortalMesh* makeRoomPortals() {
  const std::vector<std::vector<Vec3>> polygons = {
      {{-1, 1, 5}, {-1, 3, 5}, {1, 3, 5}, {1, 1, 5}},
      {{-5, 0, -1}, {-5, 3, -1}, {-5, 3, 1}, {-5, 0, 1}},
  };
  geom::test::Bytes b;
  b.i32(1).i32(static_cast<int32_t>(polygons.size()));
  for (const auto& polygon : polygons) {
    b.i32(static_cast<int32_t>(polygon.size()));
    for (const Vec3& v : polygon) b.vec3(v);
  }
  auto* mesh = new geom::PortalMesh();
  io::MemoryStream* stream = geom::test::streamOf(b.data);
  mesh->read(static_cast<io::IMemoryStream*>(stream));
  stream->release();
  return mesh;
}

class Recorder final : public IPortalListener {
 public:
  Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void onPortalEvent(const PortalEvent& event) override {
    m_log.push_back(m_name + " " + std::to_string(event.getKind()) + " " + std::to_string(event.getPortalId()));
    passer = event.getPasser();
    cell = event.getCell();
  }
  IObject* passer = nullptr;
  IObject* cell = nullptr;

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

class PortalManagerTest : public ::testing::Test {
 protected:
  PortalManagerTest() {
    manager()->initGrid({-100, -100}, {100, 100}, 0, {});
    m_room = makeGriddedObject({5, 0, 5}, 9.0f);
    static_cast<FakeGeometry*>(static_cast<geom::IGeometry*>(m_room->getComponent(CIGeometry, geom::IID_IGeometry)))
        ->portalMesh = static_cast<geom::IPortalMesh*>(m_mesh);
    manager()->updateGrid();
    m_walker = new PlayerObject();
    m_walker->setPosition({-5, 1, 5});
  }
  ~PortalManagerTest() override {
    m_portals->unregisterPasser(m_walker);
    m_portals->unregisterCell(m_room);
    m_portals->release();
    m_walker->release();
    m_mesh->release();
  }
  IObjectManager* manager() { return m_world.manager(); }
  void walkTo(const Vec3& position) {
    m_walker->setPosition(position);
    m_portals->update(0.05f);
  }
  std::vector<IObject*> inside() {
    std::vector<IObject*> passers;
    portalCellOf(m_room)->getPassers(passers);
    return passers;
  }

  WorldEnvironment m_world;
  geom::PortalMesh* m_mesh = makeRoomPortals();
  IObject* m_room = nullptr;
  IObject* m_walker = nullptr;
  PortalManager* m_portals = new PortalManager();
};

TEST_F(PortalManagerTest, DoorwayRaisesOneEnteredAndOneLeftEventInListenerOrder) {
  m_portals->registerCell(m_room);
  m_portals->registerPasser(m_walker, {});
  std::vector<std::string> log;
  Recorder global("global", log), cell("cell", log), passer("passer", log);
  for (int32_t kind : {0, 1}) {
    m_portals->addListener(kind, &global);
    ASSERT_TRUE(m_portals->addCellListener(kind, m_room, &cell));
    ASSERT_TRUE(m_portals->addPasserListener(kind, m_walker, &passer));
    m_portals->addListener(kind, &global);  // once per kind
  }

  m_portals->update(0.05f);  // still: nothing crossed
  EXPECT_TRUE(log.empty());
  walkTo({5, 1, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"global 0 1", "cell 0 1", "passer 0 1"}));
  EXPECT_EQ(passer.passer, m_walker);
  EXPECT_EQ(passer.cell, m_room);
  EXPECT_EQ(inside(), std::vector<IObject*>{m_walker});
  EXPECT_EQ(portalPasserOf(m_walker)->getCurrentCell(), m_room);

  // Within the room, across an inner wall, nothing is raised.
  log.clear();
  walkTo({8, 1, 2});
  walkTo({8, 1, 2});
  walkTo({5, 1, 5});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(portalPasserOf(m_walker)->getCurrentCell(), m_room);

  walkTo({-5, 1, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"global 1 1", "cell 1 1", "passer 1 1"}));
  EXPECT_TRUE(inside().empty());
  EXPECT_EQ(portalPasserOf(m_walker)->getCurrentCell(), nullptr);

  // Through the window on the way back in: the window's id.
  log.clear();
  m_portals->removeListener(0, &global);
  ASSERT_TRUE(m_portals->removeCellListener(0, m_room, &cell));
  walkTo({5, 2, 15});
  EXPECT_TRUE(log.empty());  // outside all along
  walkTo({5, 2, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"passer 0 0"}));
}

TEST_F(PortalManagerTest, RegistrationAndListenersNeedTheComponents) {
  std::vector<std::string> log;
  Recorder nobody("nobody", log);
  EXPECT_FALSE(m_portals->addPasserListener(0, m_walker, &nobody));
  EXPECT_FALSE(m_portals->addCellListener(0, m_room, &nobody));
  m_portals->unregisterCell(m_room);  // not a cell: nothing happens
  m_portals->registerPasser(m_walker, {0, 1, 0});
  m_portals->registerPasser(m_walker, {0, 2, 0});  // replaces the entry
  EXPECT_EQ(portalPasserOf(m_walker)->getOffset(), (Vec3{0, 2, 0}));
  EXPECT_TRUE(m_portals->removePasserListener(1, m_walker, &nobody));
  m_portals->unregisterPasser(m_walker);
  EXPECT_EQ(portalPasserOf(m_walker), nullptr);
  EXPECT_FALSE(m_portals->removePasserListener(1, m_walker, &nobody));

  // Registration puts nobody inside, even a passer that starts there.
  m_walker->setPosition({5, 1, 5});
  m_portals->registerCell(m_room);
  m_portals->registerPasser(m_walker, {});
  m_portals->update(0.05f);
  EXPECT_EQ(portalPasserOf(m_walker)->getCurrentCell(), nullptr);

  // Without showStats nothing is drawn and no drawer is made.
  m_portals->drawDebug();
  EXPECT_FALSE(m_portals->hasDebugDrawer());
  // Switched on, the drawer is made once; without a renderer it draws nothing.
  m_portals->setShowStats(true);
  m_portals->drawDebug();
  m_portals->drawDebug();
  EXPECT_TRUE(m_portals->hasDebugDrawer());
}

class AiLevelGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return nullptr; }
  bool isAiLevel() override { return aiLevel; }
  bool aiLevel = true;
};

// Simple objects register themselves: a portal-passing template's objects as
// passers when made, a root whose mesh has portals as a cell when started;
// both leave the manager when they go, and only in a level run with the AI.
TEST_F(PortalManagerTest, SimpleObjectsOfAnAiLevelRegisterThemselvesAndLeaveWhenTheyGo) {
  AiLevelGame game;
  IGame* previousGame = g_game;
  IPortalManager* previousManager = g_portalManager;
  g_game = &game;
  g_portalManager = m_portals;
  auto* walkers = new SimpleObjectTemplate();
  walkers->isPortalPassing = true;
  walkers->portalPassingPosition = {0, 1, 0};
  auto* houses = new SimpleObjectTemplate();
  for (bool aiLevel : {true, false}) {
    game.aiLevel = aiLevel;
    IObject* walker = walkers->createObject();
    IObject* house = houses->createObject();
    auto* geometry = new FakeGeometry(9.0f);
    geometry->portalMesh = static_cast<geom::IPortalMesh*>(m_mesh);
    house->setComponent(CIGeometry, geometry->base());
    geometry->release();
    house->setPosition({5, 0, 5});
    walker->setPosition({-5, 0, 5});
    house->start();
    walker->start();
    EXPECT_EQ(portalPasserOf(walker) != nullptr, aiLevel);
    EXPECT_EQ(portalCellOf(house) != nullptr, aiLevel);
    if (aiLevel) {
      EXPECT_FLOAT_EQ(portalPasserOf(walker)->getOffset().y, 1.0f);
      // The manager follows the object: through the doorway of the fixture's gridded room.
      m_portals->registerCell(m_room);
      std::vector<std::string> log;
      Recorder passer("passer", log);
      ASSERT_TRUE(m_portals->addPasserListener(PEKEntered, walker, &passer));
      m_portals->update(0.05f);
      walker->setPosition({5, 0, 5});
      m_portals->update(0.05f);
      EXPECT_EQ(log, std::vector<std::string>{"passer 0 1"});
      EXPECT_EQ(passer.cell, m_room);
      m_portals->unregisterCell(m_room);
    }
    walker->release();
    house->release();
    // Gone from the manager: a tick finds nobody to move and no cell to offer.
    EXPECT_FALSE(m_portals->addPasserListener(PEKEntered, walker, nullptr));
    m_portals->update(0.05f);
  }
  walkers->release();
  houses->release();
  g_portalManager = previousManager;
  g_game = previousGame;
}

}  // namespace
}  // namespace orka::tes2::world::test
