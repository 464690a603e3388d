// The "game" commands of "Filter.con" (the server filter page's values),
// "Settings/Profile.con" (the current profile) and the menu font ratio of
// the current screen width. Each is available only while the page it serves
// exists; none of the filter setters starts a list request.
#include "menus/PageManagers.h"
#include "menus/VideoOptionsPage.h"
#include "menus/commands/MenuCommandModule.h"
#include "menus/join/FilterPage.h"

namespace orka::ks {
namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

FilterPage* filterPage() {
  menus::FrontEndManager* manager = menus::frontEndManager();
  return manager ? dynamic_cast<FilterPage*>(manager->getFilterPage()) : nullptr;
}

bool filterPageExists() { return filterPage() != nullptr; }

menus::VideoOptionsPage* videoPage() {
  menus::FrontEndManager* manager = menus::frontEndManager();
  return manager ? dynamic_cast<menus::VideoOptionsPage*>(manager->getVideoOptionsPage()) : nullptr;
}

bool videoPageExists() { return videoPage() != nullptr; }

bool frontEndExists() { return menus::frontEndManager() != nullptr; }

struct FilterCommand : ConsoleFunction {
  FilterCommand(const char* name, const char* type, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {type}, 1, 1, execute, &filterPageExists) {}
};

template <void (FilterPage::*Set)(const std::string&)>
void setText(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (filterPage()->*Set)(call.argText(0));
}

// A flag that does not read as 0 or 1 leaves the last one read in the slot.
template <void (FilterPage::*Set)(bool)>
void setBool(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (filterPage()->*Set)(call.argBool(0));
}

tes2::ConsoleObject s_game("Game", tes2::c_fullAccess);

FilterCommand s_setServerFilter("setServerFilter", "std::string", &setText<&FilterPage::setServerFilter>);
FilterCommand s_setPlayersFilter("setPlayersFilter", "std::string", &setText<&FilterPage::setPlayersFilter>);
FilterCommand s_setPingFilter("setPingFilter", "std::string", &setText<&FilterPage::setPingFilter>);
FilterCommand s_setGameTypeFilter("setGameTypeFilter", "std::string", &setText<&FilterPage::setGameTypeFilter>);
FilterCommand s_setMapFilter("setMapFilter", "std::string", &setText<&FilterPage::setMapFilter>);
FilterCommand s_setNonPasswordOnlyFilter("setNonPasswordOnlyFilter", "bool",
                                         &setBool<&FilterPage::setNonPasswordOnlyFilter>);
FilterCommand s_setDedicatedOnlyFilter("setDedicatedOnlyFilter", "bool",
                                       &setBool<&FilterPage::setDedicatedOnlyFilter>);
FilterCommand s_setCustomGameFilter("setCustomGameFilter", "std::string",
                                    &setText<&FilterPage::setCustomGameFilter>);

// The profile page checks the name and falls back to "Custom" for a missing folder.
ConsoleFunction s_setProfile(
    menuCommandList(), "setProfile", CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) {
      if (call.argumentCount() == 1) menus::frontEndManager()->selectProfile(call.argText(0));
    },
    &frontEndExists);

ConsoleFunction s_fontRatio(
    menuCommandList(), "fontRatio", CKProperty, "float",
    [](ConsoleFunction& call) {
      if (call.argumentCount() == 0) call.setResultFloat(videoPage()->getFontRatio());
    },
    [](ConsoleFunction& call) {
      if (call.argumentCount() == 1) videoPage()->setFontRatio(call.argFloat(0));
    },
    &videoPageExists);

}  // namespace
}  // namespace orka::ks
