#include "engine/geom/SplineCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace orka::tes2::geom {

namespace {

// Bounds the arc table (floats) a build may allocate.
constexpr uint64_t c_maxArcEntries = uint64_t(1) << 24;
constexpr double c_knotEpsilon = 0.00001;

using Coefficients = std::vector<double>;

// Horner's rule; an empty polynomial gives u itself.
float evaluate(const std::vector<float>& poly, float u) {
  if (poly.empty()) return u;
  float value = poly.back();
  for (size_t i = poly.size() - 1; i-- > 0;) value = value * u + poly[i];
  return value;
}

float evaluateDerivative(const std::vector<float>& poly, float u) {
  float value = 0.0f;
  for (size_t i = poly.size(); i-- > 1;) value = value * u + static_cast<float>(i) * poly[i];
  return value;
}

Vec3 evaluateSegment(const std::array<std::vector<float>, 3>& s, float u, bool derivative) {
  auto f = derivative ? evaluateDerivative : evaluate;
  return {f(s[0], u), f(s[1], u), f(s[2], u)};
}

// poly += (c0 + c1 u) * factor
void addLinearTimes(Coefficients& poly, double c0, double c1, const Coefficients& factor) {
  if (poly.size() < factor.size() + 1) poly.resize(factor.size() + 1, 0.0);
  for (size_t i = 0; i < factor.size(); ++i) {
    poly[i] += c0 * factor[i];
    poly[i + 1] += c1 * factor[i];
  }
}

bool checkSamples(uint32_t samplesPerSegment, size_t segmentCount) {
  if (samplesPerSegment == 0) {
    ORKA_LOG(DTError) << "SplineCurve: no samples per segment";
    return false;
  }
  if (uint64_t(samplesPerSegment) * segmentCount > c_maxArcEntries) {
    ORKA_LOG(DTError) << "SplineCurve: " << segmentCount << " segments of " << samplesPerSegment
                      << " samples are too many";
    return false;
  }
  return true;
}

}  // namespace

float SplineCurve::getLength() const { return m_arcTable.empty() ? 0.0f : m_arcTable.back(); }

Vec3& SplineCurve::getPointAtDistance(Vec3& out, float distance, const SplineCursor* hint) const {
  out = getPoint(getParameterAtDistance(distance, hint));
  return out;
}

Vec3& SplineCurve::getTangentAtDistance(Vec3& out, float distance, const SplineCursor* hint) const {
  out = getTangent(getParameterAtDistance(distance, hint));
  return out;
}

int SplineCurve::getSegment(float t) const {
  int count = static_cast<int>(m_segments.size());
  // Also keeps NaN and huge values away from the integer conversion.
  if (count == 0 || !(t >= 1.0f)) return 0;
  if (t >= static_cast<float>(count)) return count - 1;
  return static_cast<int>(t);
}

std::vector<float> SplineCurve::getPolynomial(int segment, int axis) const {
  if (segment < 0 || segment >= static_cast<int>(m_segments.size()) || axis < 0 || axis > 2) return {};
  return m_segments[static_cast<size_t>(segment)][static_cast<size_t>(axis)];
}

Vec3 SplineCurve::getPoint(float t) const { return evaluateAt(t, false); }

Vec3 SplineCurve::getTangent(float t) const { return evaluateAt(t, true); }

Vec3 SplineCurve::evaluateAt(float t, bool derivative) const {
  if (m_segments.empty()) return {};
  t = wrap(t, getEndParameter());
  int i = getSegment(t);
  return evaluateSegment(m_segments[static_cast<size_t>(i)], t - static_cast<float>(i), derivative);
}

void SplineCurve::setCursorToEnd(SplineCursor& cursor, bool start) const {
  cursor.parameter = start ? getStartParameter() : getEndParameter();
  cursor.distance = start ? getStartDistance() : getLength();
}

void SplineCurve::setCursorToDistance(SplineCursor& cursor, float distance) const {
  float length = getLength();
  distance = wrap(distance, length);
  if (!m_closed) distance = std::clamp(distance, 0.0f, length);
  cursor.parameter = getParameterAtDistance(distance, &cursor);
  cursor.distance = distance;
}

void SplineCurve::setCursorToParameter(SplineCursor& cursor, float t) const {
  float end = getEndParameter();
  t = wrap(t, end);
  if (!m_closed) t = std::clamp(t, 0.0f, end);
  cursor.parameter = t;
  cursor.distance = getDistanceAtParameter(t);
}

// Only a closed curve wraps: while below 0 add the range, while above it
// subtract it, done with fmod so a far value cannot loop for ever.
float SplineCurve::wrap(float value, float range) const {
  if (!m_closed || !(range > 0.0f) || !std::isfinite(value)) return value;
  if (value < 0.0f) {
    value = std::fmod(value, range);
    if (value < 0.0f) value += range;
  } else if (value > range) {
    value = std::fmod(value, range);
    if (value == 0.0f) value = range;
  }
  return value;
}

float SplineCurve::interpolateSample(int64_t j, float s) const {
  float low = arcEntry(j - 1), high = arcEntry(j);
  float f = high > low ? (s - low) / (high - low) : 0.0f;
  float m = static_cast<float>(m_samplesPerSegment);
  return static_cast<float>(j) / m * (1.0f - f) + f * static_cast<float>(j + 1) / m;
}

float SplineCurve::searchAll(float s) const {
  auto it = std::lower_bound(m_arcTable.begin(), m_arcTable.end(), s);
  if (it == m_arcTable.end()) return getEndParameter();
  return interpolateSample(it - m_arcTable.begin(), s);
}

float SplineCurve::getParameterAtDistance(float distance, const SplineCursor* hint) const {
  if (m_arcTable.empty()) return 0.0f;
  float length = getLength();
  float s = wrap(distance, length);
  if (!(s > 0.0f)) return 0.0f;
  if (s >= length) return getEndParameter();
  if (hint) {
    auto count = static_cast<int64_t>(m_arcTable.size());
    float d = std::fabs(s - hint->distance);
    int64_t j;
    int step;
    if (s < d) {
      j = 0;
      step = 1;
    } else if (length - s < d) {
      j = count - 1;
      step = -1;
    } else {
      float sample = std::floor(hint->parameter * static_cast<float>(m_samplesPerSegment));
      j = sample >= 0.0f ? static_cast<int64_t>(std::min(sample, static_cast<float>(count - 1))) : 0;
      step = s < hint->distance ? -1 : 1;
    }
    for (int look = 0; look < 7; ++look) {
      if (arcEntry(j - 1) <= s && s <= arcEntry(j)) return interpolateSample(j, s);
      j += step;
      if (j < 0 || j >= count) {
        if (!m_closed) break;
        j = j < 0 ? count - 1 : 0;
      }
    }
  }
  return searchAll(s);
}

float SplineCurve::getDistanceAtParameter(float t) const {
  if (m_arcTable.empty()) return 0.0f;
  t = wrap(t, getEndParameter());
  if (!(t > 0.0f)) return 0.0f;
  float m = static_cast<float>(m_samplesPerSegment);
  float sample = std::floor(t * m);
  // t = S would read one entry past the table.
  if (sample >= static_cast<float>(m_arcTable.size())) return getLength();
  auto j = static_cast<int64_t>(sample);
  float jm = static_cast<float>(j) / m;
  float f = (t - jm) / (static_cast<float>(j + 1) / m - jm);
  return arcEntry(j - 1) * (1.0f - f) + f * arcEntry(j);
}

bool SplineCurve::buildBSpline(int degree, const std::vector<Vec3>& points, uint32_t samplesPerSegment,
                               bool closed) {
  const int64_t k = degree;
  const int64_t n = static_cast<int64_t>(points.size());
  const int64_t segmentCount = n - k;
  if (k < 0 || segmentCount < 1) return false;
  if (!checkSamples(samplesPerSegment, static_cast<size_t>(segmentCount))) return false;

  // k + 1 equal knots at each end, unit spacing between.
  auto knot = [k, segmentCount](int64_t j) { return static_cast<double>(std::clamp(j - k, int64_t(0), segmentCount)); };

  std::vector<Segment> segments(static_cast<size_t>(segmentCount));
  // Basis functions of segment i are non-zero only for j in i .. i + k; they
  // are kept as polynomials in u (t = i + u), indexed j - i, with one spare.
  std::vector<Coefficients> basis(static_cast<size_t>(k + 2)), next(static_cast<size_t>(k + 2));
  for (int64_t i = 0; i < segmentCount; ++i) {
    for (Coefficients& c : basis) c.clear();
    // Order 1: the span [t_{i+k}, t_{i+k+1}) = [i, i + 1) holds the segment.
    basis[static_cast<size_t>(k)] = {1.0};
    for (int64_t order = 2; order <= k + 1; ++order) {
      for (int64_t w = 0; w <= k; ++w) {
        int64_t j = i + w;
        Coefficients& out = next[static_cast<size_t>(w)];
        out.clear();
        const Coefficients& left = basis[static_cast<size_t>(w)];
        const Coefficients& right = basis[static_cast<size_t>(w + 1)];
        double d1 = knot(j + order - 1) - knot(j);
        if (!left.empty() && d1 >= c_knotEpsilon) {
          // (t - t_j) / d1 with t = i + u
          addLinearTimes(out, (static_cast<double>(i) - knot(j)) / d1, 1.0 / d1, left);
        }
        double d2 = knot(j + order) - knot(j + 1);
        if (!right.empty() && d2 >= c_knotEpsilon) {
          addLinearTimes(out, (knot(j + order) - static_cast<double>(i)) / d2, -1.0 / d2, right);
        }
      }
      next[static_cast<size_t>(k + 1)].clear();
      std::swap(basis, next);
    }
    for (int axis = 0; axis < 3; ++axis) {
      Coefficients sum(static_cast<size_t>(k + 1), 0.0);
      for (int64_t w = 0; w <= k; ++w) {
        const Vec3& p = points[static_cast<size_t>(i + w)];
        double value = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        const Coefficients& b = basis[static_cast<size_t>(w)];
        for (size_t q = 0; q < b.size() && q < sum.size(); ++q) sum[q] += value * b[q];
      }
      segments[static_cast<size_t>(i)][static_cast<size_t>(axis)].assign(sum.begin(), sum.end());
    }
  }
  return install(degree, std::move(segments), samplesPerSegment, closed);
}

bool SplineCurve::buildInterpolating(int kind, const std::vector<Vec3>& points, uint32_t samplesPerSegment,
                                     bool closed) {
  if ((kind != 1 && kind != 3) || points.size() < 2) return false;
  const size_t n = points.size();
  if (!checkSamples(samplesPerSegment, n - 1)) return false;
  std::vector<Segment> segments(n - 1);
  auto put = [&segments](size_t i, std::initializer_list<Vec3> coefficients) {
    for (int axis = 0; axis < 3; ++axis) {
      Polynomial& poly = segments[i][static_cast<size_t>(axis)];
      for (const Vec3& c : coefficients) poly.push_back(axis == 0 ? c.x : axis == 1 ? c.y : c.z);
    }
  };
  auto tangent = [&points, n](size_t i) {
    return i + 1 < n ? points[i + 1] - points[i] : points[n - 1] - points[n - 2];
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3& p = points[i];
    const Vec3& q = points[i + 1];
    if (kind == 1) {
      put(i, {p, q - p});
    } else {
      Vec3 t0 = tangent(i), t1 = tangent(i + 1);
      put(i, {p, t0, (q - p) * 3.0f - t0 * 2.0f - t1, (p - q) * 2.0f + t0 + t1});
    }
  }
  return install(kind, std::move(segments), samplesPerSegment, closed);
}

bool SplineCurve::install(int degree, std::vector<Segment>&& segments, uint32_t samplesPerSegment, bool closed) {
  std::vector<float> table;
  table.reserve(segments.size() * samplesPerSegment);
  auto speed = [](const Segment& s, float u) {
    return std::sqrt(static_cast<double>(evaluateSegment(s, u, true).lengthSquared()));
  };
  double total = 0.0;
  for (const Segment& s : segments) {
    for (uint32_t k = 1; k <= samplesPerSegment; ++k) {
      float ua = static_cast<float>(k - 1) / static_cast<float>(samplesPerSegment);
      float ub = static_cast<float>(k) / static_cast<float>(samplesPerSegment);
      float h = (ub - ua) / 10.0f;
      // Trapezoid rule over 10 steps.
      double sum = speed(s, ua) + speed(s, ub);
      for (int q = 1; q < 10; ++q) sum += 2.0 * speed(s, ua + static_cast<float>(q) * h);
      total += h / 2.0 * sum;
      table.push_back(static_cast<float>(total));
    }
  }
  m_degree = degree;
  m_rowCount = static_cast<int>(segments.size() * 3);
  m_samplesPerSegment = samplesPerSegment;
  m_segments = std::move(segments);
  m_arcTable = std::move(table);
  m_closed = closed;
  return true;
}

}  // namespace orka::tes2::geom
