#include "engine/geom/ProcessRandom.h"

#include "engine/core/Random.h"

namespace orka::tes2::geom {

namespace {

Random& source() {
  static Random s_random(1);
  return s_random;
}

}  // namespace

int processRand() { return static_cast<int>(source().next() >> 8) & 0x7fff; }

// A seed of 0 would freeze the generator at 0, so it is taken as 1.
void seedProcessRand(int seed) { source().setSeed(seed == 0 ? 1 : seed); }

}  // namespace orka::tes2::geom
