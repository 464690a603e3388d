#pragma once
// The process-wide catalogue of named animation states, which the animation
// scripts build through the AnimationStateMachine console object, and the
// registry of loaded bone animations that the states play. Created by the
// console command init (null before); owns its states and clips. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/geom/AsmState.h"

namespace orka::tes2::geom {

class AnimationStateMachine {
 public:
  static constexpr int c_speakSymbols = 256;
  // A speed that set1p/set3pAnimationSpeed leave unchanged.
  static constexpr float c_keepSpeed = 4711.0f;

  AnimationStateMachine();
  ~AnimationStateMachine();
  AnimationStateMachine(const AnimationStateMachine&) = delete;
  AnimationStateMachine& operator=(const AnimationStateMachine&) = delete;

  AsmState* getActiveState() { return states.empty() ? nullptr : activeState; }
  int32_t findStateIndex(const std::string& name) const;
  AsmState* getState(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(states.size()) ? states[index].get() : nullptr;
  }
  int32_t getStateCount() const { return static_cast<int32_t>(states.size()); }

  void createState(const std::string& name);
  void setActiveState(const std::string& name);
  void copyState(const std::string& newPart, const std::string& oldPart, const std::string& substitute0,
                 float speed0, const std::string& substitute1, float speed1);
  void copyState2(const std::string& newPart, const std::string& oldPart);
  void addSpeakConnectionSymbol(const std::string& text);
  // -1 for a symbol outside 0..255.
  int32_t getSpeakConnectionState(int32_t symbol) const;
  void set1pAnimationSpeed(const std::string& name, float speed) { setAnimationSpeeds(name, c_keepSpeed, speed); }
  void set3pAnimationSpeed(const std::string& name, float speed) { setAnimationSpeeds(name, speed, c_keepSpeed); }
  void setAnimationSpeeds(const std::string& name, float speed0, float speed1);

  // Writes the three speed tweak files below the current directory.
  void writeAnimationSpeedChanges();
  void writeTweakFile(const std::string& path);
  // Leaves an empty file at a path inside the game's folders; false when refused.
  bool saveAll(const std::string& path);

  // The registry entry of a clip, loaded on first request; null when the file
  // cannot be had.
  AnimationEntry* getBoneAnimation(const std::string& fileName);
  void loadAnimationCache();
  void saveAnimationCache();
  const std::vector<std::unique_ptr<AnimationEntry>>& getRegistry() const { return registry; }

  std::vector<std::unique_ptr<AnimationEntry>> registry;
  bool debugMode = false;
  std::vector<std::unique_ptr<AsmState>> states;
  std::array<int32_t, c_speakSymbols> speakSymbolStates;
  struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::map<std::string, int32_t, NoCaseLess> stateNames;
  AsmState* activeState = nullptr;
};

AnimationStateMachine* getAnimationStateMachine();
// Drops any machine with its states and clips and creates an empty one.
void initAnimationStateMachine();
// Ends the machine (for tests and the end of the run).
void destroyAnimationStateMachine();

// Whether the animation cache file has been read; outlives machine rebuilds.
bool isAnimationCacheLoaded();
void resetAnimationCacheLoaded();

constexpr const char* c_animationCacheFile = "cache/animationCache.dat";

}  // namespace orka::tes2::geom
