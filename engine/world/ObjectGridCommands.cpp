// The ObjectGrid console object: the extent of a level's objects and of its
// "track", and the grid set up over them.
#include "engine/core/BoundingBox.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/core/Debug.h"
#include "engine/geom/GeomUtil.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectGridCommands.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world {

namespace {

struct Box {
  Vec3 min{100000.0f, 100000.0f, 100000.0f};
  Vec3 max{-100000.0f, -100000.0f, -100000.0f};
  void add(const Vec3& p) {
    if (min.x >= p.x) min.x = p.x;
    if (min.y >= p.y) min.y = p.y;
    if (min.z >= p.z) min.z = p.z;
    if (max.x < p.x) max.x = p.x;
    if (max.y < p.y) max.y = p.y;
    if (max.z < p.z) max.z = p.z;
  }
};

std::string boxText(const Box& box) { return geom::vectorText(box.min) + " " + geom::vectorText(box.max); }

bool hasManager() { return g_objectManager != nullptr; }

Box saveableBox() {
  Box box;
  if (!g_objectManager) return box;
  for (const auto& [id, object] : g_objectManager->getCollisionObjectMap())
    if (object->getFlags() & OFSaveable) box.add(object->getPosition());
  return box;
}

// The "track" object's geometry box in the world; false without a track that has geometry.
bool trackBox(Vec3& first, Vec3& second) {
  IObject* track = g_objectManager ? g_objectManager->findObjectByName("track") : nullptr;
  geom::IGeometry* geometry = track ? findGeometry(track) : nullptr;
  if (!geometry) return false;
  const BoundingBox& box = geometry->getBoundingBox();
  first = box.min + track->getPosition();
  second = box.max + track->getPosition();
  return true;
}

// Declared before the commands so that they join it.
ConsoleObject s_objectGrid("ObjectGrid", c_fullAccess);

ConsoleFunction s_getMinMaxObject(worldCommandBatch(), "getMinMaxObject", CKMethod, "std::string", {}, 0, 0,
                                  [](ConsoleFunction& c) { c.setResultText(objectGrid::getMinMaxObject()); },
                                  &hasManager);
ConsoleFunction s_getMinMaxTrack(worldCommandBatch(), "getMinMaxTrack", CKMethod, "std::string", {}, 0, 0,
                                 [](ConsoleFunction& c) { c.setResultText(objectGrid::getMinMaxTrack()); },
                                 &hasManager);
ConsoleFunction s_listObjectsOutsideMinMax(
    worldCommandBatch(), "listObjectsOutsideMinMax", CKMethod, "std::string", {"Vec3", "Vec3"}, 2, 2,
    [](ConsoleFunction& c) { c.setResultText(objectGrid::listObjectsOutsideMinMax(c.argVec3(0), c.argVec3(1))); },
    &hasManager);
ConsoleFunction s_autoInit(worldCommandBatch(), "autoInit", CKMethod, "void", {"int"}, 0, 1,
                           [](ConsoleFunction& c) {
                             auto grid = objectGrid::autoInitArguments(c.argumentCount() ? c.argInt(0) : 5);
                             // An empty level leaves the start box inverted, over which the grid never finishes.
                             if (grid.min.x > grid.max.x || grid.min.y > grid.max.y) {
                               ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "ObjectGrid.autoInit: no objects to set the grid over";
                               return;
                             }
                             g_objectManager->initGrid(grid.min, grid.max, grid.levels, grid.heights);
                           },
                           &hasManager);

}  // namespace

namespace objectGrid {

std::string getMinMaxObject() { return boxText(saveableBox()); }

std::string getMinMaxTrack() {
  Vec3 first, second;
  return trackBox(first, second) ? geom::vectorText(first) + " " + geom::vectorText(second) : std::string("No Track");
}

std::string listObjectsOutsideMinMax(const Vec3& min, const Vec3& max) {
  std::string text;
  if (!g_objectManager) return text;
  for (const auto& [id, object] : g_objectManager->getCollisionObjectMap()) {
    const Vec3 p = object->getPosition();
    if (p.x < min.x || p.y < min.y || p.z < min.z || p.x > max.x || p.y > max.y || p.z > max.z)
      text += writeObjectReference(object) + "\n";
  }
  return text;
}

GridArguments autoInitArguments(int32_t levels) {
  Box box = saveableBox();
  Vec3 first, second;
  if (trackBox(first, second)) {
    box.add(first);
    box.add(second);
  }
  return {{box.min.x, box.min.z}, {box.max.x, box.max.z}, levels, {box.min.y, box.max.y, box.max.y + 500.0f}};
}

}  // namespace objectGrid

}  // namespace orka::tes2::world
