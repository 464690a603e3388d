#pragma once
// Values that effects and particle templates draw or read instead of plain
// constants: a RandomDistribution is drawn anew each time it is used, an
// OverTimeDistribution is a factor over the life of its owner, sampled at 101
// points (0 to 100 percent) so that a lookup is two reads and a blend.
// Plain value records, copied whole; main thread only (the normal
// distribution keeps one spare value for the whole process).
#include <cstdint>
#include <iosfwd>

#include "engine/core/Vec.h"

namespace orka::tes2 {

class Random;

enum RandomDistributionKind : int32_t {
  CRD_NONE = 0,
  CRD_UNIFORM = 1,
  CRD_EXPONENTIAL = 2,
  CRD_NORMAL = 3,
};

// A unit number in (0, 1] from the generator's next state.
float unitRandom(Random& random);

struct RandomDistribution {
  int32_t kind = CRD_NONE;
  float first = 1.0f;
  float second = 0.0f;
  bool randomSign = false;

  RandomDistribution() = default;
  RandomDistribution(int32_t kind, float first, float second, bool randomSign)
      : kind(kind), first(first), second(second), randomSign(randomSign) {}
  bool operator==(const RandomDistribution&) const = default;

  // One value by kind, ignoring the sign flag; an unknown kind gives 0.
  float sample(Random& random) const;
  // What every user takes: the sign first (when the flag is set), then the sample.
  float draw(Random& random) const;

  // "CRD_UNIFORM/0.5/2/0". Reading leaves every field from the first one that
  // cannot be read onward as it was.
  void write(std::ostream& out) const;
  void read(std::istream& in);
};

// Forgets the spare value of the normal distribution (tests start clean with it).
void clearNormalSpare();

struct OverTimeDistribution {
  static constexpr int c_samples = 101;

  explicit OverTimeDistribution(float base = 1.0f) : base(base) { reset(); }

  // Every sample becomes the base value; no point is given.
  void reset();
  // Gives the point at index (0..100; others are ignored) and refills the rest.
  void set(int index, float value);
  bool isGiven(int index) const;
  float at(int index) const { return values[index]; }
  // The factor at t percent of the life (0 <= t <= 100).
  float valueAt(float t) const;
  // The factor at age seconds of a life of life seconds.
  float valueAtAge(float age, float life) const;

  // "0/0|30/1|100/0": the given points only; nothing when none is given.
  void write(std::ostream& out) const;
  // Resets, then reads points while they are joined by "|"; an index off
  // the table ends the reading.
  void read(std::istream& in);

  float base;
  float values[c_samples];
  uint64_t given[2] = {0, 0};

 private:
  void complete();
};

// Four curves: red, green, blue, alpha for colours.
struct OverTimeVec4Distribution {
  explicit OverTimeVec4Distribution(float base = 1.0f) : x(base), y(base), z(base), w(base) {}

  void reset();
  void set(int index, const Vec4& value);
  Vec4 get(int index) const;
  Vec4 valueAt(float t) const;
  void write(std::ostream& out) const;
  void read(std::istream& in);

  OverTimeDistribution x, y, z, w;
};

}  // namespace orka::tes2
