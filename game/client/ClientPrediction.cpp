#include "game/client/ClientPrediction.h"

#include "engine/io/InputState.h"
#include "engine/net/ObjectTree.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "game/client/GameClient.h"
#include "game/players/KsPlayer.h"
#include "game/players/PlayerViewModes.h"

namespace orka::ks {

using namespace tes2::io;

namespace {

constexpr int32_t c_eventFire = 6;
constexpr int32_t c_eventAltFire = 7;
constexpr int32_t c_eventReload = 8;
constexpr int32_t c_eventFirstItem = 9;
constexpr int32_t c_itemKeys = 9;
constexpr int32_t c_selectionCount = 19;
constexpr int32_t c_noseSelection = 3;
// Inputs 30 to 33: nose camera, then three fixed selections.
constexpr int32_t c_inputNoseCamera = 30;
constexpr int32_t c_inputFixedCameras = 31;
constexpr int32_t c_fixedSelections[3] = {12, 13, 14};

void sendEvent(const LocalInputSubject& subject, int32_t event) { subject.vehicle->handleEvent(event, subject.player); }

void itemKeys(const LocalInputSubject& subject, const PlayerInputState& input) {
  for (int32_t i = 0; i < c_itemKeys; ++i)
    if (input.isPressed(c_PIMenuSelect1 + i)) sendEvent(subject, c_eventFirstItem + i);
}

// The next selection the target accepts; gives up after one full turn.
void stepSelection(IInputSelection* target) {
  int32_t selection = target->getSelection();
  for (int32_t tries = 0; tries < c_selectionCount; ++tries) {
    ++selection;
    if (selection >= c_selectionCount) selection = 0;
    if (selection < 0) selection = c_selectionCount - 2;
    if (target->select(selection, 0, false)) return;
  }
}

void cameraKeys(const LocalInputSubject& subject, const PlayerInputState& input, const CameraPermissions& permissions) {
  IInputSelection* target = subject.target;
  if (!target) return;
  if (input.isPressed(c_PIToggleCameraMode)) {
    if (!permissions.noseCamera || target->getSelection() != c_noseSelection || target->getSelectionFlag() ||
        !subject.targetHasNoseOffset) {
      stepSelection(target);
    } else {
      target->select(c_noseSelection, 0, true);
    }
  }
  if (input.isPressed(c_inputNoseCamera)) {
    if (permissions.noseCamera && target->getSelection() == c_noseSelection) {
      target->select(c_noseSelection, 0, !target->getSelectionFlag());
    } else {
      target->select(c_noseSelection, 0, false);
    }
  }
  for (int32_t i = 0; i < 3; ++i)
    if (input.isPressed(c_inputFixedCameras + i)) target->select(c_fixedSelections[i], 0, false);
}

}  // namespace

int32_t replayBufferedActions(tes2::net::PlayerActionBuffer& buffer, IReplayWorld& world) {
  if (buffer.empty()) return 0;
  buffer.setCurrent(buffer.oldest());
  buffer.popOldest();
  world.restoreServerState();
  world.setReplaying(true);
  int32_t steps = 0;
  PlayerInputState input;
  // A copy: a step may queue nothing, but the list must not move under us.
  for (const tes2::net::PlayerAction& action : std::list<tes2::net::PlayerAction>(buffer.actions())) {
    GameClient::unpackAction(action, input);
    world.replayStep(action, input);
    ++steps;
  }
  world.setReplaying(false);
  return steps;
}

void stepPredictedObject(KsPlayer* player, tes2::world::IObject* object, const PlayerInputState& input,
                         float stepLength) {
  if (player) player->handleInput(reinterpret_cast<const tes2::io::InputState*>(&input), stepLength);
  tes2::net::updateObjectTree(object, c_replayedInput, stepLength, false);
  tes2::net::updatePhysicsTree(object, false, stepLength);
  if (tes2::world::g_objectManager) tes2::world::g_objectManager->updateGrid();
  tes2::net::collideObjectTree(object, false, stepLength);
}

LocalInputSubject localInputSubject(KsPlayer* player) {
  LocalInputSubject subject;
  if (!player) return subject;
  subject.vehicle = player->getVehicle();
  subject.onFoot = subject.vehicle && subject.vehicle == player->getDefaultVehicle();
  subject.player = reinterpret_cast<intptr_t>(static_cast<tes2::world::IPlayer*>(player));
  subject.target = player->inputSelection();
  IPlayerViewModes* view = g_playerViewModes ? g_playerViewModes(player) : nullptr;
  subject.targetHasNoseOffset = view && view->hasNoseCamera();
  return subject;
}

void applyLocalItemInput(const LocalInputSubject& subject, const PlayerInputState& input, int32_t mode,
                         const CameraPermissions& permissions) {
  if (mode == c_replayedInput) {
    if (!subject.onFoot || !subject.vehicle) return;
    if (input.isPressed(c_PIAltFire)) sendEvent(subject, c_eventAltFire);
    itemKeys(subject, input);
    return;
  }
  if (subject.vehicle) {
    if (input.isPressed(c_PIFire)) sendEvent(subject, c_eventFire);
    if (input.isPressed(c_PIReload)) sendEvent(subject, c_eventReload);
    if (input.isPressed(c_PIAltFire)) sendEvent(subject, c_eventAltFire);
    if (subject.onFoot) itemKeys(subject, input);
  }
  if (permissions.externalViews) cameraKeys(subject, input, permissions);
}

}  // namespace orka::ks
