#include "engine/rend/Frustum.h"

#include <algorithm>
#include <cmath>

namespace orka::tes2 {

namespace {
float clampAngle(float a) { return std::clamp(a, -1000.0f, 1000.0f); }
}  // namespace

void Frustum::setPerspective(float fov, float aspect, float nearDistance, float farDistance) {
  m_near = nearDistance;
  m_far = farDistance;
  m_camera[Near] = Plane{Vec3(0, 0, -1), nearDistance};
  m_camera[Far] = Plane{Vec3(0, 0, 1), -farDistance};
  const float h = clampAngle((fov / 2) / aspect);
  const float v = clampAngle(fov / 2);
  m_camera[Left] = Plane{Vec3(-std::cos(h), 0, -std::sin(h)), 0};
  m_camera[Right] = Plane{Vec3(std::cos(h), 0, -std::sin(h)), 0};
  m_camera[Top] = Plane{Vec3(0, std::cos(v), -std::sin(v)), 0};
  m_camera[Bottom] = Plane{Vec3(0, -std::cos(v), -std::sin(v)), 0};
}

void Frustum::setOrthographic(float width, float height, float nearDistance, float farDistance) {
  m_near = nearDistance;
  m_far = farDistance;
  m_camera[Near] = Plane{Vec3(0, 0, -1), nearDistance};
  m_camera[Far] = Plane{Vec3(0, 0, 1), -farDistance};
  m_camera[Left] = Plane{Vec3(-1, 0, 0), -width / 2};
  m_camera[Right] = Plane{Vec3(1, 0, 0), -width / 2};
  m_camera[Top] = Plane{Vec3(0, 1, 0), -height / 2};
  m_camera[Bottom] = Plane{Vec3(0, -1, 0), -height / 2};
}

void Frustum::setNear(float nearDistance) {
  if (!(nearDistance > 0)) return;
  m_near = nearDistance;
  m_camera[Near].d = nearDistance;
}

void Frustum::setFar(float farDistance) {
  if (!(farDistance > 0)) return;
  m_far = farDistance;
  m_camera[Far].d = -farDistance;
}

void Frustum::setFieldOfView(float fov, float aspect) { setPerspective(fov, aspect, m_near, m_far); }

void Frustum::transform(const Mat4& camera) {
  m_cameraMatrix = camera;
  m_position = camera.row(3);
  for (int i = 0; i < PlaneCount; ++i) {
    const Plane& p = m_camera[i];
    Vec3 normal = camera.rotateVector(p.normal);
    Vec3 point = camera.transformPoint(p.normal * -p.d);
    m_world[i] = Plane{normal, -dot(point, normal)};
  }
}

void Frustum::updateCorners() {
  const float a = m_near * m_camera[Left].normal.z - m_camera[Left].d;
  const float b = m_near * m_camera[Top].normal.z - m_camera[Top].d;
  const float fa = m_far * m_camera[Left].normal.z - m_camera[Left].d;
  const float fb = m_far * m_camera[Top].normal.z - m_camera[Top].d;
  const Vec3 corners[8] = {{a, b, m_near},   {a, -b, m_near},   {-a, b, m_near},   {-a, -b, m_near},
                           {fa, fb, m_far}, {fa, -fb, m_far}, {-fa, fb, m_far}, {-fa, -fb, m_far}};
  for (int i = 0; i < 8; ++i) {
    m_cameraCorners[i] = corners[i];
    m_worldCorners[i] = m_cameraMatrix.transformPoint(corners[i]);
  }
}

void Frustum::getBoundingSphere(Vec3& centre, float& radius) {
  updateCorners();
  centre = Vec3();
  for (const Vec3& c : m_worldCorners) centre += c;
  centre = centre * 0.125f;
  float largest = 0.0f;
  for (const Vec3& c : m_worldCorners) largest = std::max(largest, (c - centre).lengthSquared());
  radius = std::sqrt(largest);
}

}  // namespace orka::tes2
