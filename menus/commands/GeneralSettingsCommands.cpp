// The "game" commands of the general options file ("GeneralOptions.con"), the
// internet page's default address, and the two cross-hair scales of the
// in-game cross-hair page. Each writes one value into the page that serves it;
// the page's setter applies what has to take effect at once.
#include <cstdint>

#include "menus/GeneralOptionsPage.h"
#include "menus/PageManagers.h"
#include "menus/commands/MenuCommandModule.h"
#include "menus/join/InternetJoinPage.h"

namespace orka::ks {
namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

menus::GeneralOptionsPage* generalPage() {
  menus::FrontEndManager* manager = menus::frontEndManager();
  return manager ? dynamic_cast<menus::GeneralOptionsPage*>(manager->getGeneralOptionsPage()) : nullptr;
}

bool generalPageExists() { return generalPage() != nullptr; }

InternetJoinPage* internetPage() {
  menus::FrontEndManager* manager = menus::frontEndManager();
  return manager ? dynamic_cast<InternetJoinPage*>(manager->getInternetJoinPage()) : nullptr;
}

bool internetPageExists() { return internetPage() != nullptr; }

menus::ICrossHairPage* crossHairPage() {
  menus::InGameManager* manager = menus::inGameManager();
  return manager ? manager->getCrossHairPage() : nullptr;
}

bool crossHairPageExists() { return crossHairPage() != nullptr; }

// The fraction cut off (toward zero), then limited to 0..255; a value that is
// not a number is 0.
int32_t colorComponent(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<int32_t>(value);
}

// A general command with one argument of the given type.
struct GeneralCommand : ConsoleFunction {
  GeneralCommand(const char* name, const char* type, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {type}, 1, 1, execute, &generalPageExists) {}
};

struct ColorCommand : ConsoleFunction {
  ColorCommand(const char* name, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {"float", "float", "float"}, 3, 3, execute,
                        &generalPageExists) {}
};

using IntSetter = void (menus::GeneralOptionsPage::*)(int32_t);
using BoolSetter = void (menus::GeneralOptionsPage::*)(bool);

template <IntSetter Set>
void setInt(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (generalPage()->*Set)(call.argInt(0));
}

template <BoolSetter Set>
void setBool(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (generalPage()->*Set)(call.argBool(0));
}

tes2::ConsoleObject s_game("Game", tes2::c_fullAccess);

ConsoleFunction s_crossHairRadius(
    menuCommandList(), "crossHairRadius", CKProperty, "float",
    [](ConsoleFunction& call) {
      if (call.argumentCount() == 0) call.setResultFloat(crossHairPage()->getRadiusScale());
    },
    [](ConsoleFunction& call) {
      if (call.argumentCount() == 1) crossHairPage()->setRadiusScale(call.argFloat(0));
    },
    &crossHairPageExists);
ConsoleFunction s_crossHairSize(
    menuCommandList(), "crossHairSize", CKProperty, "float",
    [](ConsoleFunction& call) {
      if (call.argumentCount() == 0) call.setResultFloat(crossHairPage()->getDeviationScale());
    },
    [](ConsoleFunction& call) {
      if (call.argumentCount() == 1) crossHairPage()->setDeviationScale(call.argFloat(0));
    },
    &crossHairPageExists);

// The name as the console hands it over; the page drops what a file line
// cannot carry and falls back to the lexicon's default name.
GeneralCommand s_setPlayerName("setPlayerName", "std::string", [](ConsoleFunction& call) {
  if (call.argumentCount() == 1) generalPage()->setPlayerName(call.argText(0));
});
GeneralCommand s_setConnection("setConnection", "int", &setInt<&menus::GeneralOptionsPage::setConnection>);
GeneralCommand s_setToolTip("setToolTip", "bool", &setBool<&menus::GeneralOptionsPage::setToolTip>);
GeneralCommand s_setRadioToolTip("setRadioToolTip", "bool", &setBool<&menus::GeneralOptionsPage::setRadioToolTip>);
ColorCommand s_setCrossHairColor("setCrossHairColor", [](ConsoleFunction& call) {
  if (call.argumentCount() != 3) return;
  generalPage()->setCrossHairColor(colorComponent(call.argFloat(0)), colorComponent(call.argFloat(1)),
                                   colorComponent(call.argFloat(2)));
});
GeneralCommand s_setStaticMinimap("setStaticMinimap", "bool", &setBool<&menus::GeneralOptionsPage::setStaticMinimap>);
GeneralCommand s_setMinimapTransparency("setMinimapTransparency", "int",
                                        &setInt<&menus::GeneralOptionsPage::setMinimapTransparency>);
// Stored as given; the page saves its file while a game runs.
ColorCommand s_setRadioToolTipColor("setRadioToolTipColor", [](ConsoleFunction& call) {
  if (call.argumentCount() == 3) generalPage()->setRadioToolTipColor(call.argFloat(0), call.argFloat(1), call.argFloat(2));
});
GeneralCommand s_setSkirmishPercentageOfBots("setSkirmishPercentageOfBots", "int",
                                             &setInt<&menus::GeneralOptionsPage::setSkirmishPercentageOfBots>);
GeneralCommand s_setSkirmishPercentageOfCpu("setSkirmishPercentageOfCpu", "int",
                                            &setInt<&menus::GeneralOptionsPage::setSkirmishPercentageOfCpu>);
GeneralCommand s_setCampaignPercentageOfBots("setCampaignPercentageOfBots", "int",
                                             &setInt<&menus::GeneralOptionsPage::setCampaignPercentageOfBots>);
GeneralCommand s_setCampaignPercentageOfCpu("setCampaignPercentageOfCpu", "int",
                                            &setInt<&menus::GeneralOptionsPage::setCampaignPercentageOfCpu>);

ConsoleFunction s_setDefaultIp(menuCommandList(), "setDefaultIp", CKMethod, "void", {"std::string", "int"}, 2, 2,
                               [](ConsoleFunction& call) {
                                 if (call.argumentCount() == 2) internetPage()->setDefaultIp(call.argText(0), call.argInt(1));
                               },
                               &internetPageExists);

}  // namespace
}  // namespace orka::ks
