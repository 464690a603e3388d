#pragma once
// Getters and setters of the display commands over the command host; each
// runs only while the command's availability test holds, so the host is set.
#include "engine/core/ConsoleCommand.h"
#include "game/module/DisplayCommandHost.h"

namespace orka::ks::display_commands {

using tes2::ConsoleFunction;

template <bool (IDisplayCommandHost::*Get)()>
void getBool(ConsoleFunction& call) {
  call.setResultBool((g_displayCommandHost->*Get)());
}
template <void (IDisplayCommandHost::*Set)(bool)>
void setBool(ConsoleFunction& call) {
  (g_displayCommandHost->*Set)(call.argBool(0));
}
template <float (IDisplayCommandHost::*Get)()>
void getFloat(ConsoleFunction& call) {
  call.setResultFloat((g_displayCommandHost->*Get)());
}
template <void (IDisplayCommandHost::*Set)(float)>
void setFloat(ConsoleFunction& call) {
  (g_displayCommandHost->*Set)(call.argFloat(0));
}
template <int32_t (IDisplayCommandHost::*Get)()>
void getInt(ConsoleFunction& call) {
  call.setResultInt((g_displayCommandHost->*Get)());
}
template <void (IDisplayCommandHost::*Set)(int32_t)>
void setInt(ConsoleFunction& call) {
  (g_displayCommandHost->*Set)(call.argInt(0));
}
template <tes2::Vec3 (IDisplayCommandHost::*Get)()>
void getVec3(ConsoleFunction& call) {
  call.setResultVec3((g_displayCommandHost->*Get)());
}
template <void (IDisplayCommandHost::*Set)(const tes2::Vec3&)>
void setVec3(ConsoleFunction& call) {
  (g_displayCommandHost->*Set)(call.argVec3(0));
}
template <DisplaySwitch Which>
void getSwitch(ConsoleFunction& call) {
  call.setResultBool(g_displayCommandHost->displaySwitch(Which));
}
template <DisplaySwitch Which>
void setSwitch(ConsoleFunction& call) {
  g_displayCommandHost->displaySwitch(Which) = call.argBool(0);
}
template <SetupSwitch Which>
void getSetupSwitch(ConsoleFunction& call) {
  call.setResultBool(g_displayCommandHost->setupSwitch(Which));
}
template <SetupSwitch Which>
void setSetupSwitch(ConsoleFunction& call) {
  g_displayCommandHost->setupSwitch(Which) = call.argBool(0);
}
// renderer.numberOfActiveShadows and shadow.numberOfActiveShadows share the value.
inline void getActiveShadows(ConsoleFunction& call) {
  call.setResultInt(g_displayCommandHost->numberOfActiveShadows());
}
inline void setActiveShadows(ConsoleFunction& call) {
  g_displayCommandHost->numberOfActiveShadows() = call.argInt(0);
}

}  // namespace orka::ks::display_commands
