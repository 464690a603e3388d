#include "tests/game/objects/flags/FlagWorld.h"

#include "engine/core/Mat4.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/IItem.h"
#include "game/objects/IItemHolder.h"
#include "game/templates/FlagTemplate.h"

namespace orka::ks::test {

using namespace tes2::world;

tes2::IBase* FlagGame::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IGameServer && server) return static_cast<IGameServer*>(this);
  return iid == tes2::IID_IBase ? static_cast<IGame*>(this) : nullptr;
}

void FlagGame::scoreEvent(IPlayer* player, int32_t kind, int32_t, int32_t, int32_t) {
  scores.push_back({player ? player->getId() : -1, kind});
}

void FlagGame::pickUpItem(IObject* item, IPlayer* player, IObject* holder) {
  if (IItem* part = tes2::queryAs<IItem>(item, IID_IItem)) part->pickUp(player, holder);
}

void FlagGame::dropItem(IObject* item, IPlayer* player, IObject* holder) {
  if (IItem* part = tes2::queryAs<IItem>(item, IID_IItem)) part->drop(player, holder);
}

IObject* FlagGame::spawnObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& angles) {
  if (refuseSpawns || !objectTemplate) return nullptr;
  IObject* made = objectTemplate->createObject();
  if (!made) return nullptr;
  tes2::Mat4 placement;
  placement.rotateByAngles(angles);
  placement.setRow(3, position, 1.0f);
  made->setTransform(placement);
  made->start();
  spawned.push_back(made);
  return made;
}

void FlagWorld::SetUp() {
  ObjectWorld::SetUp();
  game = new FlagGame();
  g_game = game;
  g_spawnGame = game;
  tes2::geom::gTerrain = &terrain;
  m_playerManager = new PlayerManager();
  g_playerManager = m_playerManager;
  const std::string out = run(
      "ObjectTemplate.create KsSoldier Soldier\n"
      "ObjectTemplate.create Flag flag\n"
      "ObjectTemplate.radius 2\n"
      "ObjectTemplate.timeToReSpawn 10\n"
      "ObjectTemplate.teamChange 1\n"
      "ObjectTemplate.create FlagBase axisBase\n"
      "ObjectTemplate.team 1\n"
      "ObjectTemplate.radius 5\n"
      "ObjectTemplate.flagTemplate flag\n"
      "ObjectTemplate.setFlagLocation 0/0/2 90/0/0\n"
      "ObjectTemplate.create FlagBase alliesBase\n"
      "ObjectTemplate.team 2\n"
      "ObjectTemplate.radius 5\n"
      "ObjectTemplate.flagTemplate flag\n"
      "ObjectTemplate.setFlagLocation 0/0/2 90/0/0\n");
  ASSERT_EQ(out, "SoldierflagaxisBasealliesBase");
}

void FlagWorld::TearDown() {
  // The flags leave their carriers first, so destroying a soldier does not take them along.
  for (IObject* flag : game->spawned)
    if (flag->getParent()) flag->getParent()->removeChild(flag);
  releaseObjects();
  for (IObject* flag : game->spawned) flag->destroy();
  game->spawned.clear();
  bases.clear();
  g_playerManager = nullptr;
  m_playerManager->release();
  for (FlagPlayer* player : players) player->release();
  players.clear();
  tes2::geom::gTerrain = nullptr;
  g_spawnGame = nullptr;
  g_game = nullptr;
  game->release();
  ObjectWorld::TearDown();
}

FlagBaseImpl* FlagWorld::makeBase(const std::string& templateName, const Vec3& position) {
  auto* base = dynamic_cast<FlagBaseImpl*>(make(templateName));
  if (!base) return nullptr;
  base->setPosition(position);
  base->start();
  bases.push_back(base);
  return base;
}

FlagPlayer* FlagWorld::makePlayer(int32_t team, const Vec3& position) {
  auto* player = new FlagPlayer(static_cast<int32_t>(players.size()) + 1, team);
  player->soldier = make("Soldier");
  if (player->soldier) player->soldier->setPosition(position);
  players.push_back(player);
  m_playerManager->addPlayer(player);
  return player;
}

void FlagWorld::step(int32_t count) {
  constexpr float c_step = 1.0f / 30.0f;
  for (int32_t i = 0; i < count; ++i) {
    for (FlagBaseImpl* base : bases)
      if (!(base->getFlags() & OFDisabled)) base->update(c_step, 0);
    for (FlagBaseImpl* base : bases) {
      FlagImpl* flag = base->getFlag();
      if (flag && !(flag->getFlags() & OFDisabled)) flag->update(c_step, 0);
    }
  }
}

void FlagWorld::kill(FlagPlayer* player) {
  player->alive = false;
  auto* holder = tes2::queryAs<IItemHolder>(player->soldier, IID_IItemHolder);
  if (IObject* flag = holder ? holder->getItem(c_flagItemIndex) : nullptr)
    game->dropItem(flag, player, player->soldier);
}

}  // namespace orka::ks::test
