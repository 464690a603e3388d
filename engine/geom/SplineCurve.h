#pragma once
// A 3D curve of one polynomial per segment and axis, with a table of cumulative
// arc lengths so a caller can move along it at constant speed (the camera paths
// of the benchmark tool). Parameters run over [0, S] for S segments, the integer
// part naming the segment; distances are arc lengths over [0, L].
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2::geom {

// A position on a curve, kept to speed up the next distance lookup.
struct SplineCursor {
  float parameter = 0.0f;
  float distance = 0.0f;
};

class SplineCurve {
 public:
  float getStartDistance() const { return 0.0f; }
  // 0 for a curve not built yet.
  float getLength() const;
  Vec3& getPointAtDistance(Vec3& out, float distance, const SplineCursor* hint) const;
  Vec3& getTangentAtDistance(Vec3& out, float distance, const SplineCursor* hint) const;
  float getStartParameter() const { return 0.0f; }
  float getEndParameter() const { return static_cast<float>(m_segments.size()); }
  int getDegree() const { return m_degree; }
  int getSegmentCount() const { return m_rowCount / 3; }
  // The integer part of t, except that t = S gives S - 1; kept within the
  // segments, so an open curve extrapolates its end segments outside [0, S].
  int getSegment(float t) const;
  // The coefficients in rising powers of u; empty for a segment or axis that
  // does not exist.
  std::vector<float> getPolynomial(int segment, int axis) const;
  // (0, 0, 0) for a curve not built yet.
  Vec3 getPoint(float t) const;
  Vec3 getTangent(float t) const;  // not normalised

  std::unique_ptr<SplineCursor> createCursor() const { return std::make_unique<SplineCursor>(); }
  void setCursorToEnd(SplineCursor& cursor, bool start) const;
  void setCursorToDistance(SplineCursor& cursor, float distance) const;
  void setCursorToParameter(SplineCursor& cursor, float t) const;
  float getCursorDistance(const SplineCursor& cursor) const { return cursor.distance; }
  float getCursorParameter(const SplineCursor& cursor) const { return cursor.parameter; }

  // On an open curve a distance outside [0, L] gives the nearer end; on a
  // closed one it wraps.
  float getParameterAtDistance(float distance, const SplineCursor* hint) const;
  // On an open curve a parameter outside [0, S] gives 0 or L; on a closed one
  // it wraps.
  float getDistanceAtParameter(float t) const;

  // Open uniform B-spline of the degree over the points: S = points - degree
  // segments. False (the curve unchanged) when S < 1, for a negative degree, no
  // samples per segment or a table too large to hold.
  bool buildBSpline(int degree, const std::vector<Vec3>& points, uint32_t samplesPerSegment, bool closed);
  // kind 1: the polyline through the points; kind 3: cubic Hermite segments
  // through them. False (the curve unchanged) for any other kind, fewer than 2
  // points, no samples per segment or a table too large to hold.
  bool buildInterpolating(int kind, const std::vector<Vec3>& points, uint32_t samplesPerSegment, bool closed);

 private:
  using Polynomial = std::vector<float>;
  using Segment = std::array<Polynomial, 3>;

  bool install(int degree, std::vector<Segment>&& segments, uint32_t samplesPerSegment, bool closed);
  float wrap(float value, float range) const;
  Vec3 evaluateAt(float t, bool derivative) const;
  float arcEntry(int64_t index) const { return index < 0 ? 0.0f : m_arcTable[static_cast<size_t>(index)]; }
  // The parameter inside sample j once entries j - 1 and j enclose s.
  float interpolateSample(int64_t j, float s) const;
  float searchAll(float s) const;

  int m_degree = 0;
  int m_rowCount = 0;
  uint32_t m_samplesPerSegment = 0;
  std::vector<Segment> m_segments;
  std::vector<float> m_arcTable;
  bool m_closed = false;
};

}  // namespace orka::tes2::geom
