// The level menu script's commands ("Menu/init.con" of each level folder):
// each replaces one text of the level list's current record, or its
// localised flag. Available while the level list exists; with no current
// record they change nothing.
#include <string>

#include "menus/LevelList.h"
#include "menus/commands/MenuCommandModule.h"

namespace orka::ks {
namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

bool levelListExists() { return menus::levelList() != nullptr; }

using TextSetter = void (menus::LevelList::*)(const std::string&);

// The whole argument as the console hands it over, unchecked.
template <TextSetter Set>
void setText(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (menus::levelList()->*Set)(call.argText(0));
}

struct LevelCommand : ConsoleFunction {
  LevelCommand(const char* name, const char* type, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {type}, 1, 1, execute, &levelListExists) {}
};

struct LevelTextCommand : LevelCommand {
  LevelTextCommand(const char* name, Execute execute) : LevelCommand(name, "std::string", execute) {}
};

using L = menus::LevelList;

tes2::ConsoleObject s_game("Game", tes2::c_fullAccess);

LevelCommand s_setLocalized("setLocalized", "bool", [](ConsoleFunction& call) {
  if (call.argumentCount() == 1) menus::levelList()->setLocalized(call.argBool(0));
});
LevelTextCommand s_setAlliedCampaign("setAlliedCampaign", &setText<&L::setAlliedCampaign>);
LevelTextCommand s_setAlliedHints("setAlliedHints", &setText<&L::setAlliedHints>);
LevelTextCommand s_setAlliedObjectives("setAlliedObjectives", &setText<&L::setAlliedObjectives>);
LevelTextCommand s_setAlliedSkirmish("setAlliedSkirmish", &setText<&L::setAlliedSkirmish>);
LevelTextCommand s_setAxisCampaign("setAxisCampaign", &setText<&L::setAxisCampaign>);
LevelTextCommand s_setAxisHints("setAxisHints", &setText<&L::setAxisHints>);
LevelTextCommand s_setAxisObjectives("setAxisObjectives", &setText<&L::setAxisObjectives>);
LevelTextCommand s_setAxisSkirmish("setAxisSkirmish", &setText<&L::setAxisSkirmish>);
LevelTextCommand s_setAlliedDebriefingMajorVictory("setAlliedDebriefingMajorVictory",
                                                   &setText<&L::setAlliedDebriefingMajorVictory>);
LevelTextCommand s_setAlliedDebriefingMinorVictory("setAlliedDebriefingMinorVictory",
                                                   &setText<&L::setAlliedDebriefingMinorVictory>);
LevelTextCommand s_setAlliedDebriefingMajorDefeat("setAlliedDebriefingMajorDefeat",
                                                  &setText<&L::setAlliedDebriefingMajorDefeat>);
LevelTextCommand s_setAlliedDebriefingMinorDefeat("setAlliedDebriefingMinorDefeat",
                                                  &setText<&L::setAlliedDebriefingMinorDefeat>);
LevelTextCommand s_setAxisDebriefingMajorVictory("setAxisDebriefingMajorVictory",
                                                 &setText<&L::setAxisDebriefingMajorVictory>);
LevelTextCommand s_setAxisDebriefingMinorVictory("setAxisDebriefingMinorVictory",
                                                 &setText<&L::setAxisDebriefingMinorVictory>);
LevelTextCommand s_setAxisDebriefingMajorDefeat("setAxisDebriefingMajorDefeat",
                                                &setText<&L::setAxisDebriefingMajorDefeat>);
LevelTextCommand s_setAxisDebriefingMinorDefeat("setAxisDebriefingMinorDefeat",
                                                &setText<&L::setAxisDebriefingMinorDefeat>);
LevelTextCommand s_setMultiplayerBriefingObjectives("setMultiplayerBriefingObjectives",
                                                    &setText<&L::setMultiplayerBriefingObjectives>);
LevelTextCommand s_setMultiplayerBriefingMapType("setMultiplayerBriefingMapType",
                                                 &setText<&L::setMultiplayerBriefingMapType>);
LevelTextCommand s_setObjectiveBriefing("setObjectiveBriefing", &setText<&L::setObjectiveBriefing>);
LevelTextCommand s_setObjectiveAlliedVictory("setObjectiveAlliedVictory", &setText<&L::setObjectiveAlliedVictory>);
LevelTextCommand s_setObjectiveAlliedDefeat("setObjectiveAlliedDefeat", &setText<&L::setObjectiveAlliedDefeat>);
LevelTextCommand s_setObjectiveAxisVictory("setObjectiveAxisVictory", &setText<&L::setObjectiveAxisVictory>);
LevelTextCommand s_setObjectiveAxisDefeat("setObjectiveAxisDefeat", &setText<&L::setObjectiveAxisDefeat>);
LevelTextCommand s_setLoadPicture("setLoadPicture", &setText<&L::setLoadPicture>);
LevelTextCommand s_setServerInfoIcon("setServerInfoIcon", &setText<&L::setServerInfoIcon>);
LevelTextCommand s_setMapId("setMapId", &setText<&L::setMapId>);
LevelTextCommand s_setBackgroundMusic("setBackgroundMusic", &setText<&L::setBackgroundMusic>);

}  // namespace
}  // namespace orka::ks
