#pragma once
// The common face of the grid's spatial trees: a culler files root objects by
// their bounding spheres and answers sphere, frustum and line queries. A
// culler keeps the running operation in its own fields: one operation at a time.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"
#include "engine/world/ObjectFlags.h"

namespace orka::tes2 {
class Frustum;
}

namespace orka::tes2::world {

class IObject;
class IObjectFilter;

using ObjectList = std::vector<IObject*>;
// (distance along the segment, object)
using LinePairList = std::vector<std::pair<float, IObject*>>;

// What move answers when the handle stays valid.
inline void* const c_handleUnchanged = reinterpret_cast<void*>(~uintptr_t(0));

class Culler : public IBase {
 public:
  virtual ClassId getClassId() = 0;
  // The handle, or null when the object was not filed.
  virtual void* add(const Vec3& position, float radius, IObject* object) = 0;
  virtual void init(const Vec3& centre, float unused, float minRadius, float size) = 0;
  virtual void remove(void* handle) = 0;
  // A negative radius asks the object. c_handleUnchanged or the new handle.
  virtual void* move(void* handle, const Vec3& position, float radius) = 0;
  virtual void build() = 0;
  virtual void clear() = 0;
  virtual void getAll(ObjectList& list) = 0;
  virtual void getVisible(const Frustum& frustum, ObjectList& visible, ObjectList& partial,
                          IObjectFilter* filter) = 0;
  virtual void getInSphere(const Vec3& centre, float radius, ObjectList& list, IObjectFilter* filter) = 0;
  virtual void getOnLine(const Vec3& start, const Vec3& segment, LinePairList& pairs) = 0;
  virtual void beginQuery() = 0;
  virtual void getInSphereUnmarked(const Vec3& centre, float radius, ObjectList& list,
                                   IObjectFilter* filter) = 0;
};

// The filter form of the frustum walk: a filter whose mask lacks OFVisible.
bool usesFilterForm(IObjectFilter* filter);

}  // namespace orka::tes2::world
