#include "tests/game/objects/items/ItemsWorld.h"

#include "engine/world/ObjectFlags.h"

namespace orka::ks::test {

tes2::IBase* EventItemImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IItem) return static_cast<IItem*>(this);
  return PlayerObjectImpl::queryInterface(iid);
}

bool EventItemImpl::activate() {
  if (active) return false;
  active = true;
  setFlags(0, tes2::world::OFDisabled);
  return true;
}

void EventItemImpl::deactivate() {
  active = false;
  setFlags(tes2::world::OFDisabled, 0);
}

void ItemsWorld::SetUp() {
  ObjectWorld::SetUp();
  run("ObjectTemplate.create KsSoldier Soldier\n");
}

void ItemsWorld::TearDown() {
  // The items leave the soldier first, so destroying him does not take them along.
  for (tes2::world::IObject* item : m_kept)
    if (item->getParent()) item->getParent()->removeChild(item);
  releaseObjects();
  for (tes2::world::IObject* item : m_kept) item->destroy();
  m_kept.clear();
  ObjectWorld::TearDown();
}

KsSoldierImpl* ItemsWorld::makeSoldier() { return soldierObjectOf(make("Soldier")); }

EventItemImpl* ItemsWorld::makeItem(int32_t ownIndex) {
  auto* item = new EventItem();
  item->ownIndex = ownIndex;
  keep(item);
  return item;
}

}  // namespace orka::ks::test
