#pragma once
// What the shadow pass needs of the world's objects and of the terrain, as
// small interfaces: the world object model and the terrain implement them
// (tests use doubles). Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Mat4.h"

namespace orka::tes2 {

class IRenderView;
struct ShadowTextureEntry;

// Object flags the shadow pass reads and sets.
constexpr uint32_t OFDisabled = 0x1, OFVisible = 0x2, OFShadowCaster = 0x80, OFSkinnedShadow = 0x80000,
                   OFRoot = 0x2000000;
// Templates of this kind cast no shadow.
constexpr uint32_t c_noShadowTemplateKind = 0x9ea71d5e;

// Told to a geometry drawn in the shadow pass, so it can draw a plain silhouette.
class IDrawContext : public IBase {
 public:
  virtual uint32_t getContextId() = 0;
  virtual uint32_t getContextKind() = 0;
  virtual uint32_t getContextFlags() = 0;
};

// An object's geometry instance as the shadow pass uses it.
class IShadowGeometry {
 public:
  virtual ~IShadowGeometry() = default;
  virtual bool isSkinned() = 0;
  virtual uint32_t getTemplateKind() = 0;
  virtual void setWorldMatrix(const Mat4& world) = 0;
  virtual void draw(IRenderView* view, IDrawContext* context) = 0;
};

// A world object as the shadow pass sees it.
class IShadowObject {
 public:
  virtual ~IShadowObject() = default;
  virtual uint32_t getId() = 0;
  virtual Vec3 getPosition() = 0;
  // Null when the object has no world-object view; then it has no radius either.
  virtual bool hasWorldObjectView() = 0;
  virtual float getRadius() = 0;
  virtual const Mat4& getTransform() = 0;
  virtual uint32_t getFlags() = 0;
  virtual void setFlags(uint32_t set, uint32_t clear) = 0;
  // Brings the object's animation up to date.
  virtual void update() = 0;
  virtual IShadowObject* getFirstChild() = 0;
  virtual IShadowObject* getNextSibling() = 0;
  // Its geometry component, or the geometry of its template; null without one.
  virtual IShadowGeometry* getGeometry() = 0;
  // Scales the shadow's alpha (255 full).
  virtual uint8_t getShadowAlpha() = 0;
};

class IShadowObjectSource {
 public:
  virtual ~IShadowObjectSource() = default;
  // Appends the objects within the radius whose flags include every bit of the mask.
  virtual void getObjectsInSphere(const Vec3& centre, float radius, std::vector<IShadowObject*>& out,
                                  uint32_t flagMask) = 0;
};

class IShadowTerrain {
 public:
  virtual ~IShadowTerrain() = default;
  virtual float getHeight(float x, float z) = 0;
  // Fills the entry's patch list with the patches under the shadow seen through the view.
  virtual void collectShadowPatches(IRenderView* view, ShadowTextureEntry& entry) = 0;
  // Draws the patches with the states set (the projected shadow on stage 0).
  virtual void drawShadowPatches(const std::vector<uint32_t>& patches, IRenderView* view, int flags) = 0;
};

}  // namespace orka::tes2
