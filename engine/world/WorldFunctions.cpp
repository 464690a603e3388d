#include "engine/world/WorldFunctions.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/ClassManager.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/world/ILodObject.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world {

bool lodForceFirstChild = false;

IObject* getFirstLodLevel(ILodObject* lod) {
  auto* object = queryAs<IObject>(lod, IID_IObject);
  if (!object) return nullptr;
  lodForceFirstChild = true;
  IObject* first = object->getFirstChild();
  lodForceFirstChild = false;
  return first;
}

bool isServer() { return g_game && g_game->queryInterface(IID_IGameServer); }

void setFlagsRecursive(IObject* object, uint32_t set, uint32_t clear) {
  if (!object) return;
  object->setFlags(set, clear);
  if (!object->queryInterface(IID_IObject)) return;
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
    setFlagsRecursive(child, set, clear);
}

ClassId templateClassOf(IObject* object) {
  IObjectTemplate* objectTemplate = object ? object->getTemplate() : nullptr;
  return objectTemplate ? objectTemplate->getClassId() : 0;
}

namespace {

geom::IGeometry* geometryMember(IObject* object) {
  return object ? static_cast<geom::IGeometry*>(object->getComponent(CIGeometry, CIGeometry)) : nullptr;
}

// The LOD object whose first level holds the geometry of an object's first
// child c, as the geometry look-ups search for it.
ILodObject* findLodObject(IObject* c) {
  ClassId classId = templateClassOf(c);
  if (classId == CLSID_PlayerControlObjectTemplate) return nullptr;
  if (classId == CLSID_LodObjectTemplate) {
    auto* lod = queryAs<ILodObject>(c, IID_ILodObject);
    ILodSelector* selector = lod ? lod->getLodSelector() : nullptr;
    if (selector && selector->getClassId() == CLSID_DistCompareLodSelector) return lod;
  }
  IObject* found = findChildObject(c->getFirstChild(), CLSID_LodObjectTemplate, CLSID_DistCompareLodSelector,
                                   CLSID_PlayerControlObjectTemplate);
  if (!found)
    found = findChildObject(c->getNextSibling(), CLSID_LodObjectTemplate, CLSID_DistCompareLodSelector,
                            CLSID_PlayerControlObjectTemplate);
  return found ? queryAs<ILodObject>(found, IID_ILodObject) : nullptr;
}

// The steps shared by the three look-ups: the own component (asked through
// iid), else the first level of a LOD object below.
IBase* lookUp(IObject* object, IObject** owner, InterfaceId iid, bool fromMember) {
  if (!object) return nullptr;
  if (fromMember) {
    if (geom::IGeometry* geometry = geometryMember(object)) {
      if (owner) *owner = object;
      return geometry;
    }
  } else if (IBase* own = object->getComponent(CIGeometry, iid)) {
    return own;
  }
  auto* self = queryAs<IObject>(object, IID_IObject);
  if (!self) return nullptr;
  if (fromMember && !(self->getFlags() & OFHasChildren)) return nullptr;
  IObject* c = self->getFirstChild();
  if (!c) return nullptr;
  auto view = [&](IObject* level) -> IBase* {
    geom::IGeometry* geometry = geometryMember(level);
    if (!geometry) return nullptr;
    return fromMember ? geometry : geometry->queryInterface(iid);
  };
  if (auto* lod = queryAs<ILodObject>(c, IID_ILodObject)) {
    if (IBase* found = view(getFirstLodLevel(lod))) return found;
  }
  ILodObject* lod = findLodObject(c);
  return lod ? view(getFirstLodLevel(lod)) : nullptr;
}

}  // namespace

geom::IGeometry* findGeometry(IObject* object, IObject** owner) {
  return static_cast<geom::IGeometry*>(lookUp(object, owner, CIGeometry, true));
}

geom::IPortalMesh* findMeshInstance(IObject* object, IObject** owner) {
  return static_cast<geom::IPortalMesh*>(lookUp(object, owner, geom::IID_IPortalMesh, false));
}

geom::ICollisionMesh* findCollisionMesh(IObject* object, IObject** owner) {
  return static_cast<geom::ICollisionMesh*>(lookUp(object, owner, geom::IID_ICollisionMesh, false));
}

bool attachGeometry(IObject* object, const std::string& geometryTemplateName) {
  geom::IGeometryTemplateManager* manager = geom::g_geometryTemplateManager;
  if (!manager || !object) return false;
  geom::IGeometryTemplate* geometryTemplate = manager->getTemplate(geometryTemplateName);
  if (!geometryTemplate) return false;
  geom::IGeometry* geometry = geometryTemplate->createGeometry();
  if (!geometry) return false;
  bool attached = object->setComponent(CIGeometry, geometry);
  geometry->release();
  return attached;
}

void collectObjectTree(IObject* object, ObjectList& list, IObjectFilter* filter, IObjectFilter* prune) {
  if (!object) return;
  if (prune && prune->accept(object)) return;
  if (!filter || filter->accept(object)) list.push_back(object);
  IObject* c = object->getFirstChild();
  if (auto* lod = queryAs<ILodObject>(c, IID_ILodObject)) c = getFirstLodLevel(lod);
  for (; c; c = c->getNextSibling()) collectObjectTree(c, list, filter, prune);
}

namespace WorldObject {

IObject* findInSiblingsByTemplateId(IObject* node, ClassId wanted, ClassId stop) {
  if (!node) return nullptr;
  bool disabled = node->getFlags() & OFDisabled;
  if (!disabled) {
    ClassId classId = templateClassOf(node);
    if (classId == stop) return nullptr;
    if (classId == wanted) return node;
  }
  if (IObject* found = findInSiblingsByTemplateId(node->getNextSibling(), wanted, stop)) return found;
  if (disabled) return nullptr;
  return findInSiblingsByTemplateId(node->getFirstChild(), wanted, stop);
}

IObject* findChildByTemplateId(IObject* object, ClassId wanted, ClassId stop) {
  if (!object) return nullptr;
  IObject* first = object->getFirstChild();
  if (!first) return nullptr;
  bool disabled = first->getFlags() & OFDisabled;
  if (!disabled) {
    ClassId classId = templateClassOf(first);
    if (classId == stop) return nullptr;
    if (classId == wanted) return first;
  }
  if (IObject* found = findInSiblingsByTemplateId(first->getNextSibling(), wanted, stop)) return found;
  if (disabled) return nullptr;
  return findInSiblingsByTemplateId(first->getFirstChild(), wanted, stop);
}

}  // namespace WorldObject

IObject* findChildObject(IObject* node, ClassId wanted, ClassId key, ClassId stop) {
  for (; node; node = node->getNextSibling()) {
    ClassId classId = templateClassOf(node);
    if (classId == stop) return nullptr;
    if (classId == wanted) {
      auto* lod = queryAs<ILodObject>(node, IID_ILodObject);
      ILodSelector* selector = lod ? lod->getLodSelector() : nullptr;
      if (selector && selector->getClassId() == key) return node;
    }
    if (IObject* found = findChildObject(node->getFirstChild(), wanted, key, stop)) return found;
  }
  return nullptr;
}

std::string writeObjectReference(IObject* object) {
  if (!object) return "NoObject";
  if (!object->getName().empty()) return object->getName();
  return "id" + std::to_string(static_cast<uint32_t>(object->getId()));
}

namespace {

std::string firstWord(const std::string& text) {
  size_t begin = 0;
  while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  size_t end = begin;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  return text.substr(begin, end - begin);
}

// "id" in any case followed by an optional sign and at least one digit, nothing else.
bool readIdWord(const std::string& word, int32_t& id) {
  if (word.size() < 3 || std::tolower(static_cast<unsigned char>(word[0])) != 'i' ||
      std::tolower(static_cast<unsigned char>(word[1])) != 'd')
    return false;
  size_t i = 2;
  bool negative = false;
  if (word[i] == '+' || word[i] == '-') negative = word[i++] == '-';
  if (i >= word.size()) return false;
  int64_t value = 0;
  for (; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    if (value < (int64_t(1) << 32)) value = value * 10 + (word[i] - '0');
  }
  if (value > INT32_MAX) return false;
  id = static_cast<int32_t>(negative ? -value : value);
  return true;
}

}  // namespace

IObject* readObjectReference(const std::string& text) {
  IObjectManager* manager = g_objectManager;
  if (!manager) return nullptr;
  std::string word = firstWord(text);
  int32_t id = 0;
  if (!readIdWord(word, id)) return word.empty() ? nullptr : manager->findObjectByName(word);
  if (IObject* object = manager->getObjectById(id)) return object;
  if (IObject* object = manager->getNonCollisionObjectById(id)) return object;
  const ObjectMap& all = manager->getAllObjects();
  auto it = all.find(id);
  return it == all.end() ? nullptr : it->second;
}

std::string writePlayerReference(IPlayer* player) { return player ? player->getName() : "NoPlayer"; }

IPlayer* readPlayerReference(const std::string& text) {
  return g_playerManager ? g_playerManager->findPlayerByName(firstWord(text)) : nullptr;
}

IBase* replaceSpawnPointManager(ClassId classId) {
  if (g_spawnPointManager) {
    g_spawnPointManager->release();
    g_spawnPointManager = nullptr;
  }
  if (g_classManager) g_spawnPointManager = g_classManager->createInstance(classId, IID_ISpawnPointManager, nullptr);
  return g_spawnPointManager;
}

}  // namespace orka::tes2::world
