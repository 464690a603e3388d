// The camera modes of a player's view over the selections of his input
// target: the server's camera keys and the client's prediction read and step
// them there. The game module installs the lookup.
#include "game/players/KsPlayer.h"
#include "game/players/PlayerViewModes.h"

namespace orka::ks {

namespace {

constexpr int32_t c_selectionCount = 19;

class SelectionViewModes final : public IPlayerViewModes {
 public:
  int32_t getCameraMode() override { return target->getSelection(); }
  void setCameraMode(int32_t mode) override { target->select(mode, 0, false); }
  // The next selection the target accepts; gives up after one full turn.
  void nextCameraMode() override {
    int32_t selection = target->getSelection();
    for (int32_t tries = 0; tries < c_selectionCount; ++tries) {
      selection = selection + 1 >= c_selectionCount ? 0 : selection + 1;
      if (target->select(selection, 0, false)) return;
    }
  }
  bool showsNoseCamera() override { return target->getSelectionFlag(); }
  void setNoseCamera(bool on) override { target->select(target->getSelection(), 0, on); }
  // No object template gives a nose-camera offset.
  bool hasNoseCamera() override { return false; }

  IInputSelection* target = nullptr;
};

}  // namespace

IPlayerViewModes* playerViewModesOf(tes2::world::IPlayer* player) {
  KsPlayer* ks = asKsPlayer(player);
  IInputSelection* target = ks ? ks->inputSelection() : nullptr;
  if (!target) return nullptr;
  // Main thread only: each answer is used at once, before the next lookup.
  static SelectionViewModes modes;
  modes.target = target;
  return &modes;
}

}  // namespace orka::ks
