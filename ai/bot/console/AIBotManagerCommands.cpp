// Three small console objects of the AI: AIBotManager tunes how the bot
// manager shares its time among the bots' levels of detail, AIRadio says
// which radio messages the bots listen to, and aiCheats hands a code word to
// the AI console's cheat handler where an AI level other than co-op runs.
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/bot/bots/IBotManagerSettings.h"

namespace orka::ks::ai {

namespace {
namespace botmanagerconsole {

using tes2::CKMethod;
using tes2::ConsoleFunction;

bool botManagerSettingsExist() { return IBotManagerSettings::instance() != nullptr; }
IBotManagerSettings& settings() { return *IBotManagerSettings::instance(); }

tes2::ConsoleObject s_botManagerObject("AIBotManager", c_aiOperatorAccess, true);

#define ORKA_AI_BOT_MANAGER_TRIPLE(name, type, arg)                                                              \
  AIConsoleFunction s_##name(aiCommandList(), #name, CKMethod, "void", {#type, #type, #type}, 3, 3,              \
                             [](ConsoleFunction& c) { settings().name(c.arg(0), c.arg(1), c.arg(2)); },          \
                             botManagerSettingsExist);
#define ORKA_AI_BOT_MANAGER_GETTER(name, type, result)                                                             \
  AIConsoleFunction s_##name(aiCommandList(), #name, CKMethod, #type, {}, 0, 0,                                  \
                             [](ConsoleFunction& c) { c.result(settings().name()); }, botManagerSettingsExist);

ORKA_AI_BOT_MANAGER_TRIPLE(setLodLevelTicks, tes2::uint, argUInt)
ORKA_AI_BOT_MANAGER_TRIPLE(setLodLevelPriority, tes2::uint, argUInt)
// The thresholds keep their absolute values.
ORKA_AI_BOT_MANAGER_TRIPLE(setPlannedDecisionMakingThreshold, double, argDouble)
ORKA_AI_BOT_MANAGER_TRIPLE(setUnplannedDecisionMakingThreshold, double, argDouble)
#undef ORKA_AI_BOT_MANAGER_TRIPLE

AIConsoleFunction s_setDecisionMakingInterleave(
    aiCommandList(), "setDecisionMakingInterleave", CKMethod, "void", {"tes2::uint", "tes2::uint"}, 2, 2,
    [](ConsoleFunction& c) { settings().setDecisionMakingInterleave(c.argUInt(0), c.argUInt(1)); },
    botManagerSettingsExist);
// The weights are summed as unsigned 32-bit numbers: a sum that wraps to 0
// changes nothing, like weights of 0.
AIConsoleFunction s_setSensingQuotient(aiCommandList(), "setSensingQuotient", CKMethod, "void",
                                       {"tes2::uint", "tes2::uint"}, 2, 2,
                                       [](ConsoleFunction& c) {
                                         const uint32_t sum = c.argUInt(0) + c.argUInt(1);
                                         if (sum == 0) return;
                                         settings().setSensingQuotient(c.argUInt(0), c.argUInt(1));
                                       },
                                       botManagerSettingsExist);
AIConsoleFunction s_setSystemQuotient(aiCommandList(), "setSystemQuotient", CKMethod, "void",
                                      {"tes2::uint", "tes2::uint", "tes2::uint"}, 3, 3,
                                      [](ConsoleFunction& c) {
                                        const uint32_t sum = c.argUInt(0) + c.argUInt(1) + c.argUInt(2);
                                        if (sum == 0) return;
                                        settings().setSystemQuotient(c.argUInt(0), c.argUInt(1), c.argUInt(2));
                                      },
                                      botManagerSettingsExist);

ORKA_AI_BOT_MANAGER_GETTER(getLodLevelFullTicks, tes2::uint, setResultUInt)
ORKA_AI_BOT_MANAGER_GETTER(getLodLevelMediumTicks, tes2::uint, setResultUInt)
ORKA_AI_BOT_MANAGER_GETTER(getLodLevelLightTicks, tes2::uint, setResultUInt)
ORKA_AI_BOT_MANAGER_GETTER(getLodLevelFullPriority, tes2::uint, setResultUInt)
ORKA_AI_BOT_MANAGER_GETTER(getLodLevelMediumPriority, tes2::uint, setResultUInt)
ORKA_AI_BOT_MANAGER_GETTER(getLodLevelLightPriority, tes2::uint, setResultUInt)
ORKA_AI_BOT_MANAGER_GETTER(getPlannedDecisionMakingThresholdFull, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getPlannedDecisionMakingThresholdMedium, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getPlannedDecisionMakingThresholdLight, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getUnplannedDecisionMakingThresholdFull, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getUnplannedDecisionMakingThresholdMedium, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getUnplannedDecisionMakingThresholdLight, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getPlannedDecisionMakingInterleave, tes2::uint, setResultUInt)
ORKA_AI_BOT_MANAGER_GETTER(getUnplannedDecisionMakingInterleave, tes2::uint, setResultUInt)
ORKA_AI_BOT_MANAGER_GETTER(getSensingQuotient, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getMemoryUpdateQuotient, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getSystemDecisionMakingQuotient, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getSystemPathfindingQuotient, double, setResultDouble)
ORKA_AI_BOT_MANAGER_GETTER(getSystemSensingQuotient, double, setResultDouble)
#undef ORKA_AI_BOT_MANAGER_GETTER

AIConsoleFunction s_enableBotScriptDebugger(
    aiCommandList(), "enableBotScriptDebugger", CKMethod, "void", {"bool"}, 1, 1,
    [](ConsoleFunction& c) { settings().enableBotScriptDebugger(c.argBool(0)); }, botManagerSettingsExist);

// --- the radio ---
tes2::ConsoleObject s_radioObject("AIRadio", c_aiOperatorAccess, true);

bool radioExists() { return AIRadio::instance() != nullptr && AIRadio::instance()->isUsable(); }

// Without a time a full level fades in 10 s; a message outside the table
// (RMNumberOfRadioMessages) is passed over.
AIConsoleFunction s_subscribeToMessage(aiCommandList(), "subscribeToMessage", CKMethod, "void",
                                       {c_radioMessageName, "float", "float"}, 1, 3,
                                       [](ConsoleFunction& c) {
                                         AIRadio& radio = *AIRadio::instance();
                                         const auto message = RadioMessage(c.argInt(0));
                                         if (c.argumentCount() == 1)
                                           radio.subscribe(message);
                                         else if (c.argumentCount() == 2)
                                           radio.subscribe(message, c.argFloat(1));
                                         else
                                           radio.subscribe(message, c.argFloat(1), c.argFloat(2));
                                       },
                                       radioExists);

// --- cheats, open to end users where the game offers them ---
tes2::ConsoleObject s_cheatObject("aiCheats", tes2::c_endUserAccess);

AIConsoleFunction s_code(aiCommandList(), "code", CKMethod, "std::string", {"std::string"}, 1, 1,
                         [](ConsoleFunction& c) { c.setResultText(getCheatConsole()->cheatCode(c.argText(0))); },
                         [] { return getCheatConsole() != nullptr; });

}  // namespace botmanagerconsole
}  // namespace

}  // namespace orka::ks::ai
