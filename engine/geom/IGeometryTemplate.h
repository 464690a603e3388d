#pragma once
// Geometry templates (one per kind of object, shared) and the per-object
// geometry instances made from them, with the small facets templates answer.
#include <cstdint>
#include <string>

#include "engine/core/BoundingBox.h"
#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class IRenderView;
class Mat4;
}

namespace orka::tes2::geom {

constexpr InterfaceId IID_IGeometryTemplate = 0x17701fff;
constexpr InterfaceId IID_IGeometry = 1227874558;  // the geometry component id
constexpr InterfaceId IID_IFileTemplate = 40008;
constexpr InterfaceId IID_IScalable = 0xebc881fa;

class IGeometryTemplate;

class IGeometry : public IBase {
 public:
  virtual IGeometryTemplate* getTemplate() = 0;
  // In the object's frame.
  virtual const BoundingBox& getBoundingBox() const = 0;
  virtual float getRadius() const = 0;
  // The owner's world transform; the geometry may keep the address while the owner lives.
  virtual void setTransform(const Mat4* transform) = 0;
  // Lighting toward target; elapsed -1.0 takes it at once, otherwise in
  // proportion to elapsed over the terrain's fade time.
  virtual void updateBrightness(float target, float elapsed) = 0;
  // What the object drawer calls: draw with its draw parameter, and the sort
  // kind (10 at once, 2 far to near after the rest, others near to far).
  // Geometries that draw through a renderer of their own keep these bodies.
  virtual void drawGeometry(IRenderView* /*view*/, IBase* /*parameter*/) {}
  virtual int32_t getSortKind() { return 0; }
};

class IGeometryTemplate : public IBase {
 public:
  virtual ClassId getClassId() = 0;
  virtual void setName(const std::string& name) = 0;
  virtual const std::string& getName() = 0;
  // A new instance (one reference for the caller), or null when the template cannot load.
  virtual IGeometry* createGeometry() = 0;
  // Set whenever the manager hands the template out by name.
  virtual void setUsed(bool used) = 0;
  virtual bool isUsed() = 0;
};

// Templates made from a file: the file is loaded on the first geometry request.
class IFileTemplate : public IBase {
 public:
  virtual bool setFile(const std::string& file) = 0;
};

class IScalable : public IBase {
 public:
  virtual void setScale(const Vec3& scale) = 0;
  virtual Vec3 getScale() = 0;
};

}  // namespace orka::tes2::geom
