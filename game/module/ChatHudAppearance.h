#pragma once
// How the menu's message list and the HUD look and time their markers, as
// the game's scripts set them, and the names of the blend values.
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

// Case does not count; a name outside the table gives 0.
int32_t parseBlendFunc(const std::string& name);
// The empty text for a value outside 1 to 11. 9 is written "DST_ALPHA" but read only as "DSTALPHA".
std::string blendFuncName(int32_t value);

}  // namespace orka::ks
