#pragma once
// How the menu's message list and the HUD look and time their markers, as
// the game's scripts set them, and the names of the blend values.
#include <strings.h>

#include <cstdint>
#include <string>

#include "engine/core/Vec.h"

namespace orka::ks {

struct ChatHudAppearance {
  // The message list's blend values (7 SRC_ALPHA, 8 ONE_MINUS_SRC_ALPHA) and outline.
  int32_t srcBlend = 7;
  int32_t dstBlend = 8;
  bool outline = false;
  tes2::Vec3 axisChatColor{0.644531f, 0.101563f, 0.101563f};
  tes2::Vec3 alliedChatColor{0.0f, 0.29296875f, 0.59375f};
  tes2::Vec3 axisRadioColor{0.644531f, 0.101563f, 0.101563f};
  tes2::Vec3 alliedRadioColor{0.0f, 0.29296875f, 0.59375f};
  tes2::Vec3 normalChatColor{0.33203125f, 0.402344f, 0.0f};
  float radioTimeoutTime = 5.0f;
  float radioFlashTime = 0.5f;
  float playerHitFlashTime = 0.5f;
  float chineseYTextOffset = 0.0f;
  float japaneseYTextOffset = 0.0f;
  float koreanYTextOffset = 0.0f;
  // The HUD's marker blinks: hide (or show) time and period, in seconds.
  float cameraBlink[2] = {0.5f, 1.0f};
  float playerBlink[2] = {0.5f, 1.0f};
  float sonarRotationSpeed = 0.0f;
  float sonarRotationSpeedByPi = 0.0f;

  // Inline: the menu host's setter stores here too, without the game library.
  void setSonarRotationSpeed(float speed) {
    sonarRotationSpeed = speed;
    sonarRotationSpeedByPi = speed / 3.1415927f;
  }
};

// The one table of blend names, read by the game's console commands and the
// menu host; inline, so the menus have them without the game library.
struct BlendName {
  const char* name;
  int32_t value;
};

// In the order names are tried; 9 is read only without its underscore.
inline constexpr BlendName c_blendReadNames[] = {
    {"ONE", 2},
    {"ZERO", 1},
    {"SRC_ALPHA", 7},
    {"ONE_MINUS_SRC_ALPHA", 8},
    {"DSTALPHA", 9},
    {"ONE_MINUS_DST_ALPHA", 10},
    {"SRC_COLOR", 3},
    {"ONE_MINUS_SRC_COLOR", 4},
    {"DST_COLOR", 5},
    {"ONE_MINUS_DST_COLOR", 6},
    {"SRC_ALPHA_SATURATE", 11},
};

inline constexpr const char* c_blendWrittenNames[] = {
    "",          "ZERO",          "ONE",       "SRC_COLOR",           "ONE_MINUS_SRC_COLOR", "DST_COLOR",
    "ONE_MINUS_DST_COLOR", "SRC_ALPHA", "ONE_MINUS_SRC_ALPHA", "DST_ALPHA", "ONE_MINUS_DST_ALPHA",
    "SRC_ALPHA_SATURATE",
};

// Case does not count; a name outside the table gives 0.
inline int32_t parseBlendFunc(const std::string& name) {
  for (const BlendName& entry : c_blendReadNames)
    if (strcasecmp(name.c_str(), entry.name) == 0) return entry.value;
  return 0;
}

// The empty text for a value outside 1 to 11. 9 is written "DST_ALPHA" but read only as "DSTALPHA".
inline std::string blendFuncName(int32_t value) {
  if (value < 1 || value > 11) return {};
  return c_blendWrittenNames[value];
}

}  // namespace orka::ks
