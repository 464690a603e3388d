// The animation speed tweak files: console scripts that set every state's
// slot speeds again by name. Written below the process's current directory
// straight through the platform's files (no mod folders, no archives), each
// line ended by "\r\n" as text files are.
#include <charconv>

#include "engine/geom/AnimationStateMachine.h"
#include "platform/sys/File.h"

namespace orka::tes2::geom {

namespace {

constexpr const char* c_1pTweakFile = "Animations/1pAnimationsTweaking.con";
constexpr const char* c_3pTweakFile = "Animations/3pAnimationsTweaking.con";
constexpr const char* c_miscTweakFile = "Animations/MiscAnimationsTweaking.con";

// "%.2f" without the locale's say in the decimal point.
std::string twoDecimals(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

bool isBodyPartState(const std::string& name) {
  return name.find("Lb_") != std::string::npos || name.find("Ub_") != std::string::npos;
}

}  // namespace

void AnimationStateMachine::writeAnimationSpeedChanges() {
  writeTweakFile(c_1pTweakFile);
  writeTweakFile(c_3pTweakFile);
  writeTweakFile(c_miscTweakFile);
}

void AnimationStateMachine::writeTweakFile(const std::string& path) {
  enum Kind { FirstPerson, ThirdPerson, Misc } kind = FirstPerson;
  if (path == c_miscTweakFile) kind = Misc;
  else if (path == c_3pTweakFile) kind = ThirdPerson;

  std::string text;
  for (const auto& state : states) {
    const auto& slots = state->animationSlots;
    if (slots.empty()) continue;
    if (kind == FirstPerson) {
      if (slots.size() == 2)
        text += "AnimationStateMachine.set1pAnimationSpeed " + state->name + " " + twoDecimals(slots[1].speed) + "\r\n";
    } else if (isBodyPartState(state->name) == (kind == ThirdPerson)) {
      text += "AnimationStateMachine.set3pAnimationSpeed " + state->name + " " + twoDecimals(slots[0].speed) + "\r\n";
    }
  }
  platform::File file;
  if (!file.open(path, platform::c_createAlways, platform::c_accessWrite)) return;
  uint32_t written = 0;
  file.write(text.data(), static_cast<uint32_t>(text.size()), written);
}

}  // namespace orka::tes2::geom
