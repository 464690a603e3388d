#pragma once
// Turns frames of any length into input samples at a fixed rate: each update
// counts the whole sample periods since the last sample (at most 10; after a
// longer gap one, and the clock restarts from now), updates the devices and
// the control maps once per sample and writes a GameInputState and one
// PlayerInputState per bound player into rings that the main loop consumes
// one fixed step at a time. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/io/InputState.h"

namespace orka::tes2::io {

class IControlMap;

class InputSampler {
 public:
  static constexpr int c_maxSamplesPerUpdate = 10;

  InputSampler(float rate, int ringSize);
  ~InputSampler();
  InputSampler(const InputSampler&) = delete;
  InputSampler& operator=(const InputSampler&) = delete;

  // Takes the samples that are due; returns the number pending.
  int update();
  bool getGameInput(GameInputState& out);
  bool getPlayerInput(PlayerInputState& out, int playerId);
  bool nextSample();
  void skipPending();
  bool setGameControlMap(const std::string& name);
  bool setPlayerControlMap(const std::string& name, int playerId);
  // The map bound to the player; null when none is.
  IControlMap* getPlayerControlMap(int playerId) const;
  void clearPlayers();
  double getBatchStartTime() const;

  int getWriteCount() const { return m_writeCount; }
  int getReadCount() const { return m_readCount; }
  // False once a ring could not be had: the sampler then samples nothing.
  bool isUsable() const { return m_usable; }
  // On: each sample updates only the maps this sampler reads (the game map and
  // the bound players' maps) instead of every map. A dedicated server, which
  // has no local player, reads the game map alone of the dozens its controls
  // scripts create.
  void setUpdateReadMapsOnly(bool on) { m_updateReadMapsOnly = on; }

  // Forgets the process-wide sampling clock and the default game map (tests).
  static void resetClock();

 private:
  int32_t m_writeCount = 0;
  int32_t m_readCount = 0;
  int32_t m_ringSize = 0;
  float m_rate = 0.0f;
  GameInputState* m_gameRing = nullptr;
  IControlMap* m_gameControlMap = nullptr;
  std::map<int, IControlMap*> m_playerControlMaps;
  std::map<int, PlayerInputState*> m_playerRings;
  bool m_usable = true;
  bool m_updateReadMapsOnly = false;
  std::vector<IControlMap*> m_readMaps;  // scratch of updateMaps

  void updateMaps(float step);
};

}  // namespace orka::tes2::io
