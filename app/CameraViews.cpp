#include "app/CameraViews.h"

#include <cmath>

#include "engine/core/Quat.h"
#include "engine/world/Camera.h"
#include "engine/world/FreeCamera.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/RotationalBundle.h"

namespace orka::ks {

using tes2::Mat4;
using tes2::Quat;
using tes2::Vec3;
using tes2::world::IObject;
using tes2::world::IObjectTemplate;

float interpolationStart = 0.0f;
float interpolationEnd = 0.0f;
float interpolationUnderflowMs = 0.0f;
float interpolationOverflowMs = 0.0f;
int32_t objectsPassActive = 0;
bool terrainSunDirectionSet = false;
tes2::world::ObjectList visibleObjects;
std::vector<SavedTransform> savedTransforms;

namespace {

bool isCamera(IObject* object) {
  IObjectTemplate* t = object->getTemplate();
  if (!t) return false;
  const tes2::ClassId id = t->getClassId();
  return id == tes2::world::CLSID_CameraTemplate || id == tes2::world::CLSID_FreeCameraTemplate;
}

bool isRotationalBundle(IObject* object) {
  IObjectTemplate* t = object->getTemplate();
  return t && t->queryTemplateInterface(tes2::world::CLSID_RotationalBundleTemplate);
}

// A childless last sibling ends the walk, unless it is a camera or is filed in
// the object grid (a root object on its own).
bool endsWalk(IObject* object) {
  return !object->getFirstChild() && !object->getNextSibling() && !object->getCullerHandle() && !isCamera(object);
}

// Whether the walk records or interpolates the object: roots, and rotating parts of a tree.
bool takesPart(IObject* object) { return !object->getParent() || isRotationalBundle(object); }

const Mat4& ownTransform(IObject* object) {
  return object->getParent() ? object->getRelativeTransform() : object->getTransform();
}

void setOwnTransform(IObject* object, const Mat4& transform) {
  if (object->getParent()) {
    object->setRelativeTransform(transform);
  } else {
    object->setTransform(transform);
  }
}

}  // namespace

void savePreviousTransforms(IObject* object) {
  for (IObject* o = object; o; o = o->getNextSibling()) {
    if (endsWalk(o)) return;
    if (takesPart(o)) o->setPreviousTransform(ownTransform(o));
    if (IObject* child = o->getFirstChild()) savePreviousTransforms(child);
  }
}

void interpolateTransforms(IObject* object, float t) {
  for (IObject* o = object; o; o = o->getNextSibling()) {
    if (endsWalk(o)) return;
    if (takesPart(o)) {
      const Mat4 current = ownTransform(o);
      const Mat4& previous = o->getPreviousTransform();
      const Vec3 from = previous.row(3);
      const Vec3 d = current.row(3) - from;
      // Not recorded, or a jump (respawn, teleport): drawn where it is. NaN lands here too.
      if (from.y != tes2::world::c_noPreviousTransformY && std::fabs(d.y) < c_interpolationJumpHeight) {
        Quat a, b, q;
        a.fromMatrix(previous);
        b.fromMatrix(current);
        q.slerp(a, b, t);
        Mat4 drawn = q.toMatrix();
        drawn.setRow(3, from + d * t, 1.0f);
        savedTransforms.push_back({o, current});
        setOwnTransform(o, drawn);
      }
    }
    if (IObject* child = o->getFirstChild()) interpolateTransforms(child, t);
  }
}

void restoreSavedTransforms() {
  for (const SavedTransform& saved : savedTransforms) setOwnTransform(saved.object, saved.transform);
  savedTransforms.clear();
}

}  // namespace orka::ks
