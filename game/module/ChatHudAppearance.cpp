#include "game/module/ChatHudAppearance.h"

#include <strings.h>

namespace orka::ks {

namespace {

struct BlendName {
  const char* name;
  int32_t value;
};

// In the order names are tried.
constexpr BlendName c_readNames[] = {
    {"ONE", 2},        {"ZERO", 1},       {"SRC_ALPHA", 7},           {"ONE_MINUS_SRC_ALPHA", 8},
    {"DSTALPHA", 9},   {"ONE_MINUS_DST_ALPHA", 10}, {"SRC_COLOR", 3},  {"ONE_MINUS_SRC_COLOR", 4},
    {"DST_COLOR", 5},  {"ONE_MINUS_DST_COLOR", 6},  {"SRC_ALPHA_SATURATE", 11},
};

constexpr const char* c_writtenNames[] = {
    "",          "ZERO",      "ONE",       "SRC_COLOR",           "ONE_MINUS_SRC_COLOR", "DST_COLOR",
    "ONE_MINUS_DST_COLOR", "SRC_ALPHA", "ONE_MINUS_SRC_ALPHA", "DST_ALPHA", "ONE_MINUS_DST_ALPHA",
    "SRC_ALPHA_SATURATE",
};

}  // namespace

void ChatHudAppearance::setSonarRotationSpeed(float speed) {
  sonarRotationSpeed = speed;
  sonarRotationSpeedByPi = speed / 3.1415927f;
}

int32_t parseBlendFunc(const std::string& name) {
  for (const BlendName& entry : c_readNames) {
    if (strcasecmp(name.c_str(), entry.name) == 0) return entry.value;
  }
  return 0;
}

std::string blendFuncName(int32_t value) {
  if (value < 1 || value > 11) return {};
  return c_writtenNames[value];
}

}  // namespace orka::ks
