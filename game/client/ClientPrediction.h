#pragma once
// The client's side of prediction: unpacking an action exactly as the
// server will apply it, re-running the actions the server has not applied
// yet on top of its state, and the item and camera keys a client applies
// to its own player at once.
#include <cstdint>

namespace orka::tes2::io {
class PlayerInputState;
}
namespace orka::tes2::net {
struct PlayerAction;
class PlayerActionBuffer;
}  // namespace orka::tes2::net

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

class IInputSelection;
class KsPlayer;

// What a replay does to the predicted object; the client answers with its
// world, tests with a small deterministic one.
class IReplayWorld {
 public:
  // Puts the object back to the state the server just sent.
  virtual void restoreServerState() = 0;
  virtual void setReplaying(bool on) = 0;
  // One replayed step of the action (its input already unpacked).
  virtual void replayStep(const tes2::net::PlayerAction& action, const tes2::io::PlayerInputState& input) = 0;

 protected:
  ~IReplayWorld() = default;
};

// The oldest action (already in the server's state) becomes the buffer's
// current action; the state is restored and the rest replayed in order.
// Answers the number of replayed steps; nothing happens on an empty buffer.
int32_t replayBufferedActions(tes2::net::PlayerActionBuffer& buffer, IReplayWorld& world);

// One predicted step of the local player's object: the input handed to the
// player, then the object's tree updated, moved and collided once, as the
// server steps the tree of a player who applied input.
void stepPredictedObject(KsPlayer* player, tes2::world::IObject* object, const tes2::io::PlayerInputState& input,
                         float stepLength);

constexpr int32_t c_liveInput = 0;
constexpr int32_t c_replayedInput = 4;

struct CameraPermissions {
  bool externalViews = false;
  bool noseCamera = false;
};

// Whom the local keys act on: the controlled object (on foot when it is the
// player's own soldier) and the player's camera selection.
struct LocalInputSubject {
  tes2::world::IObject* vehicle = nullptr;
  bool onFoot = false;
  intptr_t player = 0;  // the event value that names the player
  IInputSelection* target = nullptr;
  bool targetHasNoseOffset = false;
};

LocalInputSubject localInputSubject(KsPlayer* player);

// Item keys (and, live, camera keys) of the player's own vehicle or soldier.
void applyLocalItemInput(const LocalInputSubject& subject, const tes2::io::PlayerInputState& input, int32_t mode,
                         const CameraPermissions& permissions);

}  // namespace orka::ks
