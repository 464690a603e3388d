#pragma once
// What a weapon asks of parts of the game that arrive with their own code:
// the sound object's patch players, the local view camera, the HUD's scope
// overlay and the soldier holding the weapon. Until those land (and in
// tests) the hooks stay null and the weapon goes without.
#include <cstdint>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::tes2::io {
class PlayerInputState;
}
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
extern tes2::Hook<IWeaponSound*> g_weaponSound;

// The local view camera's field of view, and the HUD's scope overlay.
class IWeaponView {
 public:
  virtual float getFov() = 0;
  virtual void setFov(float fov) = 0;
  virtual void showScope(bool on) = 0;

 protected:
  ~IWeaponView() = default;
};
extern tes2::Hook<IWeaponView*> g_weaponView;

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
extern tes2::Hook<IWeaponHolder*> g_weaponHolder;

// What a hand weapon reads of the soldier carrying it, as the soldier's
// update keeps it; the soldier answers from the start. Null: standing, no input.
class ISoldierMotion {
 public:
  // 0 standing, 1 crouching, 2 lying.
  virtual int32_t getStance(tes2::world::IObject* soldier) = 0;
  // The input of the current step; null when there is none.
  virtual const tes2::io::PlayerInputState* getInputState(tes2::world::IObject* soldier) = 0;

 protected:
  ~ISoldierMotion() = default;
};
extern tes2::Hook<ISoldierMotion*> g_soldierMotion;

// The game server's one-shot signal to a player; kind 0 refreshes his
// ammunition display. Null on clients and until the server lands.
class IPlayerSignal {
 public:
  virtual void signalPlayer(int32_t kind, tes2::world::IPlayer* player) = 0;

 protected:
  ~IPlayerSignal() = default;
};
extern tes2::Hook<IPlayerSignal*> g_playerSignal;

// Listeners the AI registers on a weapon; told of every shot.
class IFireListener {
 public:
  virtual void onFire(tes2::world::IObject* weapon) = 0;

 protected:
  ~IFireListener() = default;
};

}  // namespace orka::ks
