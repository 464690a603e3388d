// The world batch of Object: the active object's template, name, placement,
// rotation and flags, and the grid set-up.
#include "engine/core/Angles.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/TemplateReference.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/WorldModule.h"

namespace orka::tes2::world {

namespace {

IObject* activeObject() { return g_objectManager ? g_objectManager->getActiveObject() : nullptr; }
bool hasActiveObject() { return activeObject() != nullptr; }
bool hasObjectManager() { return g_objectManager != nullptr; }

ConsoleObject s_object("Object", c_fullAccess);

ConsoleFunction s_template(
    worldCommandBatch(), "template", CKReadOnlyProperty, "const IObjectTemplate*", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(writeObjectTemplate(activeObject()->getTemplate())); },
    &hasActiveObject, true);
ConsoleFunction s_name(
    worldCommandBatch(), "name", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(activeObject()->getName()); },
    [](ConsoleFunction& c) { activeObject()->setName(c.argText(0)); }, &hasActiveObject, true);
ConsoleFunction s_absolutePosition(
    worldCommandBatch(), "absolutePosition", CKProperty, "Pos3",
    [](ConsoleFunction& c) { c.setResultVec3(activeObject()->getPosition()); },
    [](ConsoleFunction& c) { activeObject()->setPosition(c.argVec3(0)); }, &hasActiveObject, true);

// A child turns relative to its parent, a root in the world.
bool inParentFrame(IObject* object) {
  auto* seen = static_cast<IObject*>(object->queryInterface(IID_IObject));
  return seen && seen->getParent();
}

ConsoleFunction s_rotation(
    worldCommandBatch(), "rotation", CKProperty, "Vec3",
    [](ConsoleFunction& c) {
      IObject* o = activeObject();
      c.setResultVec3(getRotationFromMatrix(inParentFrame(o) ? o->getRelativeTransform() : o->getTransform()));
    },
    [](ConsoleFunction& c) {
      IObject* o = activeObject();
      bool relative = inParentFrame(o);
      Mat4 m = relative ? o->getRelativeTransform() : o->getTransform();
      Vec3 position = m.row(3);
      m = Mat4::identity();
      m.setRow(3, position, 1.0f);
      Vec3 angles = c.argVec3(0);
      if (angles.x != 0.0f) m.rotateAroundAxis(m.row(1), angles.x);
      if (angles.y != 0.0f) m.rotateAroundAxis(m.row(0), angles.y);
      if (angles.z != 0.0f) {
        Mat4 roll;
        roll.makeAxisRotation(m.row(2), angles.z);
        Mat4 turned = m;
        turned.multiplyRotation(m, roll);
        m = turned;
      }
      if (relative)
        o->setRelativeTransform(m);
      else
        o->setTransform(m);
    },
    &hasActiveObject, true);
ConsoleFunction s_initGrid(
    worldCommandBatch(), "initGrid", CKMethod, "void", {"Vec2", "Vec2", "int", "Vec3"}, 4, 4,
    [](ConsoleFunction& c) { g_objectManager->initGrid(c.argVec2(0), c.argVec2(1), c.argInt(2), c.argVec3(3)); },
    &hasObjectManager, true);

template <uint32_t Bit>
void getFlag(ConsoleFunction& c) {
  c.setResultBool((activeObject()->getFlags() & Bit) != 0);
}
template <uint32_t Bit>
void setFlag(ConsoleFunction& c) {
  if (c.argBool(0))
    activeObject()->setFlags(Bit, 0);
  else
    activeObject()->setFlags(0, Bit);
}
template <uint32_t Bit>
void setFlagRecursive(ConsoleFunction& c) {
  if (c.argBool(0))
    setFlagsRecursive(activeObject(), Bit, 0);
  else
    setFlagsRecursive(activeObject(), 0, Bit);
}

#define OBJECT_FLAG(name, bit) \
  ConsoleFunction s_##name(worldCommandBatch(), #name, CKProperty, "bool", &getFlag<bit>, &setFlag<bit>, \
                           &hasActiveObject, true);
#define OBJECT_FLAG_RECURSIVE(name, bit)                                                                   \
  ConsoleFunction s_##name(worldCommandBatch(), #name, CKMethod, "void", {"bool"}, 1, 1, &setFlagRecursive<bit>, \
                           &hasActiveObject, true);
OBJECT_FLAG(isVisible, OFVisible)
OBJECT_FLAG(isInTweakMode, OFTweakMode)
OBJECT_FLAG(hasUpdate, OFHasUpdate)
OBJECT_FLAG(hasCollision, OFCollision)
OBJECT_FLAG(isInGrid, OFInGrid)
OBJECT_FLAG(hasDynamicShadow, OFDynamicShadow)
OBJECT_FLAG(isSaveable, OFSaveable)
OBJECT_FLAG(isVisibleInEditor, OFVisibleInEditor)
OBJECT_FLAG_RECURSIVE(setIsInTweakModeRecursive, OFTweakMode)
OBJECT_FLAG_RECURSIVE(setIsVisibleRecursive, OFVisible)
OBJECT_FLAG_RECURSIVE(setIsSaveableRecursive, OFSaveable)
OBJECT_FLAG_RECURSIVE(setIsDisabledRecursive, OFDisabled)

}  // namespace

}  // namespace orka::tes2::world
