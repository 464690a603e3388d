#pragma once
// What a weapon asks of parts of the game that arrive with their own code:
// the sound object's patch players, the local view camera, the HUD's scope
// overlay and the soldier holding the weapon. Until those land (and in
// tests) the hooks stay null and the weapon goes without.
#include <cstdint>

#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
class ISoundObject;
}  // namespace orka::tes2::world

namespace orka::ks {

// The patch players of a sound object; the trigger numbers are the sound subsystem's.
class IWeaponSound {
 public:
  virtual void trigger(tes2::world::ISoundObject* sound, int32_t player, int32_t trigger) = 0;
  virtual void stopTrigger(tes2::world::ISoundObject* sound, int32_t player, int32_t trigger) = 0;
  virtual void resetPlayers(tes2::world::ISoundObject* sound) = 0;
  // Updates a second of the sound step.
  virtual float updateFrequency() = 0;

 protected:
  ~IWeaponSound() = default;
};
extern IWeaponSound* g_weaponSound;

// The local view camera's field of view, and the HUD's scope overlay.
class IWeaponView {
 public:
  virtual float getFov() = 0;
  virtual void setFov(float fov) = 0;
  virtual void showScope(bool on) = 0;

 protected:
  ~IWeaponView() = default;
};
extern IWeaponView* g_weaponView;

// The soldier as its weapon meets it.
class IWeaponHolder {
 public:
  virtual void startRecoil(tes2::world::IObject* soldier) = 0;
  virtual bool isFirstPerson(tes2::world::IObject* soldier) = 0;
  virtual void setZoomView(tes2::world::IObject* soldier, float fovFactor, const tes2::Vec3& cameraOffset) = 0;
  virtual void chooseNextItem(tes2::world::IObject* soldier) = 0;
  virtual void playFireAnimation(tes2::world::IObject* soldier) = 0;

 protected:
  ~IWeaponHolder() = default;
};
extern IWeaponHolder* g_weaponHolder;

// Listeners the AI registers on a weapon; told of every shot.
class IFireListener {
 public:
  virtual void onFire(tes2::world::IObject* weapon) = 0;

 protected:
  ~IFireListener() = default;
};

}  // namespace orka::ks
