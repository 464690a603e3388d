#pragma once
// What the soldier's repair, healing, speech and radio voice need of the game
// session's XML event log and of the sound code. Null: no event log (repair
// and healing still work and write nothing), no tone patches and no voice.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"
#include "game/log/IEventLog.h"

namespace orka::tes2::world {
class IPlayer;
class ISoundObject;
}  // namespace orka::tes2::world

namespace orka::ks {

class ISoldierSpeechSound {
 public:
  // A new sound patch with the named sound loaded, not streamed; false when
  // no patch could be created.
  virtual bool createTone(const std::string& soundName) = 0;
  // Hands the voice to patch 23 of the sound object when it has that patch.
  virtual void setVoice(tes2::world::ISoundObject* sound, int32_t voice) = 0;

 protected:
  ~ISoldierSpeechSound() = default;
};
extern tes2::Hook<ISoldierSpeechSound*> g_soldierSpeechSound;

}  // namespace orka::ks
