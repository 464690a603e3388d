#pragma once
// The engine's light description, converted for the device when it is set.
#include <cstdint>

#include "engine/core/Vec.h"

namespace orka::ks {

enum LightType : int32_t { LTDirectional = 0, LTPoint = 1, LTSpot = 2 };

struct LightRecord {
  int32_t type = LTDirectional;
  tes2::Vec3 position{0.0f, 0.0f, 0.0f};
  tes2::Vec3 direction{0.0f, 0.0f, 0.0f};
  tes2::Vec3 diffuseColor{1.0f, 1.0f, 1.0f};
  tes2::Vec3 specularColor{1.0f, 1.0f, 1.0f};
  tes2::Vec3 ambientColor{0.0f, 0.0f, 0.0f};
  float range = 1000.0f;
  float falloff = 0.0f;
  float attenuation0 = 0.0f;
  float attenuation1 = 0.0f;
  float attenuation2 = 0.0f;
  float theta = 0.0f;
  float phi = 0.0f;
};

}  // namespace orka::ks
