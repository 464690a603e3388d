// The start-up requests, the process mode and the menus' music files. The
// commands only store values: the start-up stage reads the requests once and
// the menu takes the music names once, when it sets up its settings.
#include <sstream>

#include "game/module/GameConsoleObjects.h"
#include "game/module/StartupCommandHost.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks {

tes2::Hook<IStartupCommandHost*> g_startupCommandHost{"g_startupCommandHost"};
bool startupHostExists() { return g_startupCommandHost != nullptr; }

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

IStartupCommandHost& host() { return *g_startupCommandHost; }
std::string& text(StartupText which) { return host().startupText(which); }
bool& flag(StartupFlag which) { return host().startupFlag(which); }
int32_t& number(StartupNumber which) { return host().startupNumber(which); }

template <StartupText Which>
void storeText(ConsoleFunction& call) {
  text(Which) = call.argText(0);
}

template <StartupFlag Which>
void storeFlag(ConsoleFunction& call) {
  flag(Which) = call.argBool(0);
}

GameConsoleObject s_game(GameConsoleObjectId::GameFull);

GameCommand s_setMenuMusicFilename("setMenuMusicFilename", CKMethod, "void", {"std::string"}, 1, 1,
                                   &storeText<StartupText::MenuMusic>, &startupHostExists);
GameCommand s_setLoadMusicFilename("setLoadMusicFilename", CKMethod, "void", {"std::string"}, 1, 1,
                                   &storeText<StartupText::LoadMusic>, &startupHostExists);
GameCommand s_setWinMusicFilename("setWinMusicFilename", CKMethod, "void", {"std::string"}, 1, 1,
                                  &storeText<StartupText::WinMusic>, &startupHostExists);
GameCommand s_setLoseMusicFilename("setLoseMusicFilename", CKMethod, "void", {"std::string"}, 1, 1,
                                   &storeText<StartupText::LoseMusic>, &startupHostExists);
GameCommand s_setCampaignLoseMusicFilename("setCampaignLoseMusicFilename", CKMethod, "void", {"std::string"}, 1, 1,
                                           &storeText<StartupText::CampaignLoseMusic>, &startupHostExists);
GameCommand s_setDebriefingMusicFilename("setDebriefingMusicFilename", CKMethod, "void", {"std::string"}, 1, 1,
                                         &storeText<StartupText::DebriefingMusic>, &startupHostExists);

GameCommand s_joinServer(
    "joinServer", CKMethod, "void", {"std::string", "bool"}, 2, 2,
    [](ConsoleFunction& call) {
      text(StartupText::JoinServer) = call.argText(0);
      flag(StartupFlag::JoinServerPending) = true;
      flag(StartupFlag::IsInternet) = call.argBool(1);
    },
    &startupHostExists);
GameCommand s_hostServer("hostServer", CKMethod, "void", {"bool"}, 1, 1, &storeFlag<StartupFlag::HostServer>,
                         &startupHostExists);
// A first argument of 0 still stores the other three; it only requests nothing.
GameCommand s_continueCampaign(
    "continueCampaign", CKMethod, "void", {"bool", "std::string", "int", "bool"}, 4, 4,
    [](ConsoleFunction& call) {
      flag(StartupFlag::ContinueCampaign) = call.argBool(0);
      text(StartupText::CampaignProfile) = call.argText(1);
      number(StartupNumber::CampaignId) = call.argInt(2);
      flag(StartupFlag::NewCampaign) = call.argBool(3);
    },
    &startupHostExists);
GameCommand s_continueSkirmish("continueSkirmish", CKMethod, "void", {"bool"}, 1, 1,
                               &storeFlag<StartupFlag::ContinueSkirmish>, &startupHostExists);
GameCommand s_goToInterface(
    "goToInterface", CKMethod, "void", {"int"}, 1, 1,
    [](ConsoleFunction& call) { number(StartupNumber::GoToInterface) = call.argInt(0); }, &startupHostExists);

// Either value turns the display off: from then on useMenu keeps what it holds.
GameCommand s_hostwarden(
    "hostwarden", "bool", [](ConsoleFunction& call) { call.setResultBool(flag(StartupFlag::Dedicated)); },
    [](ConsoleFunction& call) {
      flag(StartupFlag::Dedicated) = call.argBool(0);
      flag(StartupFlag::DisplayActive) = false;
    },
    &startupHostExists);
GameCommand s_gameMode(
    "gameMode", "KsGameMode",
    [](ConsoleFunction& call) {
      std::ostringstream out;
      out << static_cast<KsGameMode>(host().getGameMode());
      call.setResultText(out.str());
    },
    [](ConsoleFunction& call) {
      std::istringstream in(call.argText(0));
      KsGameMode mode = GMInvalid;
      if (!(in >> mode)) mode = GMInvalid;
      host().setGameMode(mode);
    },
    &startupHostExists);
GameCommand s_useMenu(
    "useMenu", "bool", [](ConsoleFunction& call) { call.setResultBool(flag(StartupFlag::UseMenu)); },
    [](ConsoleFunction& call) {
      if (flag(StartupFlag::DisplayActive)) flag(StartupFlag::UseMenu) = call.argBool(0);
    },
    &startupHostExists);

// Set, a restart ends the program without starting the next one.
GameCommand s_exitAtRestart(
    "exitAtRestart", "bool", [](ConsoleFunction& call) { call.setResultBool(flag(StartupFlag::ExitAtRestart)); },
    &storeFlag<StartupFlag::ExitAtRestart>, &startupHostExists);
GameCommand s_restartKestalexe(
    "restartKestalexe", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { host().restartKestalexe(); },
    &startupHostExists);

}  // namespace

}  // namespace orka::ks
