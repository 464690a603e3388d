#include "engine/core/Quat.h"

#include <algorithm>
#include <cmath>

namespace orka::tes2 {

Mat4 Quat::toMatrix() const {
  float e = 2.0f / (x * x + y * y + z * z + w * w);
  return Mat4(Vec4(1 - e * (y * y + z * z), e * (x * y - w * z), e * (x * z + w * y), 0),
              Vec4(e * (x * y + w * z), 1 - e * (x * x + z * z), e * (y * z - w * x), 0),
              Vec4(e * (x * z - w * y), e * (y * z + w * x), 1 - e * (x * x + y * y), 0),
              Vec4(0, 0, 0, 1));
}

void Quat::fromMatrix(const Mat4& m) {
  float t = m.at(0, 0) + m.at(1, 1) + m.at(2, 2);
  if (t > 0.0f) {
    float s = std::sqrt(t + 1.0f);
    w = s / 2.0f;
    float f = 0.5f / s;
    x = (m.at(2, 1) - m.at(1, 2)) * f;
    y = (m.at(0, 2) - m.at(2, 0)) * f;
    z = (m.at(1, 0) - m.at(0, 1)) * f;
    return;
  }
  static const int next[3] = {1, 2, 0};
  int i = 0;
  if (m.at(0, 0) < m.at(1, 1)) i = 1;
  if (m.at(i, i) < m.at(2, 2)) i = 2;
  int j = next[i], k = next[j];
  float s = std::sqrt(m.at(i, i) - (m.at(k, k) + m.at(j, j)) + 1.0f);
  float q[3];
  q[i] = s / 2.0f;
  float f = 0.5f / s;
  w = (m.at(k, j) - m.at(j, k)) * f;
  q[j] = (m.at(j, i) + m.at(i, j)) * f;
  q[k] = (m.at(k, i) + m.at(i, k)) * f;
  x = q[0];
  y = q[1];
  z = q[2];
}

void Quat::slerp(const Quat& a, const Quat& b, float t) {
  float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  float sign = 1.0f;
  if (c < 0.0f) {
    c = -c;
    sign = -1.0f;
  }
  float wa, wb;
  if (1.0f - c <= 1e-6f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(std::clamp(c, -1.0f, 1.0f));
    float k = 1.0f / std::sin(guardAngle(theta));
    wa = std::sin(guardAngle((1.0f - t) * theta)) * k;
    wb = std::sin(guardAngle(t * theta)) * k;
  }
  wb *= sign;
  Quat r(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w);
  *this = r;
}

}  // namespace orka::tes2
