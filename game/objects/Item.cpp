#include "game/objects/Item.h"

#include "engine/core/Debug.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/objects/IItemHolder.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/ItemTemplate.h"

namespace orka::ks {

using namespace tes2::world;

namespace {

// A step that repeats a predicted one; nothing may turn twice.
constexpr uint32_t c_repeatedPrediction = 0x4;

IItemHolder* holderOf(IObject* holder) { return tes2::queryAs<IItemHolder>(holder, IID_IItemHolder); }

}  // namespace

IObject* objectOfItem(IItem* item) { return item ? tes2::queryAs<IObject>(item, IID_IObject) : nullptr; }

BlockPool& itemPool() {
  static BlockPool pool(sizeof(Item), 256);
  return pool;
}

void* ItemImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(itemPool(), size);
}

void ItemImpl::operator delete(void* block) noexcept { itemPool().free(block); }

ItemImpl::ItemImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {
  ItemTemplate* t = itemTemplate();
  if (!t) return;
  m_itemType = t->getItemType();
  m_team = t->getTeam();
  if (t->yawSpeed != 0.0f) setFlags(OFHasUpdate, 0);
}

ItemTemplate* ItemImpl::itemTemplate() const {
  return m_template ? static_cast<ItemTemplate*>(m_template->queryTemplateInterface(CLSID_ItemTemplate)) : nullptr;
}

tes2::IBase* ItemImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IItem) return &m_part;
  return BundleImpl::queryInterface(iid);
}

void ItemImpl::update(float tickTime, uint32_t updateFlags) {
  BundleImpl::update(tickTime, updateFlags);
  ItemTemplate* t = itemTemplate();
  // Carried items never turn; dropped ones turn about their own up axis.
  if ((updateFlags & c_repeatedPrediction) || !t || t->yawSpeed == 0.0f || getParent()) return;
  tes2::Mat4 transform = getTransform();
  transform.rotateAroundAxis(transform.row(1), t->yawSpeed);
  setTransform(transform);
}

void ItemImpl::createNetworkable() { createNetworkableOfClass(CLSID_ItemNetworkable); }

void ItemImpl::pickUp(IPlayer* player, IObject* holder) {
  if (player) m_ownerId = player->getId();
  if (IItemHolder* items = holderOf(holder)) items->addItem(this, getItemIndex());
}

void ItemImpl::drop(IPlayer*, IObject* holder) {
  m_ownerId = -1;
  if (IItemHolder* items = holderOf(holder)) items->removeItemObject(this);
}

bool ItemImpl::activate() {
  if (m_active) return false;
  m_active = true;
  setFlags(0, OFDisabled);
  setUpdateGroup(0);
  return true;
}

void ItemImpl::deactivate() {
  if (!m_active) return;
  m_active = false;
  setFlags(OFDisabled, 0);
}

int32_t ItemImpl::getItemIndex() {
  ItemTemplate* t = itemTemplate();
  return t ? t->getItemIndex() : -1;
}

void ItemImpl::setTeam(int32_t team) {
  ItemTemplate* t = itemTemplate();
  if (t && t->getTeamChange()) m_team = team;
}

IObject* ItemTemplate::createObject() { return new Item(this); }

}  // namespace orka::ks
