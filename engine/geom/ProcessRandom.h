#pragma once
// The one process-wide random source of the animation code, in the range of the
// runtime library's rand() (0..32767); seedable so that runs can be repeated.
namespace orka::tes2 {
class Random;
}

namespace orka::tes2::geom {

// The engine's process-wide generator; its state is 0x759dc150 at start.
Random& globalRandom();

int processRand();
void seedProcessRand(int seed);

}  // namespace orka::tes2::geom
