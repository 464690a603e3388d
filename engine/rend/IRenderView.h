#pragma once
// The camera of a drawing pass: placement, projection, viewport and the
// derived view and projection matrices and frustum, rebuilt when asked for
// after a change.
#include "engine/core/Hook.h"
#include "engine/core/IBase.h"
#include "engine/core/Mat4.h"

namespace orka::tes2 {

class Frustum;

constexpr InterfaceId IID_IRenderView = 500030;
constexpr ClassId CLSID_RenderView = 0x0b02c400;

class IRenderView : public IBase {
 public:
  // Fractions of the display mode's width and height.
  virtual void setViewport(float x, float y, float width, float height) = 0;
  virtual void getViewport(float& x, float& y, float& width, float& height) = 0;
  virtual void setFov(float radians) = 0;
  virtual float getFov() = 0;
  virtual float getReferenceFov() = 0;
  virtual float getZoom() = 0;
  virtual float getInverseZoom() = 0;
  virtual void setNear(float value) = 0;
  virtual float getNear() = 0;
  // The distance from the near plane to the far plane.
  virtual void setFar(float value) = 0;
  virtual float getFar() = 0;
  virtual void setAspect(float heightOverWidth) = 0;
  virtual float getAspect() = 0;
  // 1 orthographic, anything else perspective.
  virtual void setProjectionType(int type) = 0;
  virtual int getProjectionType() = 0;
  virtual void setOrthoWidth(float value) = 0;
  virtual float getOrthoWidth() = 0;
  virtual void setOrthoHeight(float value) = 0;
  virtual float getOrthoHeight() = 0;
  virtual void setCameraMatrix(const Mat4& camera) = 0;
  virtual const Mat4& getCameraMatrix() = 0;
  virtual const Mat4& getViewMatrix() = 0;
  virtual const Mat4& getProjectionMatrix() = 0;
  virtual const Mat4& getTransposedProjectionMatrix() = 0;
  virtual const Frustum& getFrustum() = 0;
  virtual IRenderView* clone() = 0;
  virtual void setUserFlag(bool value) = 0;
  virtual bool getUserFlag() = 0;
};

// Process-wide: the global render view (the "RenderView" singleton).
extern IRenderView* gRenderView;

// The view of the camera being drawn, set by the display before each camera
// view; null before the first. Not counted.
extern Hook<IRenderView*> g_currentRenderView;

}  // namespace orka::tes2
