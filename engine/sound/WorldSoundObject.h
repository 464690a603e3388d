#pragma once
// The sound object that world objects and effects own, played by a sound
// object of this library. Each script added is one patch: the object's patch i
// is the patch set of its i-th script, and a patch's tracks are the patches
// that script defined, in order. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/world/ISoundObject.h"

namespace orka::tes2::sound {

class SoundObject;

class WorldSoundObject final : public world::ISoundObject {
 public:
  // Takes the object; it goes back to its pool with this one.
  explicit WorldSoundObject(SoundObject* player);
  ~WorldSoundObject() override;
  WorldSoundObject(const WorldSoundObject&) = delete;
  WorldSoundObject& operator=(const WorldSoundObject&) = delete;

  void addScript(const world::ScriptLines& lines) override;
  void addScriptFrom(const world::ScriptLines& lines, const std::string& path) override;
  void setOwner(world::IObject* owner) override;
  void start() override;
  void stop() override;
  void setParameter(int index, float value) override;
  void setAttachedToListener(bool on) override;
  world::ISoundPatch* getPatch(int index) override;
  void setTransform(const Mat4& matrix) override;

  // Player n is patch n. A trigger starts the player's track of that number
  // and reads back until that track or the whole player stops. Numbers
  // without a patch or a track play nothing.
  void trigger(int player, int track);
  void stopTrigger(int player, int track);
  // -1 without a trigger.
  int getTrigger(int player);
  // Every track of the player.
  void playPlayer(int player);
  void stopPlayer(int player);
  // Every player stops and forgets its trigger (a weapon taken out or put away).
  void resetPlayers();

  SoundObject* player() const { return m_player.get(); }

 private:
  class Patch;
  Patch* patchAt(int index);
  struct PlayerDeleter {
    void operator()(SoundObject* player) const;
  };

  std::unique_ptr<SoundObject, PlayerDeleter> m_player;
  // The player follows the matrix it is given, so it lives here.
  Mat4 m_transform;
  bool m_hasTransform = false;
  world::IObject* m_owner = nullptr;
  bool m_atListener = false;
  std::vector<std::unique_ptr<Patch>> m_patches;  // made on first ask, by entry
};

// A new world sound object; null (the object stays silent) when no sound
// object can be made.
std::unique_ptr<world::ISoundObject> createWorldSoundObject();

// Scripts are preprocessed once per path and kept for the objects made after;
// this drops them (sound stopping, tests).
void forgetPreparedSoundScripts();

}  // namespace orka::tes2::sound
