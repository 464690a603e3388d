#pragma once
// The standard render view.
#include "engine/core/RefCounted.h"
#include "engine/rend/Frustum.h"
#include "engine/rend/IRenderView.h"

namespace orka::tes2 {

class RenderView final : public RefCounted<IRenderView> {
 public:
  RenderView() = default;
  IBase* queryInterface(InterfaceId iid) override;
  void setViewport(float x, float y, float width, float height) override;
  void getViewport(float& x, float& y, float& width, float& height) override;
  void setFov(float radians) override;
  float getFov() override { return m_fov; }
  float getReferenceFov() override;
  float getZoom() override { return m_zoom; }
  float getInverseZoom() override { return m_inverseZoom; }
  void setNear(float value) override;
  float getNear() override { return m_near; }
  void setFar(float value) override;
  float getFar() override { return m_far; }
  void setAspect(float heightOverWidth) override;
  float getAspect() override { return m_aspect; }
  void setProjectionType(int type) override;
  int getProjectionType() override { return m_projectionType; }
  void setOrthoWidth(float value) override;
  float getOrthoWidth() override { return m_orthoWidth; }
  void setOrthoHeight(float value) override;
  float getOrthoHeight() override { return m_orthoHeight; }
  void setCameraMatrix(const Mat4& camera) override;
  const Mat4& getCameraMatrix() override { return m_camera; }
  const Mat4& getViewMatrix() override;
  const Mat4& getProjectionMatrix() override;
  const Mat4& getTransposedProjectionMatrix() override;
  const Frustum& getFrustum() override;
  IRenderView* clone() override;
  void setUserFlag(bool value) override { m_userFlag = value; }
  bool getUserFlag() override { return m_userFlag; }

  // Maps a world point to screen pixels of the renderer's current display
  // mode; false when the point lies behind the near plane.
  static bool worldToScreen(const Vec3& world, Vec3& screen, IRenderView* view);

 private:
  void markProjectionStale() { m_projectionStale = m_frustumStale = true; }
  void rebuildProjection();

  float m_viewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  int m_projectionType = 0;
  float m_zoom = 1.0f;
  float m_inverseZoom = 1.0f;
  float m_fov = 60.0f * c_degToRad;
  float m_near = 0.1f;
  float m_far = 1000.0f;
  float m_aspect = 0.75f;
  float m_orthoWidth = 1.0f;
  float m_orthoHeight = 1.0f;
  Mat4 m_camera;
  Mat4 m_view;
  Mat4 m_projection;
  Mat4 m_transposedProjection;
  Frustum m_frustum;
  bool m_viewStale = true;
  bool m_projectionStale = true;
  bool m_frustumStale = true;
  bool m_userFlag = false;
};

// Forgets the process's reference field of view (tests start afresh).
void resetReferenceFov();

}  // namespace orka::tes2
