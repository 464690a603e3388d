#include "tests/game/objects/soldieractions/ActionsWorld.h"

#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/AsmState.h"
#include "engine/geom/NullTerrain.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IArmor.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsPools.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/ProjectileTemplate.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::test {

using namespace tes2::world;
using tes2::Vec3;

void RecordingEventLog::beginEvent(const std::string& name, IPlayer* player) {
  m_open = name + " player=" + (player ? std::to_string(player->getId()) : "none");
}
void RecordingEventLog::addIntParam(const std::string& name, int32_t value) {
  m_open += " " + name + "=" + std::to_string(value);
}
void RecordingEventLog::writeStringParam(const std::string& name, const std::string& value) {
  m_open += " " + name + "=" + value;
}
void RecordingEventLog::endEvent() { events.push_back(m_open); }

namespace {

// Level ground at the null terrain's height.
class FlatGround final : public tes2::geom::TerrainDefaults {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::geom::IID_ITerrain ? this : nullptr;
  }
};
FlatGround s_ground;

struct StateRow {
  const char* name;
  int32_t flags;
};
const StateRow c_states[] = {
    {"Stand", 0},
    {"Crouch", AsmIsCrouching},
    {"Lie", AsmIsLying},
    {"Lb_ParachuteFall", 0},
    {"Lb_ParachuteOpen", 0},
    {"Ub_ParachuteOpen", 0},
    {"Lb_ParachuteHitGround", 0},
    {"Ub_ParachuteHitGround", 0},
    {"HandSign_Freeze", 0},
    {"HandSign_1", 0},
    {"HandSign_2", 0},
    {"HandSign_3", 0},
    {"HandSign_4", 0},
    {"HandSign_5", 0},
    {"HandSign_6", 0},
    {"Lb_Jet", 0},
    {"Ub_Jet", 0},
};

}  // namespace

void ActionsWorld::SetUp() {
  ObjectWorld::SetUp();
  createPhysicsPools();
  createArmorPool();
  projectilePool().create();
  g_objectManager->initGrid({-500.0f, -500.0f}, {500.0f, 500.0f}, 0, {});
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  for (const StateRow& row : c_states) {
    machine->createState(row.name);
    if (row.flags) machine->getState(machine->findStateIndex(row.name))->setFlag(row.flags);
  }
  files->add("Objects/Soldiers/Soldier.ske", skeletonFile({{"Bip01", {}}, {"Bip01 Spine", {0.0f, 1.0f, 0.0f}}}));
  m_savedTerrain = tes2::geom::gTerrain;
  tes2::geom::gTerrain = &s_ground;
  m_game = new FireArmsGame();
  g_game = m_game;
  g_eventLog = &m_log;
  g_kitPartSound = &m_sound;
  // The soldier's own answers (installed at start) reach its actions.
}

void ActionsWorld::TearDown() {
  g_kitPartSound = nullptr;
  g_eventLog = nullptr;
  for (IObject* object : m_carried)
    if (IObject* parent = object->getParent()) parent->removeChild(object);
  releaseObjects();
  for (IObject* object : m_carried) object->destroy();
  m_carried.clear();
  ObjectWorld::TearDown();
  tes2::geom::gTerrain = m_savedTerrain;
  g_game = nullptr;
  m_game->release();
  for (PlayerDouble* player : m_players) player->release();
  projectilePool().release();
  releaseArmorPool();
  releasePhysicsPools();
}

KsSoldierImpl* ActionsWorld::soldier(const Vec3& position, int32_t playerId, const std::string& templateName) {
  KsSoldierImpl* made = soldierObjectOf(make(templateName));
  if (!made) return nullptr;
  PhysicsNode* node = PhysicsNode::make<PhysicsNode>();
  node->setOwner(made);
  made->setComponent(CIPhysicsNode, node);
  node->release();
  node->setPosition(position);
  place(made, position, 0.5f);
  if (playerId >= 0) {
    auto* player = new PlayerDouble();
    player->id = playerId;
    m_players.push_back(player);
    made->setPlayer(player, true);
  }
  made->setAnimationState(KsSoldierImpl::c_lowerBody, "Stand", true);
  return made;
}

IArmor* ActionsWorld::giveArmor(IObject* object, float maximum, float hitPoints) {
  IArmor* armor = physicsComponentPools().createArmor(nullptr);
  armor->setOwner(object);
  armor->setMaxHitPoints(maximum);
  armor->setHitPoints(hitPoints);
  object->setComponent(CIArmor, armor);
  armor->release();
  return armor;
}

void ActionsWorld::place(IObject* object, const Vec3& position, float radius) {
  auto* geometry = new tes2::world::test::FakeGeometry(radius);
  object->setComponent(CIGeometry, geometry->base());
  geometry->release();
  // Filed anew where it stands by the next grid update.
  object->setFlags(0, OFInGrid);
  object->setPosition(position);
  object->setFlags(OFCollision, 0);
  object->setFlags(OFInGrid, 0);
}

IObject* ActionsWorld::makeCarried(const std::string& templateName) {
  IObjectTemplate* t = find(templateName);
  IObject* object = t ? t->createObject() : nullptr;
  if (object) m_carried.push_back(object);
  return object;
}

void ActionsWorld::fileGrid() { g_objectManager->updateGrid(); }

int32_t ActionsWorld::state(const char* name) {
  return tes2::geom::getAnimationStateMachine()->findStateIndex(name);
}

}  // namespace orka::ks::test
