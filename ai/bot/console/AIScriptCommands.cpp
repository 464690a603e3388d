// The aiScript console object: bot scripts written as console statements. A
// script file (or an operator with full access) enables the script system,
// opens a script, gives it variables, writes its flows and commands one
// statement at a time and runs it. The commands keep nothing of their own:
// each forwards to the single bot-script system and answers its message.
// Which registration a statement reaches depends on the system and on the
// statement on top of its compile stack, so a command that does not fit the
// script's state is not run at all.
#include <cstdint>
#include <string>

#include "ai/actionplan/ScriptCommands.h"
#include "ai/actionplan/ScriptFlows.h"
#include "ai/actionplan/ScriptTypes.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/scripts/BotScriptAccess.h"
#include "ai/bot/scripts/BotScriptSystem.h"
#include "ai/bot/core/IAISettingsConfig.h"

namespace orka::ks::ai {

namespace {
namespace scriptconsole {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

bool systemExists() { return BotScriptSystem::instance() != nullptr; }
bool scriptOpen() { return activeBotScriptSystem() != nullptr; }
bool statementOnStack() { return currentScriptStatement() != nullptr; }
bool commandOnTop() { return currentScriptCommand() != nullptr; }
bool moveCommandOnTop() {
  ScriptStatement* top = currentScriptCommand();
  return top && top->getSubtype() == SCTMove;
}
template <int32_t Flow>
bool flowOnTop() {
  return activeScriptFlow(Flow) != nullptr;
}
bool settingsExist() { return IAISettingsConfig::instance() != nullptr; }

BotScriptSystem& scripts() { return *BotScriptSystem::instance(); }
ScriptStatement& top() { return *currentScriptStatement(); }

// A text command of the system with one number or kind word.
template <std::string (BotScriptSystem::*Run)(int32_t)>
AIConsoleFunction kindCommand(const char* name, const char* kindType) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "std::string", {kindType}, 1, 1,
                           [](ConsoleFunction& c) { c.setResultText((scripts().*Run)(c.argInt(0))); }, systemExists);
}
template <std::string (BotScriptSystem::*Run)(const std::string&)>
AIConsoleFunction nameCommand(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "std::string", {"std::string"}, 1, 1,
                           [](ConsoleFunction& c) { c.setResultText((scripts().*Run)(c.argText(0))); }, systemExists);
}
template <std::string (BotScriptSystem::*Run)()>
AIConsoleFunction plainCommand(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "std::string", {}, 0, 0,
                           [](ConsoleFunction& c) { c.setResultText((scripts().*Run)()); }, systemExists);
}
// A short form: the statement of one fixed type.
template <std::string (*Make)()>
AIConsoleFunction shortForm(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "std::string", {}, 0, 0,
                           [](ConsoleFunction& c) { c.setResultText(Make()); }, systemExists);
}
template <std::string (BotScriptSystem::*Run)(const std::string&, const std::string&, const std::string&)>
AIConsoleFunction botUpdater(const char* name) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "std::string",
                           {"std::string", "std::string", "std::string"}, 3, 3,
                           [](ConsoleFunction& c) {
                             c.setResultText((scripts().*Run)(c.argText(0), c.argText(1), c.argText(2)));
                           },
                           systemExists);
}
// The variable updaters: only while a script is open.
template <std::string (BotScriptSystem::*Run)(int32_t, const std::string&)>
AIConsoleFunction variableCommand(const char* name, const char* kindType, ConsoleFunction::IsActive isActive) {
  return AIConsoleFunction(aiCommandList(), name, CKMethod, "std::string", {kindType, "std::string"}, 2, 2,
                           [](ConsoleFunction& c) { c.setResultText((scripts().*Run)(c.argInt(0), c.argText(1))); },
                           isActive);
}
// The If, When or While on top takes the open script's variable of that
// name as its condition; an unknown name leaves it without one.
template <int32_t Flow>
AIConsoleFunction conditionCommand() {
  return AIConsoleFunction(aiCommandList(), "setConditional", CKMethod, "void", {"std::string"}, 1, 1,
                           [](ConsoleFunction& c) {
                             static_cast<ScriptConditionalFlow&>(top()).setConditional(
                                 scripts().getOpenScript()->findVariable(c.argText(0)));
                           },
                           flowOnTop<Flow>);
}

tes2::ConsoleObject s_object("aiScript", c_aiOperatorAccess);

// False when the system exists already, and when it cannot be made (logged).
AIConsoleFunction s_enableScripts(aiCommandList(), "enableScripts", CKMethod, "bool", {}, 0, 0,
                                  [](ConsoleFunction& c) { c.setResultBool(createBotScriptSystem()); }, aiAlways);

AIConsoleFunction s_createScript = nameCommand<&BotScriptSystem::createScript>("createScript");
AIConsoleFunction s_endScript = plainCommand<&BotScriptSystem::endScript>("endScript");
// A found script answers the message as it stood.
AIConsoleFunction s_runScript = nameCommand<&BotScriptSystem::runScript>("runScript");

AIConsoleFunction s_createScriptFlow =
    kindCommand<&BotScriptSystem::createScriptFlow>("createScriptFlow", c_scriptFlowTypeName);
AIConsoleFunction s_if = shortForm<createIfFlow>("If");
AIConsoleFunction s_parallel = shortForm<createParallelFlow>("Parallel");
AIConsoleFunction s_serial = shortForm<createSerialFlow>("Serial");
AIConsoleFunction s_when = shortForm<createWhenFlow>("When");
AIConsoleFunction s_while = shortForm<createWhileFlow>("While");

AIConsoleFunction s_createScriptCommand =
    kindCommand<&BotScriptSystem::createScriptCommand>("createScriptCommand", c_scriptCommandTypeName);
AIConsoleFunction s_avoid = shortForm<createAvoidCommand>("Avoid");
AIConsoleFunction s_change = shortForm<createChangeCommand>("Change");
AIConsoleFunction s_fire = shortForm<createFireCommand>("Fire");
AIConsoleFunction s_idle = shortForm<createIdleCommand>("Idle");
AIConsoleFunction s_medicSupport = shortForm<createMedicSupportCommand>("MedicSupport");
AIConsoleFunction s_scout = shortForm<createScoutCommand>("Scout");
AIConsoleFunction s_takeCover = shortForm<createTakeCoverCommand>("TakeCover");

AIConsoleFunction s_createMoveCommand =
    kindCommand<&BotScriptSystem::createMoveCommand>("createMoveCommand", c_scMoveTypeName);
AIConsoleFunction s_move = kindCommand<&BotScriptSystem::createMoveCommand>("Move", c_scMoveTypeName);

AIConsoleFunction s_close = plainCommand<&BotScriptSystem::close>("close");

// Three registrations: the flow on top chooses.
AIConsoleFunction s_setConditionalIf = conditionCommand<SFTIf>();
AIConsoleFunction s_setConditionalWhen = conditionCommand<SFTWhen>();
AIConsoleFunction s_setConditionalWhile = conditionCommand<SFTWhile>();
// The branches change places, an empty one too.
AIConsoleFunction s_negate(aiCommandList(), "negate", CKMethod, "void", {}, 0, 0,
                           [](ConsoleFunction&) { static_cast<ScriptFlowIf&>(top()).negate(); }, flowOnTop<SFTIf>);
// A finished script (or one still being written) under a second name that a
// Call flow can run; the script system keeps it until it goes.
AIConsoleFunction s_createSubroutine(aiCommandList(), "createSubroutine", CKMethod, "std::string",
                                     {"std::string", "std::string"}, 2, 2,
                                     [](ConsoleFunction& c) {
                                       c.setResultText(scripts().createSubroutine(c.argText(0), c.argText(1)));
                                     },
                                     systemExists);
AIConsoleFunction s_setSubroutine(aiCommandList(), "setSubroutine", CKMethod, "std::string", {"std::string"}, 1, 1,
                                  [](ConsoleFunction& c) { c.setResultText(scripts().setCallSubroutine(c.argText(0))); },
                                  flowOnTop<SFTCall>);

// Only a Vec3 variable of the open script is taken as a waypoint.
AIConsoleFunction s_addWaypoint(aiCommandList(), "addWaypoint", CKMethod, "void", {"std::string"}, 1, 1,
                                [](ConsoleFunction& c) {
                                  static_cast<ScriptMoveCommand&>(top()).addWaypoint(scripts(), c.argText(0));
                                },
                                moveCommandOnTop);
AIConsoleFunction s_setDirection(aiCommandList(), "setDirection", CKMethod, "void", {"std::string"}, 1, 1,
                                 [](ConsoleFunction& c) {
                                   static_cast<ScriptMoveCommand&>(top()).setDirection(scripts(), c.argText(0));
                                 },
                                 moveCommandOnTop);
AIConsoleFunction s_setMinDistance(aiCommandList(), "setMinDistance", CKMethod, "void", {"float"}, 1, 1,
                                   [](ConsoleFunction& c) {
                                     static_cast<ScriptMoveCommand&>(top()).setMinDistance(c.argFloat(0));
                                   },
                                   moveCommandOnTop);
// 0 and below change nothing.
AIConsoleFunction s_setWeight(aiCommandList(), "setWeight", CKMethod, "void", {"float"}, 1, 1,
                              [](ConsoleFunction& c) { static_cast<ScriptCommand&>(top()).setWeight(c.argFloat(0)); },
                              commandOnTop);
// Without a name the active bot, through a variable of the system's own.
AIConsoleFunction s_addBot(aiCommandList(), "addBot", CKMethod, "std::string", {"std::string"}, 0, 1,
                           [](ConsoleFunction& c) {
                             auto& command = static_cast<ScriptCommand&>(top());
                             c.setResultText(c.argumentCount() == 0 ? command.addActiveBot(scripts())
                                                                    : command.addBotVariable(scripts(), c.argText(0)));
                           },
                           commandOnTop);

// Variables start from the current values, taken when they are made.
AIConsoleFunction s_createScriptVariable =
    variableCommand<&BotScriptSystem::createScriptVariable>("createScriptVariable", c_scriptVariableTypeName,
                                                            systemExists);
AIConsoleFunction s_var =
    variableCommand<&BotScriptSystem::createScriptVariable>("Var", c_scriptVariableTypeName, scriptOpen);
AIConsoleFunction s_bool(aiCommandList(), "Bool", CKMethod, "void", {"bool"}, 1, 1,
                         [](ConsoleFunction& c) { setScriptBool(c.argBool(0)); }, systemExists);
AIConsoleFunction s_float(aiCommandList(), "Float", CKMethod, "void", {"float"}, 1, 1,
                          [](ConsoleFunction& c) { setScriptFloat(c.argFloat(0)); }, systemExists);
AIConsoleFunction s_int(aiCommandList(), "Int", CKMethod, "void", {"int"}, 1, 1,
                        [](ConsoleFunction& c) { setScriptInt(c.argInt(0)); }, systemExists);
AIConsoleFunction s_vec3(aiCommandList(), "Vec3", CKMethod, "void", {"tes2::Vec3"}, 1, 1,
                         [](ConsoleFunction& c) { setScriptVec3(c.argVec3(0)); }, systemExists);

// A name or id no bot has leaves no active bot.
AIConsoleFunction s_setActiveBot = nameCommand<&BotScriptSystem::setActiveBot>("setActiveBot");
AIConsoleFunction s_bot = nameCommand<&BotScriptSystem::setActiveBot>("bot");
AIConsoleFunction s_setBotActiveById =
    kindCommand<&BotScriptSystem::setBotActiveById>("setBotActiveById", "int");
AIConsoleFunction s_botId = kindCommand<&BotScriptSystem::setBotActiveById>("botId", "int");

AIConsoleFunction s_createBotUpdater = botUpdater<&BotScriptSystem::createBotUpdater>("createBotUpdater");
AIConsoleFunction s_createGlobalBotUpdater =
    botUpdater<&BotScriptSystem::createGlobalBotUpdater>("createGlobalBotUpdater");
// The system makes no variable updater: these check the request and report.
AIConsoleFunction s_createScriptVariableUpdater = variableCommand<&BotScriptSystem::createScriptVariableUpdater>(
    "createScriptVariableUpdater", c_scriptVariableUpdaterTypeName, scriptOpen);
AIConsoleFunction s_upd = variableCommand<&BotScriptSystem::createScriptVariableUpdater>(
    "Upd", c_scriptVariableUpdaterTypeName, scriptOpen);
AIConsoleFunction s_createGlobalScriptVariableUpdater =
    variableCommand<&BotScriptSystem::createGlobalScriptVariableUpdater>(
        "createGlobalScriptVariableUpdater", c_scriptVariableUpdaterTypeName, scriptOpen);
AIConsoleFunction s_gUpd = variableCommand<&BotScriptSystem::createGlobalScriptVariableUpdater>(
    "GUpd", c_scriptVariableUpdaterTypeName, scriptOpen);

AIConsoleFunction s_hasBreakPoint(
    aiCommandList(), "hasBreakPoint", CKProperty, "bool", [](ConsoleFunction& c) { c.setResultBool(top().hasBreakPoint); },
    [](ConsoleFunction& c) { top().hasBreakPoint = c.argBool(0); }, statementOnStack);

// The aiSettings setting of the same name, reachable from bot scripts.
AIConsoleFunction s_setInformationGridDimension(
    aiCommandList(), "setInformationGridDimension", CKMethod, "void", {"int"}, 1, 1,
    [](ConsoleFunction& c) { IAISettingsConfig::instance()->setInformationGridDimension(c.argInt(0)); },
    settingsExist);

}  // namespace scriptconsole
}  // namespace

}  // namespace orka::ks::ai
