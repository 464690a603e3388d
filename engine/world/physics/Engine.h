#pragma once
// The engine object: reads the throttle and steering from its rotational
// axes, runs, breaks and heats, and drives its node's engine speed and gears.
#include "engine/core/Hook.h"
#include "engine/world/RotationalBundle.h"

namespace orka::tes2::world {

class EngineTemplate;
class EnginePhysicsNode;

// Whether the object's networkable is active; installed with replication.
// While null, objects count as having no networkable.
extern Hook<bool (*)(IObject* object)> g_networkableActive;
// Sound.startEngines: every engine with a sound plays it.
extern bool g_startEngines;

class EngineImpl : public RotationalBundleImpl {
 public:
  void update(float tickTime, uint32_t updateFlags) override;
  void handleInput(const io::InputState* input, float a, float b) override;
  void handleEvent(int32_t event, intptr_t value) override;
  void createNetworkable() override;
  void updateSound();

  bool hasHeat() const;
  float getHeat() const { return heat; }
  bool isHeatBarInverse() const;
  int32_t getHeatBarType() const;

  bool engineOn = false;
  bool broken = false;
  float heat = 0.0f;

 protected:
  explicit EngineImpl(IObjectTemplate* objectTemplate);
  ~EngineImpl() override = default;

 private:
  const EngineTemplate* engineTemplate() const;
  EnginePhysicsNode* engineNode();
};

using Engine = ObjectShell<EngineImpl, CLSID_PlayerObject>;

}  // namespace orka::tes2::world
