#pragma once
// A view frustum: six planes with outward normals (a point inside gives
// n.p + d < 0 for all), in camera space and in world space, with corners and a
// bounding sphere. Camera space is left-handed: x right, y up, z forward.
#include "engine/core/Mat4.h"

namespace orka::tes2 {

struct Plane {
  Vec3 normal;
  float d = 0.0f;
  // The plane through the point: d = -(normal . point).
  static Plane fromNormalAndPoint(const Vec3& normal, const Vec3& point) { return {normal, -dot(normal, point)}; }
  float distance(const Vec3& p) const { return dot(normal, p) + d; }
};

class Frustum {
 public:
  enum { Left, Right, Top, Bottom, Near, Far, PlaneCount };

  void setPerspective(float fov, float aspect, float nearDistance, float farDistance);
  void setOrthographic(float width, float height, float nearDistance, float farDistance);
  // Ignored unless the value is greater than 0.
  void setNear(float nearDistance);
  void setFar(float farDistance);
  void setFieldOfView(float fov, float aspect);
  void transform(const Mat4& camera);
  void updateCorners();
  void getBoundingSphere(Vec3& centre, float& radius);

  const Plane& cameraPlane(int i) const { return m_camera[i]; }
  const Plane& worldPlane(int i) const { return m_world[i]; }
  const Vec3& position() const { return m_position; }
  // The camera transform of the last transform call.
  const Mat4& cameraMatrix() const { return m_cameraMatrix; }
  float getNear() const { return m_near; }
  float getFar() const { return m_far; }
  const Vec3* cameraCorners() const { return m_cameraCorners; }
  const Vec3* worldCorners() const { return m_worldCorners; }

 private:
  Plane m_camera[PlaneCount];
  Plane m_world[PlaneCount];
  Vec3 m_position;
  Mat4 m_cameraMatrix;
  float m_near = 0.0f;
  float m_far = 0.0f;
  Vec3 m_cameraCorners[8];
  Vec3 m_worldCorners[8];
};

}  // namespace orka::tes2
