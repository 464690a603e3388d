#pragma once
// What the world's geometry look-ups use of level-of-detail objects.
#include <vector>

#include "engine/core/IBase.h"
#include "engine/world/ObjectFlags.h"

namespace orka::tes2::world {

class IObject;

class ILodSelector : public IBase {
 public:
  // Distance-and-comparison selectors show their inside level at 1.
  virtual void setComparisonValue(float value) = 0;
  virtual ClassId getClassId() = 0;
};

class ILodObject : public IBase {
 public:
  virtual ILodSelector* getLodSelector() = 0;
  virtual const std::vector<IObject*>& getLodChildren() = 0;
};

// While set, a LOD object's getFirstChild answers its most detailed level.
extern bool lodForceFirstChild;

// The LOD object's first level, whatever the selector would choose.
IObject* getFirstLodLevel(ILodObject* lod);

}  // namespace orka::tes2::world
