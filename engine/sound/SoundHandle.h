#pragma once
// What a patch player holds for one play: the sample player's index in the
// voice manager's table and that player's play handle.
#include <cstdint>

namespace orka::tes2::sound {

struct SoundHandle {
  uint32_t index = 0;  // 0: none
  uint32_t handle = 0;
  uint32_t extra = 0;

  void clear() { index = handle = extra = 0; }
  bool operator==(const SoundHandle& o) const = default;

  // Resolves the handle's copy into the voice manager's cache, starting a new
  // play when it has none; false when there is nothing to play (no player,
  // or a one-shot play that has ended, which clears the handle).
  bool acquire();
  // Commits the play when this handle is the cached one.
  void start();
  void stop();
};

}  // namespace orka::tes2::sound
