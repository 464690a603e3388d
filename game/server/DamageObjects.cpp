#include "game/server/DamageObjects.h"

#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

using namespace tes2::world;

IObject* armoredUpFrom(IObject* object) {
  for (IObject* at = object; at; at = at->getParent())
    if (at->getComponent(CIArmor, IID_IArmor)) return at;
  return nullptr;
}

IArmor* armorUpFrom(IObject* object) {
  IObject* at = armoredUpFrom(object);
  return at ? static_cast<IArmor*>(at->getComponent(CIArmor, IID_IArmor)) : nullptr;
}

IPlayerControlObject* controlUpFrom(IObject* object) {
  for (IObject* at = object; at; at = at->getParent())
    if (auto* pco = tes2::queryAs<IPlayerControlObject>(at, IID_IPlayerControlObject)) return pco;
  return nullptr;
}

IPlayerControlObject* controlInTree(IObject* object) {
  if (!object) return nullptr;
  if (auto* pco = tes2::queryAs<IPlayerControlObject>(object, IID_IPlayerControlObject)) return pco;
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
    if (IPlayerControlObject* pco = controlInTree(child)) return pco;
  return nullptr;
}

IObject* rootOf(IObject* object) { return getRootParent(object); }

bool templateIs(IObject* object, uint32_t classId) {
  IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t && (t->getClassId() == classId || t->queryTemplateInterface(classId));
}

bool isSoldier(IObject* object) { return templateIs(object, CLSID_KsSoldierTemplate); }

int32_t teamOf(IPlayer* player) {
  auto* values = gameValuesOf(player);
  return values ? values->getTeam() : -1;
}

bool isAliveNow(IPlayer* player) {
  auto* values = gameValuesOf(player);
  return values && values->isAlive();
}

IPhysicsNode* physicsNodeOf(IObject* object) {
  return object ? static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode)) : nullptr;
}

}  // namespace orka::ks
