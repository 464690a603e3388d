#include "engine/net/ObjectTree.h"

#include "engine/net/Networkable.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayerControlObject.h"

namespace orka::tes2::net {

Hook<IObjectTreePhysics*> g_objectTreePhysics{"g_objectTreePhysics"};

namespace {

// The group flag is the node's suspended flag, which the full node and
// collision passes skip.
class WorldTreePhysics final : public IObjectTreePhysics {
 public:
  void collide(float stepLength, world::IObject* object) override {
    if (world::g_responsePhysicsManager) world::g_responsePhysicsManager->collide(stepLength, object);
  }
  void setGroupFlag(world::IPhysicsNode* node, bool on) override { node->setSuspended(on); }
};

using world::IObject;
using world::IPhysicsNode;

ClassId templateClass(IObject* object) {
  world::IObjectTemplate* t = object->getTemplate();
  return t ? t->getClassId() : 0;
}

world::IPlayerControlObject* controlObjectOf(IObject* object) {
  return queryAs<world::IPlayerControlObject>(object, world::IID_IPlayerControlObject);
}

// By template: control objects and soldiers are left out, and disabled children always.
bool visitByTemplate(IObject* child, bool includeControlObjects) {
  if (includeControlObjects) return true;
  if (child->getFlags() & world::OFDisabled) return false;
  ClassId type = templateClass(child);
  return type != world::CLSID_PlayerControlObjectTemplate && type != c_soldierTemplateClass;
}

// By interface: control objects are left out; disabled children are visited.
bool visitByInterface(IObject* child, bool includeControlObjects) {
  return includeControlObjects || !controlObjectOf(child);
}

template <class Visit, class Work>
void walkChildren(IObject* object, bool includeControlObjects, Visit visit, Work work) {
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) {
    IObject* seen = queryAs<IObject>(child, world::IID_IObject);
    if (seen && visit(seen, includeControlObjects)) work(seen);
  }
}

IPhysicsNode* nodeOf(IObject* object) {
  return static_cast<IPhysicsNode*>(object->getComponent(world::CIPhysicsNode, world::IID_IPhysicsNode));
}

void setGroup(IObject* root, bool includeControlObjects, bool on) {
  if (!root) return;
  if (IPhysicsNode* node = nodeOf(root); node && g_objectTreePhysics) g_objectTreePhysics->setGroupFlag(node, on);
  root->setUpdateGroup(on ? c_predictedUpdateGroup : 0);
  walkChildren(root, includeControlObjects, visitByInterface,
               [&](IObject* child) { setGroup(child, includeControlObjects, on); });
}

bool answersAsRoot(IObject* object) { return !object->getParent() || controlObjectOf(object); }

}  // namespace

IObjectTreePhysics& worldTreePhysics() {
  static WorldTreePhysics physics;
  return physics;
}

void updateObjectTree(IObject* root, uint32_t mode, float stepLength, bool includeControlObjects) {
  if (!root) return;
  if (root->getFlags() & world::OFHasUpdate) root->update(stepLength, mode);
  if (templateClass(root) == world::CLSID_PlayerControlObjectTemplate) {
    if (world::IPlayerControlObject* place = controlObjectOf(root)) {
      IObject* occupant = place->getOccupant();
      if (occupant && templateClass(occupant) == c_soldierTemplateClass) occupant->update(stepLength, mode);
    }
  }
  walkChildren(root, includeControlObjects, visitByTemplate,
               [&](IObject* child) { updateObjectTree(child, mode, stepLength, includeControlObjects); });
}

void updatePhysicsTree(IObject* root, bool includeControlObjects, float stepLength) {
  if (!root) return;
  IPhysicsNode* node = nodeOf(root);
  // A resting tree is stepped too, as the full pass steps it: its nodes hold
  // their rest themselves, and a part's node (a running engine) wakes it.
  if (!node) return;
  walkChildren(root, includeControlObjects, visitByTemplate,
               [&](IObject* child) { updatePhysicsTree(child, includeControlObjects, stepLength); });
  if (world::g_physicsNodeManager) world::g_physicsNodeManager->update(stepLength, node);
}

void collideObjectTree(IObject* root, bool includeControlObjects, float stepLength) {
  if (!root) return;
  if ((root->getFlags() & world::OFCollision) && root->getComponent(world::CIResponse, world::IID_IResponsePhysics) &&
      g_objectTreePhysics)
    g_objectTreePhysics->collide(stepLength, root);
  walkChildren(root, includeControlObjects, visitByTemplate,
               [&](IObject* child) { collideObjectTree(child, includeControlObjects, stepLength); });
}

void resetUpdateGroupRecursive(IObject* root, bool includeControlObjects) {
  setGroup(root, includeControlObjects, false);
}

void setUpdateGroupRecursive(IObject* root, bool includeControlObjects) { setGroup(root, includeControlObjects, true); }

void clearPredictionTree(IObject* root, bool includeControlObjects) {
  if (!root) return;
  if (Networkable* networkable = networkableOf(root)) networkable->setActive(false);
  walkChildren(root, includeControlObjects, visitByInterface,
               [&](IObject* child) { clearPredictionTree(child, includeControlObjects); });
}

void wakeTree(IObject* root, bool includeControlObjects) {
  if (!root) return;
  if (IPhysicsNode* node = nodeOf(root)) node->resetMotion();
  if (auto* response =
          static_cast<world::IResponsePhysics*>(root->getComponent(world::CIResponse, world::IID_IResponsePhysics)))
    response->resetContacts();
  walkChildren(root, includeControlObjects, visitByInterface,
               [&](IObject* child) { wakeTree(child, includeControlObjects); });
}

void enableRoot(IObject* object) {
  if (object && answersAsRoot(object)) object->setFlags(0, world::OFDisabled);
}

void disableRoot(IObject* object) {
  if (object && answersAsRoot(object)) object->setFlags(world::OFDisabled, 0);
}

bool hasUpdateGroup10(IObject* object) { return object && object->getUpdateGroup() == c_predictedUpdateGroup; }

}  // namespace orka::tes2::net
