#pragma once
// The environment sound: one sound object around the listener, loaded by
// EnvironmentSound.load and played or released at the head of every sound
// frame by where the local player is. The world answers that question through
// the installed query. Main thread only.
#include <string>

namespace orka::tes2::sound {

class SoundObject;

enum class EnvironmentAnswer {
  Unknown,  // no local player or nothing to decide by: the sound is left as it is
  Hears,
  Deaf,
};
using EnvironmentQuery = EnvironmentAnswer (*)();
// Null (the default) answers Unknown.
void setEnvironmentQuery(EnvironmentQuery query);

// Replaces the environment sound with one loaded from the main console's
// working path followed by the file; with an empty path there is none.
void loadEnvironmentSound(const std::string& file);
// Asks the query and plays or releases the environment sound; a looping patch
// ignores a further play and a released one a further release.
void updateEnvironmentSound();
SoundObject* environmentSound();
void destroyEnvironmentSound();

}  // namespace orka::tes2::sound
