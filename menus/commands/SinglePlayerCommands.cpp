// The single-player settings file's commands ("SinglePlayerSettings.con"):
// each stores one value of the skirmish page, the campaign page or the
// single-player page's team, as given, with no range check. The game's own
// setCampaignDifficulty is registered first and answers that name, so this
// family declares none.
#include <cstdint>

#include "menus/PageManagers.h"
#include "menus/SinglePlayerPage.h"
#include "menus/SkirmishPage.h"
#include "menus/commands/MenuCommandModule.h"

namespace orka::ks {
namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

menus::SinglePlayerPage* singlePlayerPage() {
  menus::FrontEndManager* manager = menus::frontEndManager();
  return manager ? dynamic_cast<menus::SinglePlayerPage*>(manager->getSinglePlayerPage()) : nullptr;
}

menus::SkirmishPage* skirmishPage() {
  menus::SinglePlayerPage* page = singlePlayerPage();
  return page ? page->skirmish() : nullptr;
}

menus::CampaignPage* campaignPage() {
  menus::SinglePlayerPage* page = singlePlayerPage();
  return page ? page->campaign() : nullptr;
}

bool skirmishPageExists() { return skirmishPage() != nullptr; }
bool campaignPageExists() { return campaignPage() != nullptr; }

struct SkirmishCommand : ConsoleFunction {
  SkirmishCommand(const char* name, const char* type, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {type}, 1, 1, execute, &skirmishPageExists) {}
};

struct CampaignCommand : ConsoleFunction {
  CampaignCommand(const char* name, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {"int"}, 1, 1, execute, &campaignPageExists) {}
};

template <int menus::SkirmishPage::*Member>
void setSkirmish(ConsoleFunction& call) {
  if (call.argumentCount() == 1) skirmishPage()->*Member = call.argInt(0);
}

using CampaignSetter = void (menus::CampaignPage::*)(int32_t);

template <CampaignSetter Set>
void setCampaign(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (campaignPage()->*Set)(call.argInt(0));
}

using S = menus::SkirmishPage;
using C = menus::CampaignPage;

tes2::ConsoleObject s_game("Game", tes2::c_fullAccess);

SkirmishCommand s_setSkirmishAiSkill("setSkirmishAiSkill", "int", &setSkirmish<&S::aiSkill>);
SkirmishCommand s_setSkirmishBotRatio("setSkirmishBotRatio", "int", &setSkirmish<&S::botRatio>);
SkirmishCommand s_setSkirmishNrOfLives("setSkirmishNrOfLives", "int", &setSkirmish<&S::nrOfLives>);
SkirmishCommand s_setSavedSkirmishMap("setSavedSkirmishMap", "std::string", [](ConsoleFunction& call) {
  if (call.argumentCount() == 1) skirmishPage()->savedMap = call.argText(0);
});
SkirmishCommand s_setSkirmishTeam("setSkirmishTeam", "int", [](ConsoleFunction& call) {
  if (call.argumentCount() == 1) skirmishPage()->setTeam(call.argInt(0));
});
SkirmishCommand s_setSkirmishDifficulty("setSkirmishDifficulty", "int", &setSkirmish<&S::difficultyLevel>);
CampaignCommand s_setCampaignAiSkill("setCampaignAiSkill", &setCampaign<&C::setAiSkill>);
CampaignCommand s_setCampaignBotRatio("setCampaignBotRatio", &setCampaign<&C::setBotRatio>);
CampaignCommand s_setCampaignNrOfLives("setCampaignNrOfLives", &setCampaign<&C::setNrOfLives>);

}  // namespace
}  // namespace orka::ks
