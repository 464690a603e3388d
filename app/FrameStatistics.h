#pragma once
// Figures the statistics overlay shows that the frame loop and the engine's
// collision, physics and memory-pool code keep. The engine does not count
// these yet: they read 0 until their owners fill them. Main thread only.
#include <cstdint>

namespace orka::ks {

// Seconds the last game update took, copied when a frame starts late.
extern float lastGameUpdateTime;
// Milliseconds a dedicated server has slept in the loop.
extern int32_t sleptMilliseconds;

struct EngineCounters {
  // Collision tests since the overlay last showed them (it sets them back to 0).
  int32_t collisionFaces = 0;
  int32_t collisionObjects = 0;
  int32_t collisionVectors = 0;
  // The small-object pools.
  int32_t memoryPools = 0;
  uint32_t poolBytesInUse = 0;
  int32_t poolAllocations = 0;
  uint32_t poolBytesReserved = 0;
  // Sums over the physics nodes' samples; the overlay restarts them.
  float sleepingSum = 0.0f;
  float positionAccelerationSum = 0.0f;
  float positionSpeedSum = 0.0f;
  float rotationSpeedSum = 0.0f;
  int32_t physicsSamples = 0;
};
extern EngineCounters g_engineCounters;

}  // namespace orka::ks
