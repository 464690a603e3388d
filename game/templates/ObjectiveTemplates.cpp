// The objective template kinds and their property commands.
#include "game/templates/ObjectiveTemplates.h"

#include "engine/core/Debug.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObject;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

TemplateFieldProperty<ObjectiveTemplate, float> s_objectiveDelay(gameTemplateCommandList(), "objectiveDelay",
                                                                 c_objectiveFamily, "float",
                                                                 &ObjectiveTemplate::objectiveDelay);
TemplateFieldProperty<ObjectiveTemplate, int32_t> s_team(gameTemplateCommandList(), "team", c_objectiveFamily, "int",
                                                         &ObjectiveTemplate::team);
TemplateFieldProperty<ObjectiveTemplate, std::string> s_objectiveName(gameTemplateCommandList(), "objectiveName",
                                                                      c_objectiveFamily, "std::string",
                                                                      &ObjectiveTemplate::objectiveName);
TemplateFieldProperty<TimerObjectiveTemplate, float> s_timeLimit(gameTemplateCommandList(), "timeLimit",
                                                                 CLSID_TimerObjectiveTemplate, "float",
                                                                 &TimerObjectiveTemplate::timeLimit);
TemplateFieldProperty<DestroyTargetObjectiveTemplate, std::string> s_targetName(
    gameTemplateCommandList(), "targetName", CLSID_DestroyTargetObjectiveTemplate, "std::string",
    &DestroyTargetObjectiveTemplate::targetName);
TemplatePropertyCommand s_addObjectiveSpawnerToComposite(
    gameTemplateCommandList(), "addObjectiveSpawnerToComposite", CLSID_ANDCompositeObjectiveTemplate, "void",
    {"std::string"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
      static_cast<ANDCompositeObjectiveTemplate*>(t)->objectiveSpawners.push_back(c.argText(0));
    });

// Needs no template: registered under the name as declared, always offered.
tes2::ConsoleObject s_objectTemplateAsDeclared("ObjectTemplate", tes2::c_fullAccess, true);
ConsoleFunction s_setObjectiveCompletetionString1(
    gameTemplateCommandList(), "setObjectiveCompletetionString1", tes2::CKMethod, "void", {"std::string", "int"}, 2,
    2, [](ConsoleFunction& c) {
      if (!TimerObjectiveTemplate::completionTexts().set(c.argInt(1), c.argText(0)))
        ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "setObjectiveCompletetionString1: no side " << c.argInt(1)
                                << " (1 or 2); the texts stay as they were";
    });

}  // namespace

void CompletionTexts::defaultOnce(const char* side1, const char* side2) {
  if (defaulted) return;
  defaulted = true;
  side[0] = side1;
  side[1] = side2;
}

bool CompletionTexts::set(int32_t which, const std::string& text) {
  if (which != 1 && which != 2) return false;
  side[which - 1] = text;
  return true;
}

IObjectTemplate* ObjectiveTemplate::queryTemplateInterface(uint32_t family) {
  return family == c_objectiveFamily ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

TimerObjectiveTemplate::TimerObjectiveTemplate() {
  completionTexts().defaultOnce("AXIS_OBJECTIVE_TIMER_TIMED_OUT1", "ALLIES_OBJECTIVE_TIMER_TIMED_OUT1");
}

IObjectTemplate* TimerObjectiveTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_TimerObjectiveTemplate ? this : ObjectiveTemplate::queryTemplateInterface(family);
}

CompletionTexts& TimerObjectiveTemplate::completionTexts() {
  static CompletionTexts texts;
  return texts;
}

DestroyTargetObjectiveTemplate::DestroyTargetObjectiveTemplate() {
  completionTexts().defaultOnce("AXIS_DESTROYED_OBJECTIVE1", "ALLIES_DESTROYED_OBJECTIVE1");
}

IObjectTemplate* DestroyTargetObjectiveTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_DestroyTargetObjectiveTemplate ? this : ObjectiveTemplate::queryTemplateInterface(family);
}

CompletionTexts& DestroyTargetObjectiveTemplate::completionTexts() {
  static CompletionTexts texts;
  return texts;
}

ANDCompositeObjectiveTemplate::ANDCompositeObjectiveTemplate() {
  completionTexts().defaultOnce("AXIS_OBJECTIVE_ACCOMPLISHED1", "ALLIES_OBJECTIVE_ACCOMPLISHED1");
}

IObjectTemplate* ANDCompositeObjectiveTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_ANDCompositeObjectiveTemplate ? this : ObjectiveTemplate::queryTemplateInterface(family);
}

CompletionTexts& ANDCompositeObjectiveTemplate::completionTexts() {
  static CompletionTexts texts;
  return texts;
}

}  // namespace orka::ks
