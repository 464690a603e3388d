#include "engine/input/InputSampler.h"

#include <algorithm>
#include <new>

#include "engine/core/Debug.h"
#include "engine/io/IControlMap.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoClock.h"
#include "engine/io/IoGlobals.h"

namespace orka::tes2::io {

namespace {

// The sampling clock is shared by every sampler of the process.
double g_lastDueTime = 0.0;
double g_batchStartTime = 0.0;
double g_nextDueTime = 0.0;
bool g_defaultLookedUp = false;
IControlMap* g_defaultGameControlMap = nullptr;

template <class T>
T* allocateRing(int size) {
  if (size <= 0) return nullptr;
  return new (std::nothrow) T[static_cast<size_t>(size)]();
}

}  // namespace

void InputSampler::resetClock() {
  g_lastDueTime = g_batchStartTime = g_nextDueTime = 0.0;
  g_defaultLookedUp = false;
  g_defaultGameControlMap = nullptr;
}

InputSampler::InputSampler(float rate, int ringSize) : m_ringSize(ringSize), m_rate(rate) {
  m_gameRing = allocateRing<GameInputState>(ringSize);
  if (!m_gameRing) ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Unable to allocate memory to Input";
  if (ringSize <= 0) m_usable = false;  // no ring entry to write to
}

InputSampler::~InputSampler() { clearPlayers(); }

int InputSampler::update() {
  const double step = 1.0 / static_cast<double>(m_rate);
  if (!g_defaultLookedUp) {
    g_defaultLookedUp = true;
    g_defaultGameControlMap =
        g_controlMapManager ? g_controlMapManager->getControlMapByName("defaultGameControlMap")
                            : nullptr;
  }
  // After a failed ring allocation the bindings have no rings left to fill.
  if (!m_usable) return m_writeCount - m_readCount;

  double now = getSystemTime();
  if (now - g_lastDueTime >= step) {
    int k = 0;
    // Past the batch limit the exact count no longer matters (one sample is
    // taken), so a long pause does not cost a long count.
    for (double rest = now - g_lastDueTime - step; rest >= 0.0 && k <= c_maxSamplesPerUpdate;
         rest -= step) {
      ++k;
    }
    g_batchStartTime = g_nextDueTime;
    g_lastDueTime += k * step;
    g_nextDueTime = g_lastDueTime + step;
    if (k > c_maxSamplesPerUpdate) {
      k = 1;
      g_lastDueTime = g_batchStartTime = g_nextDueTime = getSystemTime();
    }
    if (g_inputDeviceManager) g_inputDeviceManager->update(static_cast<float>(k * step));
    updateMaps(static_cast<float>(step));
    for (int sample = 0; sample < k; ++sample) {
      if (sample > 0) {
        if (g_inputDeviceManager) g_inputDeviceManager->update(0.0f);
        updateMaps(static_cast<float>(step));
      }
      int e = m_writeCount % m_ringSize;
      for (auto& [player, map] : m_playerControlMaps) m_playerRings[player][e].readControlMap(map);
      IControlMap* gameMap = m_gameControlMap ? m_gameControlMap : g_defaultGameControlMap;
      if (m_gameRing) m_gameRing[e].readControlMap(gameMap);
      ++m_writeCount;
    }
  }
  return m_writeCount - m_readCount;
}

void InputSampler::updateMaps(float step) {
  if (!g_controlMapManager) return;
  if (!m_updateReadMapsOnly) {
    g_controlMapManager->update(step);
    return;
  }
  // Each map once, as the manager's walk updates it, however many read it.
  m_readMaps.clear();
  auto updateOnce = [&](IControlMap* map) {
    if (!map || std::find(m_readMaps.begin(), m_readMaps.end(), map) != m_readMaps.end()) return;
    map->update(step);
    m_readMaps.push_back(map);
  };
  updateOnce(m_gameControlMap ? m_gameControlMap : g_defaultGameControlMap);
  for (auto& [player, map] : m_playerControlMaps) updateOnce(map);
}

bool InputSampler::getGameInput(GameInputState& out) {
  if (!m_gameRing) return false;
  out = m_gameRing[m_readCount % m_ringSize];
  return true;
}

bool InputSampler::getPlayerInput(PlayerInputState& out, int playerId) {
  auto found = m_playerRings.find(playerId);
  if (found == m_playerRings.end() || !found->second) return false;
  out = found->second[m_readCount % m_ringSize];
  return true;
}

bool InputSampler::nextSample() {
  if (m_readCount >= m_writeCount) return false;
  ++m_readCount;
  return true;
}

void InputSampler::skipPending() { m_readCount = m_writeCount; }

bool InputSampler::setGameControlMap(const std::string& name) {
  m_gameControlMap = g_controlMapManager ? g_controlMapManager->getControlMapByName(name) : nullptr;
  return m_gameControlMap != nullptr;
}

bool InputSampler::setPlayerControlMap(const std::string& name, int playerId) {
  IControlMap* map = g_controlMapManager ? g_controlMapManager->getControlMapByName(name) : nullptr;
  if (!map) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "ZNQ: PlayerControlMap dont exist!";
    return false;
  }
  auto bound = m_playerControlMaps.find(playerId);
  if (bound != m_playerControlMaps.end()) {
    bound->second = map;
    return true;
  }
  PlayerInputState* ring = m_usable ? allocateRing<PlayerInputState>(m_ringSize) : nullptr;
  if (!ring) {
    clearPlayers();
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "ZNQ: Unable to allocate memory!";
    return false;
  }
  m_playerControlMaps[playerId] = map;
  m_playerRings[playerId] = ring;
  return true;
}

IControlMap* InputSampler::getPlayerControlMap(int playerId) const {
  auto bound = m_playerControlMaps.find(playerId);
  return bound == m_playerControlMaps.end() ? nullptr : bound->second;
}

void InputSampler::clearPlayers() {
  for (auto& [player, ring] : m_playerRings) delete[] ring;
  delete[] m_gameRing;
  m_gameRing = nullptr;
  // No binding may point at a freed ring: the bindings go with their rings,
  // and the sampler takes no samples any more.
  m_playerRings.clear();
  m_playerControlMaps.clear();
  m_usable = false;
}

double InputSampler::getBatchStartTime() const { return g_batchStartTime; }

}  // namespace orka::tes2::io
