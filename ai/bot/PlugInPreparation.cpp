// What the plug-ins derive, once, from the first object they serve.
#include <algorithm>
#include <vector>

#include "ai/bot/AIObjectAdapter.h"
#include "ai/bot/AIObjectViews.h"
#include "ai/bot/AITemplates.h"
#include "ai/bot/AIWeaponObject.h"
#include "engine/core/BoundingBox.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/Camera.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"

namespace orka::ks::ai {

namespace world = tes2::world;

void AIPhysicalPlugIn::prepare(world::IObject* object) {
  if (prepared || !object) return;
  auto* armor = static_cast<world::IArmor*>(object->getComponent(world::CIArmor, world::IID_IArmor));
  fullHitPoints = armor ? armor->getHitPoints() - armor->getCriticalDamage() : c_unarmoredHitPoints;
  if (auto* node = static_cast<world::IPhysicsNode*>(object->getComponent(world::CIPhysicsNode, world::IID_IPhysicsNode)))
    mass = node->getMass();
  if (tes2::geom::IGeometry* geometry = world::findGeometry(object)) {
    const tes2::BoundingBox& box = geometry->getBoundingBox();
    const tes2::Vec3 size = box.max - box.min;
    volume = size.x * size.y * size.z;
    extent = std::max({size.x, size.y, size.z});
  }
  prepared = true;
}

void AIUnitPlugIn::computeStrength(world::IObject* object) {
  totalAmmunition = 0;
  battleStrength.fill(0);
  world::IPlayerControlObject* control = controlObjectOf(object);
  if (!control) return;
  strengthComputed = true;
  for (world::IObject* weapon : control->getWeapons()) {
    AIWeaponData* data = weaponDataOf(weapon);
    const int32_t ammunition = data ? data->getAmmunition() : 0;
    if (!data || ammunition == 0) continue;
    if (ammunition > 0) totalAmmunition += ammunition;
    for (int32_t type = 0; type < CSTNumberOfTypes; ++type)
      battleStrength[size_t(type)] = std::max(battleStrength[size_t(type)], data->getTemplate().getStrength(type));
  }
}

void AIArmamentPlugIn::prepareWeapons(world::IObject* object) {
  // The weapons' templates carry what the AI reads of their projectiles; the
  // preparation only has to happen once an object with weapons is seen.
  if (controlObjectOf(object)) weaponsPrepared = true;
}

bool AIControlInfoPlugInBase::prepareCamera(AIObjectAdapter& aiObject) {
  if (cameraPrepared) return true;
  world::IObject* object = aiObject.getWorldObject();
  world::IPlayerControlObject* control = controlObjectOf(object);
  if (!control) return false;
  const uint8_t inputId = object->getInputId();
  // Breadth first from the object; the cameras of its control object ordered
  // by camera id, an equal id behind the one found first.
  std::vector<world::IObject*> queue{object};
  world::IObject* best = nullptr;
  int32_t bestId = 0;
  for (size_t i = 0; i < queue.size(); ++i) {
    world::IObject* node = queue[i];
    if (auto* camera = static_cast<world::ICamera*>(node->queryInterface(world::IID_ICamera)))
      if (node->getInputId() == inputId && (!best || camera->getCameraId() < bestId)) {
        best = node;
        bestId = camera->getCameraId();
      }
    for (world::IObject* child = node->getFirstChild(); child; child = child->getNextSibling()) queue.push_back(child);
  }
  if (!best) return false;
  tes2::Mat4 inverseObject;
  inverseObject.setInverseOrthonormal(object->getTransform());
  cameraTransform.multiply(best->getTransform(), inverseObject);
  cameraInverse.setInverseOrthonormal(cameraTransform);
  cameraPrepared = true;
  return true;
}

}  // namespace orka::ks::ai
