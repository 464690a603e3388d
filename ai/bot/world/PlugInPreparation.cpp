// What the plug-ins derive, once, from the first object they serve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/bot/world/AIMeshCache.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectViews.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIWorld.h"
#include "engine/geom/ICollision.h"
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
  // The armor's whole hit points, not those of the moment: a first object
  // that was wounded (or spawned short of its maximum) read as whole, and
  // every other object of the template at those hit points read as healed.
  fullHitPoints = armor ? std::max(armor->getMaxHitPoints(), armor->getHitPoints()) - armor->getCriticalDamage()
                        : c_unarmoredHitPoints;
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

namespace orka::ks::ai {

void AICoverPlugIn::prepare(AIObjectAdapter& aiObject) {
  if (prepared) return;
  world::IObject* object = aiObject.getWorldObject();
  IAIWorld* aiWorld = IAIWorld::instance();
  tes2::geom::IGeometry* geometry = object && aiWorld ? aiWorld->findGeometryInSubtree(object) : nullptr;
  float volume = 0.0f;
  if (geometry) {
    const tes2::BoundingBox& box = geometry->getBoundingBox();
    const tes2::Vec3 size = box.max - box.min;
    volume = size.x * size.y * size.z;
    const tes2::Mat4 transform = aiObject.getTransform();
    tes2::Vec3 corners[8];
    for (int corner = 0; corner < 8; ++corner) {
      const tes2::Vec3 local((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                             (corner & 4) ? box.max.z : box.min.z);
      corners[corner] = local;
      const tes2::Vec3 p = transform.transformPoint(local);
      worldBoxMin = corner == 0 ? p : tes2::Vec3(std::min(worldBoxMin.x, p.x), std::min(worldBoxMin.y, p.y), std::min(worldBoxMin.z, p.z));
      worldBoxMax = corner == 0 ? p : tes2::Vec3(std::max(worldBoxMax.x, p.x), std::max(worldBoxMax.y, p.y), std::max(worldBoxMax.z, p.z));
    }
    coverHeight = worldBoxMax.y - worldBoxMin.y;
    outline.clear();
    outline.fromBox(corners, tes2::Mat4::identity());
  }
  if (coverValue == -1.0f) {
    auto* armor = object ? static_cast<world::IArmor*>(object->getComponent(world::CIArmor, world::IID_IArmor)) : nullptr;
    coverValue = armor && armor->getHitPoints() != 0.0f ? volume / armor->getHitPoints() : volume * 100000.0f;
  }
  faces.clear();
  if (tes2::geom::ICollisionMesh* mesh = object ? world::findCollisionMesh(object) : nullptr) {
    const tes2::geom::CollisionVertex* vertices = mesh->getVertices();
    const tes2::geom::CollisionMeshFace* meshFaces = mesh->getFaces();
    for (int32_t i = 0; vertices && meshFaces && i < mesh->getFaceCount(); ++i) {
      const tes2::Vec3& a = vertices[meshFaces[i].vertex[0]].position;
      const tes2::Vec3& b = vertices[meshFaces[i].vertex[1]].position;
      const tes2::Vec3& c = vertices[meshFaces[i].vertex[2]].position;
      Face face;
      face.centroid = (a + b + c) * (1.0f / 3.0f);
      face.normal = cross(b - a, c - a);
      const float lengthSquared = face.normal.lengthSquared();
      face.normal = lengthSquared < 1.0f / 8388608.0f ? tes2::Vec3() : face.normal * (1.0f / std::sqrt(lengthSquared));
      // The upright plane through the centre along the face: its normal is
      // the face normal turned a quarter about the vertical.
      tes2::Vec3 along(-face.normal.z, 0.0f, face.normal.x);
      const float alongSquared = along.lengthSquared();
      along = alongSquared < 1.0f / 8388608.0f ? tes2::Vec3() : along * (1.0f / std::sqrt(alongSquared));
      for (const tes2::Vec3* v : {&a, &b, &c}) {
        const float distance = dot(*v - face.centroid, along);
        face.positiveExtent = std::max(face.positiveExtent, distance);
        face.negativeExtent = std::min(face.negativeExtent, distance);
      }
      faces.push_back(face);
    }
  }
  AIMeshTriangles triangles;
  aiMeshCorners.clear();
  if (object && readAIMesh(geometryNameOf(object), triangles)) aiMeshCorners = std::move(triangles.corners);
  prepared = true;
}

}  // namespace orka::ks::ai
