#pragma once
// What the soldier's item holder asks of the soldier's other parts (its
// animation states, its medic and engineer actions, the parachute) and of the
// HUD. The soldier's own answers are installed from the start (tests may put a
// recorder in); while null the holder writes the body state fields itself,
// the actions report success and the rest does nothing.
#include <cstdint>

#include "engine/core/Hook.h"

namespace orka::ks {

class KsSoldierImpl;

class ISoldierItemActions {
 public:
  // Switches body 0 (lower) or 1 (upper) to the state.
  virtual void setBodyState(KsSoldierImpl& soldier, int32_t body, int32_t state) = 0;
  // Advances the upper body by a zero step and poses the display skeleton, so a
  // raised item shows in the hands at once.
  virtual void refreshUpperBody(KsSoldierImpl& soldier) = 0;
  // Whether the lower-body state moves (its first speed is not 0).
  virtual bool isLowerBodyMoving(KsSoldierImpl& soldier) = 0;
  // The medic and engineer actions; false when they did nothing.
  virtual bool useMedPack(KsSoldierImpl& soldier) = 0;
  virtual bool repair(KsSoldierImpl& soldier) = 0;
  virtual void openParachute(KsSoldierImpl& soldier) = 0;
  // The HUD's notice of the item a local human player selected.
  virtual void showSelectedItem(KsSoldierImpl& soldier, int32_t index) = 0;

 protected:
  ~ISoldierItemActions() = default;
};
extern tes2::Hook<ISoldierItemActions*> g_soldierItemActions;
// The HUD's weapon row takes the item a local human player made active; the
// program's menu installs it, null without a HUD.
extern tes2::Hook<void (*)(int32_t index)> g_localItemEnabled;

}  // namespace orka::ks
