#pragma once
// Free functions the world object code shares: root look-up, recursive flags,
// geometry look-ups through children and level-of-detail objects, subtree
// searches by template class, the object-tree collector of the line queries,
// and the text form of object and player references.
#include <string>

#include "engine/core/IBase.h"
#include "engine/world/Culler.h"
#include "engine/world/RootParent.h"

namespace orka::tes2::geom {
class IGeometry;
class ICollisionMesh;
class IPortalMesh;
}  // namespace orka::tes2::geom

namespace orka::tes2::world {

class IObject;
class IObjectFilter;
class IPlayer;

// True when the game runs as the server.
bool isServer();
// The object first, then each child's whole subtree in chain order.
void setFlagsRecursive(IObject* object, uint32_t set, uint32_t clear);

// The template class of the object's template; 0 without a template.
ClassId templateClassOf(IObject* object);

geom::IGeometry* findGeometry(IObject* object, IObject** owner = nullptr);
geom::IPortalMesh* findMeshInstance(IObject* object, IObject** owner = nullptr);
geom::ICollisionMesh* findCollisionMesh(IObject* object, IObject** owner = nullptr);

// False without a geometry template manager, a template of that name or an instance.
bool attachGeometry(IObject* object, const std::string& geometryTemplateName);

// Appends the object and the descendants filter accepts, leaving out every
// subtree whose top prune accepts; only the first level of a LOD object.
void collectObjectTree(IObject* object, ObjectList& list, IObjectFilter* filter, IObjectFilter* prune);

namespace WorldObject {
IObject* findChildByTemplateId(IObject* object, ClassId wanted, ClassId stop);
IObject* findInSiblingsByTemplateId(IObject* node, ClassId wanted, ClassId stop);
}  // namespace WorldObject
IObject* findChildObject(IObject* node, ClassId wanted, ClassId key, ClassId stop);

// "NoObject", the name, or "id" and the id.
std::string writeObjectReference(IObject* object);
// One word: "id" (any case) with an optional sign and digits is an id looked
// up among collision objects, then non-collision objects, then all objects;
// any other word is a name. Null when nothing matches.
IObject* readObjectReference(const std::string& text);
std::string writePlayerReference(IPlayer* player);
IPlayer* readPlayerReference(const std::string& text);

// Releases the current spawn point manager and makes one of classId in its place.
IBase* replaceSpawnPointManager(ClassId classId);

}  // namespace orka::tes2::world
