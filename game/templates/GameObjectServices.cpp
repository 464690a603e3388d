#include "game/templates/GameObjectServices.h"

#include <cfloat>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/world/EntryAndSpawnPoints.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/FireArmsTemplate.h"

namespace orka::ks {

using namespace tes2::world;

bool g_editorActive = false;

bool isClientGame() { return g_game && g_game->queryInterface(IID_IGameClient); }

IArmor* nearestArmor(IObject* object) {
  for (IObject* node = object; node; node = node->getParent())
    if (auto* armor = static_cast<IArmor*>(node->getComponent(CIArmor, IID_IArmor))) return armor;
  return nullptr;
}

IPlayerControlObject* controlOf(IObject* object) {
  return object ? tes2::queryAs<IPlayerControlObject>(object, IID_IPlayerControlObject) : nullptr;
}

IPlayerControlObject* controlAbove(IObject* object) {
  for (IObject* node = object; node; node = node->getParent())
    if (IPlayerControlObject* control = controlOf(node)) return control;
  return nullptr;
}

bool isHandOrVehicleFireArm(IObject* object) {
  const ClassId kind = templateClassOf(object);
  return kind == CLSID_FireArmsTemplate || kind == CLSID_HandFireArmsTemplate;
}

int32_t ammoTypeOf(IObject* fireArm) {
  if (!fireArm || !fireArm->getTemplate()) return -1;
  auto* t = fireArm->getTemplate()->queryTemplateInterface(CLSID_FireArmsTemplate);
  return t ? static_cast<FireArmsTemplate*>(t)->ammoType : -1;
}

namespace {

bool isDestroyed(IObject* from) {
  IArmor* armor = nearestArmor(from);
  return armor && armor->isDestroyed();
}

bool isEntryPoint(IObject* object) {
  return templateClassOf(object) == CLSID_EntryPointTemplate && object->queryInterface(IID_IEnterable);
}

float entryRadiusOf(IObject* entryPoint) {
  return static_cast<EntryPointTemplate*>(entryPoint->getTemplate())->entryRadius;
}

bool passesMode(int32_t mode, float distance, float radius, IObject* entryPoint) {
  if (mode == 0) return distance < radius;
  if (mode == 1) return distance < entryRadiusOf(entryPoint);
  return false;
}

IObject* objectOf(IPlayerControlObject* control) { return tes2::queryAs<IObject>(control, IID_IObject); }

}  // namespace

IPlayerControlObject* findEntryPointNear(const tes2::Vec3& position, int32_t team, float radius, int32_t mode,
                                         IPlayerControlObject** taken) {
  if (taken) *taken = nullptr;
  if (g_editorActive || !g_objectManager) return nullptr;
  ObjectList found;
  g_objectManager->getObjectsInSphere(position, radius, found, nullptr);
  IPlayerControlObject* bestFree = nullptr;
  float bestFreeDistance = 100000.0f;
  float bestTakenDistance = FLT_MAX;
  // The radius squared is the limit as the game has always measured it.
  const float limit = radius * radius;
  for (IObject* entry : found) {
    if (!isEntryPoint(entry)) continue;
    IPlayerControlObject* target = controlAbove(entry);
    IObject* targetObject = target ? objectOf(target) : nullptr;
    if (!targetObject) continue;
    float distance = std::sqrt((entry->getPosition() - position).lengthSquared());
    if (!target->getPlayer()) {
      if (isDestroyed(entry)) continue;
      distance = std::floor(distance * 100.0f) / 100.0f;
      if (!passesMode(mode, distance, radius, entry) || distance > limit || distance > bestFreeDistance) continue;
      if (distance == bestFreeDistance && bestFree) {
        IObject* best = objectOf(bestFree);
        if (best && best->getTemplate() && (best->getTemplate()->getFlags() & 0x1)) continue;
      }
      IPlayerControlObject* rootControl = controlOf(getRootParent(targetObject));
      if (!rootControl) continue;
      const int32_t owner = rootControl->getTeam();
      if (owner != team && owner != 0) continue;
      bestFree = target;
      bestFreeDistance = distance;
    } else if (taken) {
      if (isDestroyed(entry)) continue;
      if (!passesMode(mode, distance, radius, entry) || distance > limit || distance >= bestTakenDistance) continue;
      *taken = target;
      bestTakenDistance = distance;
    }
  }
  return bestFree;
}

IPlayerControlObject* getVehicleEntryIfNear(IObject* vehicle, const tes2::Vec3& position, float radius,
                                            bool useEntryRadius) {
  if (g_editorActive) return nullptr;
  IPlayerControlObject* control = controlAbove(vehicle);
  if (!control || control->getPlayer()) return nullptr;
  IArmor* armor = nearestArmor(vehicle);
  if (!armor || armor->isDestroyed()) return nullptr;
  IObject* entry = findEntryPointPart(objectOf(control));
  if (!entry || templateClassOf(entry) != CLSID_EntryPointTemplate) return nullptr;
  if (useEntryRadius) radius = entryRadiusOf(entry);
  const tes2::Vec3 offset = vehicle->getPosition() - position;
  return radius * radius >= offset.lengthSquared() ? control : nullptr;
}

IObject* findEntryPointPart(IObject* object) {
  if (!object) return nullptr;
  std::deque<IObject*> queue;
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) queue.push_back(child);
  while (!queue.empty()) {
    IObject* part = queue.front();
    queue.pop_front();
    if (part->queryInterface(IID_IEnterable)) return part;
    if (controlOf(part)) continue;
    for (IObject* child = part->getFirstChild(); child; child = child->getNextSibling()) queue.push_back(child);
  }
  return nullptr;
}

namespace {

void addWeaponsBelow(IObject* object, IPlayerControlObject* control) {
  for (IObject* part = object->getFirstChild(); part; part = part->getNextSibling()) {
    const ClassId kind = templateClassOf(part);
    if (kind == CLSID_FireArmsTemplate || kind == CLSID_HandFireArmsTemplate || kind == CLSID_FireArmsBundleTemplate)
      control->addWeapon(part);
    else if (!controlOf(part))
      addWeaponsBelow(part, control);
  }
}

}  // namespace

void collectWeapons(IObject* object, IPlayerControlObject* control) {
  if (!object || !control) return;
  control->clearWeapons();
  addWeaponsBelow(object, control);
}

}  // namespace orka::ks
