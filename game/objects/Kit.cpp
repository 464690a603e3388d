#include "game/objects/Kit.h"

#include <string>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/Networkable.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/IItem.h"
#include "game/objects/KitServices.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/VehicleServices.h"
#include "game/templates/KitTemplate.h"

namespace orka::ks {

using namespace tes2::world;

namespace {

constexpr size_t c_reservedIndexes = 8;

bool isServer() { return g_game && g_game->queryInterface(IID_IGameServer) != nullptr; }

std::string templateName(IObject* object) {
  return object && object->getTemplate() ? object->getTemplate()->getName() : std::string();
}

IItem* itemOf(IObject* object) { return object ? tes2::queryAs<IItem>(object, IID_IItem) : nullptr; }

// Weapon networkables inside a kit: fire arms and hand fire arms only.
tes2::net::Networkable* weaponNetworkable(IObject* child) {
  const ClassId id = templateClassOf(child);
  if (id != CLSID_FireArmsTemplate && id != CLSID_HandFireArmsTemplate) return nullptr;
  return tes2::net::networkableOf(child);
}

}  // namespace

KitImpl::KitImpl(IObjectTemplate* objectTemplate) : ItemImpl(objectTemplate) { checkItemIndexes(); }

KitTemplate* KitImpl::kitTemplate() const {
  return m_template ? static_cast<KitTemplate*>(m_template->queryTemplateInterface(CLSID_KitTemplate)) : nullptr;
}

// Carried contents are disabled; the first kit of a template gives it the item order.
void KitImpl::checkItemIndexes() {
  if (!getFirstChild()) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "No objects in Kit!";
  KitTemplate* t = kitTemplate();
  const bool filling = t && t->itemIndexes.empty();
  if (filling) t->itemIndexes.reserve(c_reservedIndexes);
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling()) {
    child->setFlags(OFDisabled, 0);
    IItem* item = itemOf(child);
    if (!item) continue;
    const int32_t index = item->getItemIndex();
    for (IObject* other = getFirstChild(); other; other = other->getNextSibling()) {
      if (other == child) continue;
      other->setFlags(OFDisabled, 0);
      IItem* otherItem = itemOf(other);
      if (otherItem && otherItem->getItemIndex() == index)
        ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "")
            << templateName(this) << " Kit error, index conflic. Two or more weapons use the same item index:"
            << index << " checked KitPart:" << templateName(child);
    }
    if (filling) t->itemIndexes.push_back(index);
  }
}

tes2::IBase* KitImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_Kit) return static_cast<IObject*>(this);
  return ItemImpl::queryInterface(iid);
}

void KitImpl::stop() {
  unregisterWeaponDescriptors();
  CompositeObjectImpl::stop();
}

void KitImpl::handleEvent(int32_t, intptr_t) {
  // A carried kit is empty: its contents are with the soldier.
  if (getFirstChild() && isServer() && g_vehicleSession) g_vehicleSession->destroyObjects(this);
}

void KitImpl::createNetworkable() {
  // Without the kit networkable class in the registry a kit is not networked.
  std::string className;
  if (!tes2::g_classManager || !tes2::g_classManager->getClassName(CLSID_KitNetworkable, className)) return;
  if (!createNetworkableOfClass(CLSID_KitNetworkable))
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Failed to create KitNetworkable";
}

void KitImpl::pickUp(IPlayer*, IObject* holder) {
  KsSoldierImpl* soldier = soldierObjectOf(holder);
  if (!soldier) return;
  if (isServer() && g_objectManager) g_objectManager->noteRemovedObject(this);
  soldier->addKit(this);
}

void KitImpl::drop(IPlayer* player, IObject* holder) {
  if (KsSoldierImpl* soldier = soldierObjectOf(holder))
    for (IObject* part : soldier->activeKitParts) stopKitPartSound(part);
  ItemImpl::drop(player, holder);
}

bool KitImpl::activate() {
  if (isActive()) return false;
  ItemImpl::activate();
  KitTemplate* t = kitTemplate();
  if (isServer() && g_objectManager && t)
    g_objectManager->postMessage(static_cast<IObject*>(this), 21, t->timeToLiveAfterDeath);
  return true;
}

void KitImpl::registerWeaponDescriptors() {
  tes2::net::NetworkDescriptorManager* manager = tes2::net::g_networkDescriptorManager;
  if (!manager) return;
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling())
    if (tes2::net::Networkable* networkable = weaponNetworkable(child)) manager->createDescriptor(networkable);
}

void KitImpl::unregisterWeaponDescriptors() {
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling()) unregisterWeaponDescriptor(child);
}

void KitImpl::unregisterWeaponDescriptor(IObject* weapon) {
  tes2::net::NetworkDescriptorManager* manager = tes2::net::g_networkDescriptorManager;
  if (!manager) return;
  if (tes2::net::Networkable* networkable = weaponNetworkable(weapon); networkable && networkable->getNetworkId())
    manager->removeDescriptor(networkable->getNetworkId());
}

tes2::world::IObject* KitTemplate::createObject() { return new Kit(this); }

}  // namespace orka::ks
