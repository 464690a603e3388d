#include "tests/game/templates/depot/DepotWorld.h"

#include "engine/world/IArmor.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/physics/Armor.h"

namespace orka::ks::test {

void DepotWorld::SetUp() {
  ProjectileWorld::SetUp();
  createArmorPool();
  m_server = new ServerGame();
  g_game = m_server;
  m_players = new PlayerManager();
  g_playerManager = m_players;
}

void DepotWorld::TearDown() {
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    if (IObject* parent = (*it)->getParent()) parent->removeChild(*it);
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) (*it)->release();
  releaseArmorPool();
  g_playerManager = nullptr;
  m_players->release();
  for (KsTestPlayer* p : m_playerList) p->release();
  g_game = m_game;
  m_server->release();
  ProjectileWorld::TearDown();
}

IObjectTemplate* DepotWorld::makeTemplate(const std::string& type, const std::string& name, const std::string& lines) {
  const std::string out = run("ObjectTemplate.create " + type + " " + name + "\n" + lines + "\n");
  if (out != name) ADD_FAILURE() << out;
  return g_objectTemplateManager->findTemplate(name);
}

UnitImpl* DepotWorld::unit(const std::string& templateName, const Vec3& position, int32_t team) {
  auto* made = new Unit(g_objectTemplateManager->findTemplate(templateName));
  made->control.team = team;
  made->setPosition(position);
  made->start();
  m_objects.push_back(made);
  return made;
}

FireArmImpl* DepotWorld::fireArm(UnitImpl* holder, int32_t ammoType) {
  const std::string name = "gun" + std::to_string(ammoType);
  if (!g_objectTemplateManager->findTemplate(name))
    makeTemplate("FireArms", name, "ObjectTemplate.ammoType " + std::to_string(ammoType) + "\n");
  auto* made = new FireArm(g_objectTemplateManager->findTemplate(name));
  m_objects.push_back(made);
  holder->control.addWeapon(made);
  return made;
}

IObject* DepotWorld::object(const std::string& templateName, const Vec3& position) {
  IObject* made = g_objectTemplateManager->findTemplate(templateName)->createObject();
  made->setPosition(position);
  made->start();
  m_objects.push_back(made);
  return made;
}

KsTestPlayer* DepotWorld::player(int32_t team, IObject* soldier) {
  auto* made = new KsTestPlayer(static_cast<int32_t>(m_playerList.size()) + 1, team);
  made->soldier = soldier;
  m_playerList.push_back(made);
  m_players->addPlayer(made);
  return made;
}

UnitImpl* DepotWorld::soldier(const Vec3& position, int32_t team, float missing) {
  if (!g_objectTemplateManager->findTemplate("soldier")) {
    auto* t = static_cast<SimpleObjectTemplate*>(makeTemplate("KsSoldier", "soldier"));
    t->hasArmor = true;
    t->hitPoints = 100;
    t->maxHitPoints = 100;
  }
  UnitImpl* made = unit("soldier", position, team);
  if (missing > 0.0f) nearestArmorOf(made)->setHitPoints(100.0f - missing);
  return made;
}

IArmor* DepotWorld::nearestArmorOf(IObject* object) {
  return static_cast<IArmor*>(object->getComponent(CIArmor, IID_IArmor));
}

float DepotWorld::hitPoints(IObject* object) { return nearestArmorOf(object)->getHitPoints(); }

}  // namespace orka::ks::test
