#pragma once
// The objective template kinds of the objective game mode: destroy a target
// (38070), complete several objectives (38072) and hold out for a time
// (38075). All answer the common objective family 38069. Each kind keeps two
// completion texts (message keys) shared by all its templates, one per side;
// the first template of a kind puts in the kind's defaults. No objective
// value is written back by the template writers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/ObjectTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

class ObjectiveTemplate : public tes2::world::SimpleObjectTemplate {
 public:
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // The kind's text of side 1 or 2; empty for another side.
  virtual std::string getCompletionString(int32_t side) = 0;

  float objectiveDelay = 0.0f;
  int32_t team = 1;
  std::string objectiveName;

 protected:
  ObjectiveTemplate() = default;
  ~ObjectiveTemplate() override = default;
};

// The two texts of a kind; filled with the defaults by the kind's first template.
struct CompletionTexts {
  std::string side[2];
  bool defaulted = false;

  // The first call of a run puts in the defaults, over anything stored before.
  void defaultOnce(const char* side1, const char* side2);
  std::string get(int32_t side) const { return side == 1 || side == 2 ? this->side[side - 1] : std::string(); }
  // False, and nothing changed, for a side other than 1 and 2.
  bool set(int32_t side, const std::string& text);
};

class TimerObjectiveTemplate : public ObjectiveTemplate {
 public:
  TimerObjectiveTemplate();
  ClassId getClassId() override { return CLSID_TimerObjectiveTemplate; }
  tes2::world::IObject* createObject() override;
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  std::string getCompletionString(int32_t side) override { return completionTexts().get(side); }
  static CompletionTexts& completionTexts();

  float timeLimit = 0.0f;

 protected:
  ~TimerObjectiveTemplate() override = default;
};

class DestroyTargetObjectiveTemplate : public ObjectiveTemplate {
 public:
  DestroyTargetObjectiveTemplate();
  ClassId getClassId() override { return CLSID_DestroyTargetObjectiveTemplate; }
  tes2::world::IObject* createObject() override;
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  std::string getCompletionString(int32_t side) override { return completionTexts().get(side); }
  static CompletionTexts& completionTexts();

  std::string targetName;

 protected:
  ~DestroyTargetObjectiveTemplate() override = default;
};

class ANDCompositeObjectiveTemplate : public ObjectiveTemplate {
 public:
  ANDCompositeObjectiveTemplate();
  ClassId getClassId() override { return CLSID_ANDCompositeObjectiveTemplate; }
  tes2::world::IObject* createObject() override;
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  std::string getCompletionString(int32_t side) override { return completionTexts().get(side); }
  static CompletionTexts& completionTexts();

  // In the order added; a name given twice is listed twice.
  std::vector<std::string> objectiveSpawners;

 protected:
  ~ANDCompositeObjectiveTemplate() override = default;
};

}  // namespace orka::ks
