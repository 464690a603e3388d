#pragma once
// The three objective kinds: a time limit that runs out for the team, a
// target that is destroyed (scoring its destroyer), and an AND of other
// objectives found through their object spawners.
#include <cstdint>
#include <string>

#include "game/objects/Objective.h"

namespace orka::ks {

class TimerCompositeObjectiveImpl : public ObjectiveImpl {
 public:
  tes2::ClassId getObjectiveClassId() override { return 38068; }
  bool checkCondition(float dt) override;
  void onConditionMet() override { announceForTeam(); }
  void onCompleted() override { succeedForTeam(); }
  float getProgress() override;

  // The template's limit scaled by the attacker ticket percentage.
  float limit() const;
  float getElapsed() const { return m_elapsed; }

 protected:
  explicit TimerCompositeObjectiveImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~TimerCompositeObjectiveImpl() override = default;

 private:
  float m_elapsed = 0.0f;
};

class DestroyTargetObjectiveImpl : public ObjectiveImpl {
 public:
  tes2::ClassId getObjectiveClassId() override { return 38071; }
  void reset() override;
  bool checkCondition(float dt) override;
  void onConditionMet() override;
  void onCompleted() override {}
  bool hasTarget() override { return true; }
  float getProgress() override;
  // The target's place while it has one.
  tes2::Vec3 getPosition() override;
  const tes2::Mat4& getTransform() override;

  // The spawned object of the spawner named by the target name, or null.
  tes2::world::IObject* findTarget();
  int32_t getDestroyer() const { return m_destroyer; }
  bool targetStanding() const { return m_kindFlag; }

 protected:
  explicit DestroyTargetObjectiveImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~DestroyTargetObjectiveImpl() override = default;

 private:
  int32_t m_destroyer = -1;
  std::string m_targetName;
};

class ANDCompositeObjectiveImpl : public ObjectiveImpl {
 public:
  tes2::ClassId getObjectiveClassId() override { return 38073; }
  void reset() override;
  bool checkCondition(float dt) override;
  void onConditionMet() override { announceForTeam(); }
  void onCompleted() override { succeedForTeam(); }
  float getProgress() override;

  // The objective spawned by the spawner of the list's index-th name, or null.
  ObjectiveImpl* component(size_t index);
  size_t componentCount() const;

 protected:
  explicit ANDCompositeObjectiveImpl(tes2::world::IObjectTemplate* objectTemplate);
  ~ANDCompositeObjectiveImpl() override = default;

 private:
  bool m_walking = false;  // inside getProgress or reset of the components
};

using TimerCompositeObjective = tes2::world::ObjectShell<TimerCompositeObjectiveImpl, tes2::world::CLSID_PlayerObject>;
using DestroyTargetObjective = tes2::world::ObjectShell<DestroyTargetObjectiveImpl, tes2::world::CLSID_PlayerObject>;
using ANDCompositeObjective = tes2::world::ObjectShell<ANDCompositeObjectiveImpl, tes2::world::CLSID_PlayerObject>;

}  // namespace orka::ks
