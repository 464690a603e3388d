#pragma once
// The camera modes of a player's view, as the camera keys change them.
#include <cstdint>

#include "engine/core/Hook.h"

namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks {

class IPlayerViewModes {
 public:
  virtual int32_t getCameraMode() = 0;
  virtual void setCameraMode(int32_t mode) = 0;
  virtual void nextCameraMode() = 0;
  virtual bool showsNoseCamera() = 0;
  virtual void setNoseCamera(bool on) = 0;
  // The controlled object's template has a nose-camera offset.
  virtual bool hasNoseCamera() = 0;

 protected:
  ~IPlayerViewModes() = default;
};

// The view modes of the player, or null; the game module installs it.
using PlayerViewModesLookup = IPlayerViewModes* (*)(tes2::world::IPlayer* player);
extern tes2::Hook<PlayerViewModesLookup> g_playerViewModes;
// The view modes over the player's input target's selections; null without one.
IPlayerViewModes* playerViewModesOf(tes2::world::IPlayer* player);

}  // namespace orka::ks
