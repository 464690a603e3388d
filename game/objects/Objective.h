#pragma once
// Objective: an invisible root object that watches a condition, announces on
// every machine when it is met and, once the template's delay has passed,
// reports success through its action. The server decides; a client only
// follows the progress its networkable receives. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/world/SimpleObject.h"

namespace orka::tes2::world {
class BlockPool;
}

namespace orka::ks {

class ObjectiveImpl;
class ObjectiveTemplate;

constexpr tes2::ClassId CLSID_ObjectiveNetworkable = 39012;

// What an objective does with its outcome; the values are a team or player ids.
class ObjectiveAction {
 public:
  virtual ~ObjectiveAction() = default;
  virtual void announce(const int32_t* values, int32_t count, ObjectiveImpl& objective) = 0;
  virtual void onSuccess(const int32_t* values, int32_t count, ObjectiveImpl& objective) = 0;
  virtual void onOtherTeam(const int32_t* values, int32_t count, ObjectiveImpl& objective) = 0;
};

// Ends the round in favour of the first value.
class EndRoundAction final : public ObjectiveAction {
 public:
  void announce(const int32_t* values, int32_t count, ObjectiveImpl& objective) override;
  void onSuccess(const int32_t* values, int32_t count, ObjectiveImpl& objective) override;
  void onOtherTeam(const int32_t*, int32_t, ObjectiveImpl&) override {}
};

// Scores the players named by the values.
class ScoreAction final : public ObjectiveAction {
 public:
  void announce(const int32_t* values, int32_t count, ObjectiveImpl& objective) override;
  void onSuccess(const int32_t* values, int32_t count, ObjectiveImpl& objective) override;
  void onOtherTeam(const int32_t* values, int32_t count, ObjectiveImpl& objective) override;
};

class ObjectiveImpl : public tes2::world::SimpleObjectImpl {
 public:
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  void update(float tickTime, uint32_t updateFlags) override;
  void createNetworkable() override;

  virtual tes2::ClassId getObjectiveClassId() = 0;
  virtual void reset();
  virtual bool checkCondition(float dt) = 0;
  virtual void onConditionMet() = 0;
  virtual void onCompleted() = 0;
  virtual bool hasTarget() { return false; }
  virtual float getProgress() = 0;
  bool isComplete() const { return m_timer > m_objectiveDelay; }

  // The objective's text for the HUD: "[name] " when named, then the kind's
  // text for the team and a blank. Empty for a team other than 1 and 2.
  std::string messageText();
  // What a client's networkable received.
  void setReceivedProgress(float progress) { m_progress = progress; }
  float progress() const { return m_progress; }
  int32_t getTeam() const { return m_team; }
  bool isDone() const { return m_done; }
  float getTimer() const { return m_timer; }
  ObjectiveTemplate* objectiveTemplate() const;

 protected:
  ObjectiveImpl(tes2::world::IObjectTemplate* objectTemplate, std::unique_ptr<ObjectiveAction> action);
  ~ObjectiveImpl() override;

  ObjectiveAction& action() { return *m_action; }
  // The action on the objective's team alone.
  void announceForTeam() { m_action->announce(&m_team, 1, *this); }
  void succeedForTeam() { m_action->onSuccess(&m_team, 1, *this); }

  float m_progress = 0.0f;
  float m_objectiveDelay = 0.0f;
  float m_timer = 0.0f;
  int32_t m_team = 0;
  bool m_done = false;
  bool m_kindFlag = false;

 private:
  std::unique_ptr<ObjectiveAction> m_action;
};

tes2::world::BlockPool& objectivePool();

}  // namespace orka::ks
