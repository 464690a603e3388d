#include "tests/game/objects/vehicles/VehicleWorld.h"

#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/SkeletonPools.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/core/ModuleBase.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SeatObject.h"
#include "tools/content/SkeletonFile.h"

using namespace orka::content;

namespace orka::ks::test {

using namespace tes2::world;

tes2::IBase* RecordingServer::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IGameServer && server) return static_cast<IGameServer*>(this);
  return iid == tes2::IID_IBase ? static_cast<IGame*>(this) : nullptr;
}

namespace {

FakeSession* s_session = nullptr;

// Recorded, then given to the soldier as the game would.
void recordPose(IObject* soldier, uint32_t flags, const std::string& lower, const std::string& upper) {
  if (s_session) s_session->poses.emplace_back(soldier, flags);
  poseSoldierInVehicle(soldier, flags, lower, upper);
}

}  // namespace

void VehicleWorld::SetUp() {
  TemplateScriptWorld::SetUp();
  tes2::geom::createSkeletonPools();
  soldierPool().create();
  playerControlObjectPool().create();
  seatObjectPool().create();
  // Mobile nodes for the submarine, armour for the soldiers.
  m_physics = createPhysicsModule();
  tes2::g_classManager->registerModule(m_physics);
  m_physics->init();
  g_physicsNodeManager = new PhysicsNodeManager();
  createArmorPool();
  m_files.add("Objects/Soldiers/Soldier.ske", orka::content::writeSkeletonFile(1, {{"Bip01", 0xFFFF}}));
  tes2::geom::destroyAnimationStateMachine();
  tes2::geom::initAnimationStateMachine();
  g_game = &m_server;
  g_soldierSession = &m_session;
  g_vehicleSession = &m_session;
  s_session = &m_session;
  g_setVehiclePose = &recordPose;
  run("ObjectTemplate.create KsSoldier Soldier\n"
      "ObjectTemplate.createSkeleton Objects/Soldiers/Soldier.ske\n"
      "ObjectTemplate.hasArmor 1\n");
}

void VehicleWorld::TearDown() {
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
    IObject* object = *it;
    if (object->getParent()) object->getParent()->removeChild(object);
    object->destroy();
  }
  for (TestPlayer* player : m_players) player->release();
  g_vehicleSession = nullptr;
  g_setVehiclePose = &poseSoldierInVehicle;
  s_session = nullptr;
  g_soldierSession = nullptr;
  g_game = nullptr;
  tes2::geom::destroyAnimationStateMachine();
  g_physicsNodeManager->release();
  g_physicsNodeManager = nullptr;
  m_physics->shutdown();
  m_physics->release();
  TemplateScriptWorld::TearDown();
  releaseArmorPool();
  playerControlObjectPool().release();
  seatObjectPool().release();
  soldierPool().release();
  tes2::geom::releaseSkeletonPools();
}

IObject* VehicleWorld::build(const std::string& templateName) {
  IObjectTemplate* t = find(templateName);
  IObject* object = t ? t->createObject() : nullptr;
  if (!object) return nullptr;
  object->start();
  m_objects.push_back(object);
  return object;
}

IObject* VehicleWorld::buildSoldier() { return build("Soldier"); }

TestPlayer* VehicleWorld::spawnPlayer(int32_t id, IObject* soldier) {
  auto* player = new TestPlayer(id);
  m_players.push_back(player);
  player->vehicle = soldier;
  player->vehicleInputId = 0;
  return player;
}

}  // namespace orka::ks::test
