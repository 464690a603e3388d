#pragma once
// What the game GUI class tests share: a recording System that also keeps the
// sounds it plays, and an action that counts its runs.
#include <string>
#include <vector>

#include "glyx/Data.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::glyx::testing {

class SoundSystem : public RecordingSystem {
 public:
  SoundSystem() : RecordingSystem(800, 600) {}
  bool playSound(SoundHandle sound, float) override {
    played.push_back(sound ? getSoundName(sound) : "");
    return true;
  }
  std::vector<std::string> played;
};

class CountingAction : public Action {
 public:
  bool execute(System&, Area&, NodeState&, const EventRecord& event) override {
    ++runs;
    kinds.push_back(event.kind);
    return true;
  }
  int runs = 0;
  std::vector<int> kinds;
};

}  // namespace orka::glyx::testing
