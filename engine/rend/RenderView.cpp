#include "engine/rend/RenderView.h"

#include <algorithm>
#include <cmath>

#include "engine/rend/AppServices.h"
#include "engine/rend/IRenderer.h"
#include "platform/d3d8/D3DX.h"

namespace orka::tes2 {

Hook<IRenderView*> g_currentRenderView{"g_currentRenderView"};

IRenderView* gRenderView = nullptr;

namespace {
// The field of view of the first setFov call of the process, by any view.
bool g_haveReference = false;
float g_referenceFov = 0.0f;

float clampAngle(float a) { return std::clamp(a, -1000.0f, 1000.0f); }
}  // namespace

void resetReferenceFov() {
  g_haveReference = false;
  g_referenceFov = 0.0f;
}

IBase* RenderView::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_IRenderView) ? this : nullptr;
}

void RenderView::setViewport(float x, float y, float width, float height) {
  m_viewport[0] = x;
  m_viewport[1] = y;
  m_viewport[2] = width;
  m_viewport[3] = height;
}

void RenderView::getViewport(float& x, float& y, float& width, float& height) {
  x = m_viewport[0];
  y = m_viewport[1];
  width = m_viewport[2];
  height = m_viewport[3];
}

float RenderView::getReferenceFov() { return g_referenceFov; }

void RenderView::setFov(float fov) {
  if (!g_haveReference) {
    g_haveReference = true;
    g_referenceFov = fov;
  }
  if (fov == m_fov) return;
  const float h = clampAngle(fov / 2);
  const float r = clampAngle(g_referenceFov / 2);
  m_zoom = (std::cos(h) / std::sin(h)) / (std::cos(r) / std::sin(r));
  m_inverseZoom = m_zoom == 0.0f ? 0.0f : 1.0f / m_zoom;
  m_fov = fov;
  markProjectionStale();
}

void RenderView::setNear(float value) {
  m_near = value;
  markProjectionStale();
}

void RenderView::setFar(float value) {
  m_far = value;
  markProjectionStale();
}

void RenderView::setAspect(float a) {
  m_aspect = a == 0.75f ? a : setup().adjustAspect(a);
  markProjectionStale();
}

void RenderView::setProjectionType(int type) {
  if (type == m_projectionType) return;
  m_projectionType = type;
  markProjectionStale();
}

void RenderView::setOrthoWidth(float value) {
  if (value == m_orthoWidth) return;
  m_orthoWidth = value;
  markProjectionStale();
}

void RenderView::setOrthoHeight(float value) {
  if (value == m_orthoHeight) return;
  m_orthoHeight = value;
  markProjectionStale();
}

void RenderView::setCameraMatrix(const Mat4& camera) {
  m_camera = camera;
  m_viewStale = m_frustumStale = true;
}

const Mat4& RenderView::getViewMatrix() {
  if (m_viewStale) {
    const Vec3 t = m_camera.row(3);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m_view.at(r, c) = m_camera.at(c, r);
      m_view.at(r, 3) = 0.0f;
    }
    m_view.setRow(3, Vec3(-dot(m_camera.row(0), t), -dot(m_camera.row(1), t), -dot(m_camera.row(2), t)), 1.0f);
    m_viewStale = false;
  }
  return m_view;
}

void RenderView::rebuildProjection() {
  if (m_projectionType == 1) {
    d3d8::D3DMATRIX ortho;
    d3d8::D3DXMatrixOrthoLH(&ortho, m_orthoWidth, m_orthoHeight, m_near, m_near + m_far);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) m_projection.at(r, c) = ortho.m[r][c];
    }
  } else {
    const float h = clampAngle(m_fov / 2);
    const float ys = std::cos(h) / std::sin(h);
    const float xs = ys * m_aspect;
    const float q = (m_near + m_far) / m_far;
    m_projection = Mat4(Vec4(xs, 0, 0, 0), Vec4(0, ys, 0, 0), Vec4(0, 0, q, 1), Vec4(0, 0, -q * m_near, 0));
  }
  m_transposedProjection.transpose(m_projection);
  m_projectionStale = false;
}

const Mat4& RenderView::getProjectionMatrix() {
  if (m_projectionStale) rebuildProjection();
  return m_projection;
}

const Mat4& RenderView::getTransposedProjectionMatrix() {
  if (m_projectionStale) rebuildProjection();
  return m_transposedProjection;
}

const Frustum& RenderView::getFrustum() {
  if (m_frustumStale) {
    if (m_projectionType == 1) {
      m_frustum.setOrthographic(m_orthoWidth, m_orthoHeight, m_near, m_near + m_far);
    } else {
      m_frustum.setPerspective(m_fov, m_aspect, m_near, m_near + m_far);
    }
    m_frustum.transform(m_camera);
    m_frustumStale = false;
  }
  return m_frustum;
}

IRenderView* RenderView::clone() {
  auto* copy = new RenderView();
  std::copy(m_viewport, m_viewport + 4, copy->m_viewport);
  copy->m_projectionType = m_projectionType;
  copy->m_fov = m_fov;
  copy->m_near = m_near;
  copy->m_far = m_far;
  copy->m_aspect = m_aspect;
  copy->m_orthoWidth = m_orthoWidth;
  copy->m_orthoHeight = m_orthoHeight;
  copy->m_camera = m_camera;
  copy->m_view = m_view;
  copy->m_projection = m_projection;
  copy->m_transposedProjection = m_transposedProjection;
  copy->m_frustum = m_frustum;
  copy->m_viewStale = m_viewStale;
  copy->m_projectionStale = m_projectionStale;
  copy->m_frustumStale = m_frustumStale;
  copy->m_userFlag = m_userFlag;
  return copy;
}

bool RenderView::worldToScreen(const Vec3& world, Vec3& screen, IRenderView* view) {
  if (!view || !gRenderer) return false;
  const DisplayMode* mode = gRenderer->getDisplayMode();
  if (!mode) return false;
  const Vec3 d = world - view->getCameraMatrix().row(3);
  const float hw = static_cast<float>(mode->width) * 0.5f;
  const float hh = static_cast<float>(mode->height) * 0.5f;
  const Mat4& v = view->getViewMatrix();
  const Vec3 c(d.x * v.at(0, 0) + d.y * v.at(1, 0) + d.z * v.at(2, 0),
               d.x * v.at(0, 1) + d.y * v.at(1, 1) + d.z * v.at(2, 1),
               d.x * v.at(0, 2) + d.y * v.at(1, 2) + d.z * v.at(2, 2));
  const Vec3 p = view->getProjectionMatrix().transformPoint(c);
  if (!(p.z > 0.0f)) return false;
  const float s = 1.0f / p.z;
  screen = Vec3(hw + hw * p.x * s, hh - hh * p.y * s, s);
  return true;
}

}  // namespace orka::tes2
