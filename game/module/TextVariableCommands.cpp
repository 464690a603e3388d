// vars: the scripts' program-wide named texts.
#include "game/module/GameAvailability.h"
#include "game/module/GameConsoleObjects.h"
#include "game/module/TextVariables.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

GameConsoleObject s_vars(GameConsoleObjectId::Vars, true);
GameCommand s_get(
    "get", CKMethod, "std::string", {"std::string"}, 1, 1,
    [](ConsoleFunction& call) { call.setResultText(TextVariables::get(call.argText(0))); }, &alwaysAvailable);
GameCommand s_set(
    "set", CKMethod, "void", {"std::string", "std::string"}, 2, 2,
    [](ConsoleFunction& call) { TextVariables::set(call.argText(0), call.argText(1)); }, &alwaysAvailable);
GameCommand s_list("list", CKMethod, "std::string", {}, 0, 0,
                   [](ConsoleFunction& call) { call.setResultText(TextVariables::list()); }, &alwaysAvailable);

}  // namespace

}  // namespace orka::ks
