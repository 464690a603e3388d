#pragma once
// Process-wide soldier tunables and the server's collision latency, set from
// scripts through the console objects Admin and Soldier and read by the
// soldier code whenever it needs them.
#include <cstdint>

namespace orka::ks {

struct SoldierSpeeds {
  // Indexed by stance: 0 standing, 1 crouching, 2 lying.
  float forward[3][2] = {{6.0f, 4.0f}, {2.0f, 2.0f}, {1.0f, 1.0f}};  // forward, backward
  float strafe[3] = {4.0f, 2.0f, 1.0f};
  float walkSpeedFactor = 1.0f / 3.0f;
};

extern SoldierSpeeds g_soldierSpeeds;
// Seconds added to a client's latency in the soldiers' hit history; 0 disables it.
extern float g_collisionLatency;
// Within [-1, 1].
extern float g_cameraShakeFactor;
// Area objects draw their outlines while set.
extern bool g_renderLines;

}  // namespace orka::ks
