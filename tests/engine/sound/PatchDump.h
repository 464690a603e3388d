#pragma once
// A text dump of loaded patches: every sample with all its properties and
// every controller definition filed under its destination.
#include <sstream>
#include <string>

#include "engine/sound/ControllerSet.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"

namespace orka::test {

inline std::string dumpSample(const tes2::sound::PatchSample& s) {
  std::ostringstream out;
  out << "sample \"" << s.fileName << "\" mono " << int(s.mono) << " streamed " << int(s.streamed) << " looped "
      << int(s.looped) << " stop " << s.stopMode << " volume " << s.volume << " pan " << s.pan << " minDistance "
      << s.minDistance << " randomPlay " << s.randomPlay << " pitch " << s.randomPitchDown << "/" << s.randomPitchUp
      << " position " << s.relativePosition.x << "/" << s.relativePosition.y << "/" << s.relativePosition.z
      << " doppler " << int(s.doppler) << " priority " << s.priority << " group \"" << s.volumeGroup << "\" trigger "
      << s.trigger << "\n";
  if (!s.controllers) return out.str();
  for (int32_t d = 0; d < tes2::sound::c_destinationCount; ++d) {
    for (const tes2::sound::ControllerDefinition* c : s.controllers->list(d)) {
      out << "  controller " << d << " source " << c->source.value_or(-1) << "/" << c->sourceNumber << " envelope "
          << c->envelope.value_or(-1) << " paramController " << c->paramController << " trigger " << c->trigger
          << " params";
      for (float p : c->params) out << " " << p;
      out << "\n";
    }
  }
  return out.str();
}

inline std::string dumpPatches(tes2::sound::SoundPatchList& list) {
  std::ostringstream out;
  list.rewind();
  int index = 0;
  while (tes2::sound::SoundPatch* patch = list.next()) {
    out << "patch " << index++ << "\n";
    for (int32_t i = 0; tes2::sound::PatchSample* s = patch->getSample(i); ++i) out << dumpSample(*s);
  }
  return out.str();
}

}  // namespace orka::test
