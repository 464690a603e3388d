#pragma once
// The object world with a soldier template of twelve item slots, items made
// from item templates with the index the test gives, and a carried item
// double that records the events it is given.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldObject.h"
#include "game/objects/IItem.h"
#include "game/objects/KsSoldier.h"
#include "tests/game/objects/bundles/ObjectWorld.h"

namespace orka::ks::test {

// An item that remembers the events it was given; its own index is the test's.
class EventItemImpl : public tes2::world::PlayerObjectImpl, public IItem {
 public:
  uint32_t addRef() override = 0;
  uint32_t release() override = 0;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  void pickUp(tes2::world::IPlayer*, tes2::world::IObject*) override {}
  void drop(tes2::world::IPlayer*, tes2::world::IObject*) override {}
  void setOwnerId(int32_t id) override { ownerId = id; }
  int32_t getOwnerId() override { return ownerId; }
  void setItemType(int32_t) override {}
  int32_t getItemType() override { return 0; }
  bool activate() override;
  void deactivate() override;
  int32_t getItemIndex() override { return ownIndex; }
  bool isSelectable() override { return true; }
  void handleEvent(int32_t event, intptr_t) override { events.push_back(event); }

  int32_t ownIndex = -1;
  int32_t ownerId = -1;
  bool active = true;
  std::vector<int32_t> events;

 protected:
  explicit EventItemImpl(tes2::world::IObjectTemplate* t) : PlayerObjectImpl(t) {}
};
using EventItem = tes2::world::ObjectShell<EventItemImpl, tes2::world::CLSID_PlayerObject>;

class ItemsWorld : public ObjectWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  KsSoldierImpl* makeSoldier();
  // A carried item double with that own index; the world releases it.
  EventItemImpl* makeItem(int32_t ownIndex);
  // The world takes the object out of its parent and destroys it at the end.
  void keep(tes2::world::IObject* object) { m_kept.push_back(object); }

  std::vector<tes2::world::IObject*> m_kept;
};

}  // namespace orka::ks::test
