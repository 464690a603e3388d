#include "ai/actionplan/Aimer.h"

#include <cfloat>
#include <cmath>
#include <complex>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai {

using tes2::Vec3;

namespace {

constexpr float c_third = 0.33333334f;
constexpr float c_sqrt3 = 1.7320508f;
constexpr float c_pitchLimit = 0.49f * Aimer::c_pi;
// Where a high arc starts its search: halfway up to 0.48 pi.
constexpr float c_highArcPitch = 1.5079645f;
constexpr int32_t c_maxIterations = 1025;

float realCubeRoot(float x) { return x < 0.0f ? -std::pow(-x, c_third) : std::pow(x, c_third); }

std::complex<float> complexCubeRoot(const std::complex<float>& z) {
  return z.real() < 0.0f ? -std::pow(-z, c_third) : std::pow(z, c_third);
}

}  // namespace

// --- Polynom ---

int32_t Polynom::degree() const {
  for (int32_t i = static_cast<int32_t>(m_c.size()) - 1; i > 0; --i)
    if (m_c[static_cast<size_t>(i)] != 0.0f) return i;
  return 0;
}

float Polynom::evaluate(float x) const {
  float result = 0.0f;
  for (auto it = m_c.rbegin(); it != m_c.rend(); ++it) result = result * x + *it;
  return result;
}

Polynom Polynom::operator*(const Polynom& other) const {
  if (m_c.empty() || other.m_c.empty()) return {};
  std::vector<float> product(m_c.size() + other.m_c.size() - 1, 0.0f);
  for (size_t i = 0; i < m_c.size(); ++i)
    for (size_t j = 0; j < other.m_c.size(); ++j) product[i + j] += m_c[i] * other.m_c[j];
  return Polynom(std::move(product));
}

Polynom Polynom::operator*(float factor) const {
  std::vector<float> scaled(m_c);
  for (float& c : scaled) c *= factor;
  return Polynom(std::move(scaled));
}

Polynom Polynom::operator+(const Polynom& other) const {
  std::vector<float> sum(std::max(m_c.size(), other.m_c.size()), 0.0f);
  for (size_t i = 0; i < m_c.size(); ++i) sum[i] += m_c[i];
  for (size_t i = 0; i < other.m_c.size(); ++i) sum[i] += other.m_c[i];
  return Polynom(std::move(sum));
}

void Polynom::findRoots(const Polynom& polynom, std::vector<float>& roots) {
  const std::vector<float>& c = polynom.m_c;
  switch (polynom.degree()) {
    case 0:
      return;
    case 1:
      roots.push_back(c[0] * (-1.0f / c[1]));
      return;
    case 2: {
      const float d = c[1] * c[1] - 4.0f * c[2] * c[0];
      if (d < 0.0f) return;
      if (d < 0.00001f) {
        roots.push_back(-c[1] / (2.0f * c[2]));
        return;
      }
      const float root = std::sqrt(d);
      roots.push_back((-c[1] - root) / (2.0f * c[2]));
      roots.push_back((root - c[1]) / (2.0f * c[2]));
      return;
    }
    case 3: {
      // x = y + h removes the square term: y^3 + P y + Q.
      const float h = -c[2] / (3.0f * c[3]);
      const Polynom shift(std::vector<float>{h, 1.0f});
      Polynom reduced = Polynom(std::vector<float>{c[0]}) + shift * c[1] + shift * shift * c[2] +
                        shift * shift * shift * c[3];
      reduced = reduced * (1.0f / reduced.m_c[3]);
      const float p = reduced.m_c[1];
      const float q = reduced.m_c[0];
      const float b = p / 3.0f;
      const float d = (q / 2.0f) * (q / 2.0f) + b * b * b;
      if (d > 1e-10f) {
        // u v = -b: taking the larger cube root and dividing avoids the
        // cancellation of -q/2 against the square root in the smaller one.
        const float root = std::sqrt(d);
        const float larger = -q / 2.0f + (q > 0.0f ? -root : root);
        const float u = realCubeRoot(larger);
        const float v = u != 0.0f ? -b / u : 0.0f;
        roots.push_back(u + v + h);
        return;
      }
      const std::complex<float> root = std::sqrt(std::complex<float>(d, 0.0f));
      const std::complex<float> u = complexCubeRoot(-q / 2.0f + root);
      const std::complex<float> v = complexCubeRoot(-q / 2.0f - root);
      const std::complex<float> w = u + v;
      const std::complex<float> z = (u - v) / 2.0f * std::complex<float>(0.0f, c_sqrt3);
      roots.push_back(w.real() + h);
      roots.push_back((-w / 2.0f - z).real() + h);
      roots.push_back((-w / 2.0f + z).real() + h);
      return;
    }
    default:
      ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "Polynom::findRoots() unhandled polynom degree";
      return;
  }
}

// --- Aimer ---

void Aimer::reset() {
  const float reciprocal = m_dragReciprocal;
  m_drag = 0.0f;
  m_gravity = 0.0f;
  m_speed = 1.0f;
  m_baseTime = 0.0f;
  m_lastSampleTime = 0.0f;
  m_position = m_velocity = m_solverPosition = m_solverVelocity = Vec3();
  m_samples = 0;
  m_halfFlightTime = 0.0f;
  m_dragReciprocal = reciprocal;
}

void Aimer::setBallistics(float projectileSpeed, float drag, float dragReciprocal, float gravity) {
  m_speed = projectileSpeed;
  m_drag = drag;
  m_dragReciprocal = dragReciprocal;
  m_gravity = gravity;
}

bool Aimer::addSample(const Vec3& position, const Vec3& velocity, float time) {
  AIBreadcrumbs::write("AIBotActionPlan/Aimer", __LINE__);
  if (m_samples > 0 && !(time > m_lastSampleTime + 0.001f)) return false;
  m_position = m_solverPosition = position;
  m_velocity = m_solverVelocity = velocity;
  m_baseTime = m_lastSampleTime = time;
  ++m_samples;
  return true;
}

Vec3 Aimer::predictTarget(float time) const {
  AIBreadcrumbs::write("AIBotActionPlan/Aimer", __LINE__);
  return m_position + m_velocity * (time - m_baseTime);
}

Vec3 Aimer::projectilePosition(const Vec3& direction, float time) const {
  const Vec3 launch = direction * m_speed;
  const Vec3 gravity(0.0f, m_gravity, 0.0f);
  if (m_drag == 0.0f) return launch * time + gravity * (time * time / 2.0f);
  return launch * time + (launch * m_drag + gravity) * (time * time / (2.0f * (1.0f - m_drag)));
}

bool Aimer::solveElevation(float now, float precision, bool highArc, Vec3& direction, Vec3& target,
                           float* impactTime) {
  AIBreadcrumbs::write("AIBotActionPlan/Aimer", __LINE__);
  target = predictTarget(now);
  float range = std::sqrt(target.x * target.x + target.z * target.z);
  float pitch = std::atan2(target.y, range);
  if (highArc) pitch = (pitch + c_highArcPitch) / 2.0f;
  float step = c_pi / (60.0f * precision + 5.0f);
  const auto refineIterations = static_cast<int32_t>(8.0f * precision + 2.0f);
  if (refineIterations <= 0) return false;

  bool refining = false;
  bool firstKnown = false;
  bool firstUp = false;
  int32_t refined = 0;
  float impact = now;
  for (int32_t iteration = 1;; ++iteration) {
    const float sine = std::sin(pitch);
    const float cosine = std::cos(pitch);
    float time = 0.0f;
    float height = 0.0f;
    if (m_drag == 0.0f) {
      time = range / (m_speed * cosine);
      height = (m_speed * sine + m_gravity * time / 2.0f) * time;
    } else {
      time = (1.0f - m_drag) * range / (m_speed * cosine);
      height = ((m_speed * m_drag * sine + m_gravity) / 2.0f / (1.0f - m_drag) * time + m_speed * sine) * time;
    }
    m_halfFlightTime = time / 2.0f;
    impact = now + time;
    target = predictTarget(impact);
    range = std::sqrt(target.x * target.x + target.z * target.z);
    if (!std::isfinite(range) || !std::isfinite(target.y)) return false;

    const bool up = height < target.y;
    if (up ? pitch >= c_pitchLimit : pitch <= -c_pitchLimit) return false;
    if (!firstKnown) {
      firstKnown = true;
      firstUp = up;
    } else if (up != firstUp) {
      refining = true;
    }
    if (refining) step *= 0.5f;
    pitch = up ? std::min(pitch + step, c_pitchLimit) : std::max(pitch - step, -c_pitchLimit);
    if (refining) ++refined;
    if (iteration >= c_maxIterations || refined >= refineIterations) break;
  }
  if (!refining) return false;
  const float cosine = std::cos(pitch);
  direction = Vec3(cosine * target.x / range, std::sin(pitch), cosine * target.z / range);
  if (direction.lengthSquared() < 0.9f) return false;
  if (impactTime) *impactTime = impact;
  return true;
}

bool Aimer::closestApproach(const Vec3& direction, Vec3& position, float& time) const {
  const Vec3 launch = direction * m_speed;
  const Vec3 gravity(0.0f, m_gravity, 0.0f);
  const Vec3 p = m_drag == 0.0f ? gravity : (gravity + launch * m_drag) * (1.0f / (1.0f - m_drag));
  const Vec3 w = launch - m_solverVelocity;
  const Vec3& a = m_solverPosition;
  const Polynom stationary(std::vector<float>{-2.0f * tes2::dot(w, a), 2.0f * (w.lengthSquared() - tes2::dot(p, a)),
                                              3.0f * tes2::dot(p, w), p.lengthSquared()});
  std::vector<float> roots;
  Polynom::findRoots(stationary, roots);
  bool found = false;
  float best = FLT_MAX;
  for (const float t : roots) {
    if (t < 0.0f) continue;
    const Vec3 shot = projectilePosition(direction, t);
    const float miss = (m_position + m_velocity * t - shot).lengthSquared();
    if (miss < best) {
      best = miss;
      time = t;
      position = shot;
      found = true;
    }
  }
  return found;
}

bool Aimer::solve(float time, float tolerance, bool flag, Vec3& direction) {
  Vec3 target;
  return solveElevation(time, tolerance, flag, direction, target, nullptr);
}

}  // namespace orka::ks::ai
