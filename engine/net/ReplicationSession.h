#pragma once
// What the ghost stream asks of the game session about players: the server's
// view of a player's control object and applied actions, and on the client
// the local player, players by id and the prediction call. The game
// implements it; tests fake it.
#include <cstdint>

#include "engine/core/Hook.h"

namespace orka::tes2 {
class KsPlayer;
}

namespace orka::tes2::world {
class IObject;
}

namespace orka::tes2::net {

class IReplicationSession {
 public:
  // The sequence number of the newest action the server applied for the player.
  virtual int32_t actionSequence(KsPlayer* player) = 0;
  // The object the player controls, or null.
  virtual world::IObject* controlObject(KsPlayer* player) = 0;
  virtual KsPlayer* localPlayer() = 0;
  virtual KsPlayer* findPlayer(int32_t id) = 0;
  virtual bool isBot(KsPlayer* player) = 0;
  virtual bool isAlive(KsPlayer* player) = 0;
  // Game.EnableFreeCamera.
  virtual bool freeCameraEnabled() = 0;
  // Replays the local actions newer than sequence; false on failure.
  virtual bool predict(uint16_t networkId, int32_t sequence, uint32_t serverStep, float stepLength) = 0;

 protected:
  ~IReplicationSession() = default;
};

// The session new ghost managers take; null until the game sets one: the game
// server while it runs, else the game client while it is connected.
extern Hook<IReplicationSession*> g_replicationSession;
void setReplicationSession(IReplicationSession* session);
IReplicationSession* replicationSession();

// How far the server's control state (with the replay after it) moved the
// client's own object: the largest move since the last take, and when it came
// (the platform counter's seconds), for the program's state report. Main
// thread only.
struct ControlCorrection {
  float distance = 0.0f;
  double atSeconds = 0.0;
};
void noteControlCorrection(float distance);
ControlCorrection takeLargestControlCorrection();

}  // namespace orka::tes2::net
