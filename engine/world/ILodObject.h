#pragma once
// Level-of-detail objects and their selectors: a LOD object holds one child
// per level and shows the one its selector chooses on each getFirstChild.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/world/ObjectFlags.h"

namespace orka::tes2::world {

class IObject;
class IObjectTemplate;
class ILodSelectorTemplate;

constexpr InterfaceId IID_ILodSelectorAlt = 50406;

enum LodPathStep : uint32_t {
  LPSParent = 0,
  LPSFirstChild = 1,
  LPSNextSibling = 2,
  LPSNamedChild = 3,
};

class ILodSelector : public IBase {
 public:
  // The level for the node its path reaches from object; 0 when the path reaches nothing.
  virtual int32_t selectFor(IBase* object) = 0;
  virtual void setComparisonValue(float value) = 0;
  virtual float getComparisonValue() = 0;
  virtual ClassId getClassId() = 0;
  virtual int32_t select(IObject* node) = 0;
  virtual void parsePath(ILodSelectorTemplate* source) = 0;
  virtual void init(ILodSelectorTemplate* source) = 0;
  virtual void setDestroyed(bool destroyed) = 0;
  virtual bool isDestroyed() = 0;
};

class ILodObject : public IBase {
 public:
  virtual ILodSelector* getLodSelector() = 0;
  virtual const std::vector<IObject*>& getLodChildren() = 0;
  virtual void initFromTemplate(IObjectTemplate* source) = 0;
  virtual bool setLodSelector(const std::string& name) = 0;
};

// While set, a LOD object's getFirstChild answers its most detailed level.
extern bool lodForceFirstChild;
// DistCompareLodSelector2 selects by distance only while set (the display's camera views).
extern bool lodDistanceEnabled;
// Multiplies every squared camera distance of the selectors.
extern float lodObjectDistanceLodFactor;

// The LOD object's first level, whatever the selector would choose.
IObject* getFirstLodLevel(ILodObject* lod);

}  // namespace orka::tes2::world
