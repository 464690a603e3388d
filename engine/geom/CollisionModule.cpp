#include "engine/geom/CollisionModule.h"

#include "engine/geom/GridCollisionMesh.h"
#include "engine/geom/PortalMesh.h"
#include "engine/geom/SimpleCollisionMesh.h"

namespace orka::tes2::geom {

void CollisionModule::getClassList(std::vector<ClassEntry>& list) {
  list.push_back({CLSID_SimpleCollisionMesh, "orka.tes2.geom.CollisionMesh.Simple",
                  &createObject<SimpleCollisionMesh>});
  list.push_back({CLSID_GridCollisionMesh, "orka.tes2.geom.CollisionMesh.Grid",
                  &createObject<GridCollisionMesh>});
  list.push_back({CLSID_PortalMesh, "orka.tes2.geom.PortalMesh.standard",
                  &createObject<PortalMesh>});
}

IModule* createCollisionModule() { return new CollisionModule(); }

}  // namespace orka::tes2::geom
