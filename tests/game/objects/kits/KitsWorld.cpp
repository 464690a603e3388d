#include "tests/game/objects/kits/KitsWorld.h"

#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "game/templates/ItemTemplate.h"

namespace orka::ks::test {

using tes2::world::IObject;

tes2::IBase* KitServerGame::queryInterface(tes2::InterfaceId iid) {
  if (iid == tes2::world::IID_IGameServer) return static_cast<tes2::world::IGameServer*>(this);
  return iid == tes2::IID_IBase ? static_cast<tes2::world::IGame*>(this) : nullptr;
}

void KitsWorld::SetUp() {
  ObjectWorld::SetUp();
  files->add("Objects/Soldier.ske", skeletonFile({{"Root", {}}, {"Back", {0, 1.3f, 0}}, {"Head", {0, 1.7f, 0}}}));
  run("ObjectTemplate.create KsSoldier Soldier\n"
      "ObjectTemplate.createSkeleton Objects/Soldier.ske\n"
      "ObjectTemplate.create Item Rifle\n"
      "ObjectTemplate.create Item Pistol\n"
      "ObjectTemplate.create Item Grenade\n"
      "ObjectTemplate.create Item Pack\n"
      "ObjectTemplate.create KitPart Helmet\n"
      "ObjectTemplate.boneName Head\n"
      "ObjectTemplate.create Kit Assault\n"
      "ObjectTemplate.addTemplate Rifle\n"
      "ObjectTemplate.addTemplate Pistol\n"
      "ObjectTemplate.addTemplate Helmet\n"
      "ObjectTemplate.addTemplate Grenade\n"
      "ObjectTemplate.addTemplate Pack\n");
  const std::pair<const char*, int32_t> indexes[] = {{"Rifle", 1}, {"Pistol", 2}, {"Grenade", 3}, {"Pack", 5}};
  for (const auto& [name, index] : indexes) find<ItemTemplate>(name)->setItemIndex(index);
  tes2::world::g_objectManager->initGrid({-100, -100}, {100, 100}, 0, {});
  g_kitSession = &session;
  g_soldierSession = &session;
  g_vehicleSession = &session;
  g_soldierItemActions = &selections;
}

void KitsWorld::TearDown() {
  // Everything goes back into the kits, which take it along when destroyed.
  for (KsSoldierImpl* soldier : m_soldiers) soldier->dropKit();
  for (IObject* object : m_kept)
    if (!object->getParent()) object->destroy();
  m_kept.clear();
  releaseObjects();
  g_kitSession = nullptr;
  g_soldierSession = nullptr;
  g_vehicleSession = nullptr;
  g_soldierItemActions = nullptr;
  tes2::world::g_game = nullptr;
  ObjectWorld::TearDown();
}

KsSoldierImpl* KitsWorld::makeSoldier() {
  KsSoldierImpl* soldier = soldierObjectOf(make("Soldier"));
  if (soldier) m_soldiers.push_back(soldier);
  return soldier;
}

IObject* KitsWorld::makeKit(const std::string& templateName) {
  IObject* kit = make(templateName);
  if (kit) kit->start();
  return kit;
}

std::vector<IObject*> KitsWorld::childrenOf(IObject* object) {
  std::vector<IObject*> children;
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) children.push_back(child);
  return children;
}

std::vector<std::string> KitsWorld::childNames(IObject* object) {
  std::vector<std::string> names;
  for (IObject* child : childrenOf(object)) names.push_back(child->getTemplate()->getName());
  return names;
}

}  // namespace orka::ks::test
