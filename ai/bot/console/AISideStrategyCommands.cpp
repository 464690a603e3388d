// The strategic-AI commands of the AI console object: a level's AI script
// makes one strategic AI per side, gives each its strategies and switches the
// strategic AI on; the AI main object then runs one side's strategic AI per
// frame. The queries let an operator see what each side has chosen.
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/main/AIMain.h"

namespace orka::ks::ai {

namespace {
namespace sidestrategyconsole {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

tes2::ConsoleObject s_aiSideObject("AI", c_aiOperatorAccess, true);

AIMain& aiMain() { return *getAIMain(); }
AIConsole& body() { return *AIConsole::instance(); }

// The dimensions reach the strategic AIs that the next createSAI makes.
AIConsoleFunction s_createSAI(aiCommandList(), "createSAI", CKMethod, "void", {}, 0, 0,
                              [](ConsoleFunction&) { aiMain().createSAI(); }, aiMainExists);
AIConsoleFunction s_saiEnable(
    aiCommandList(), "saiEnable", CKProperty, "bool", [](ConsoleFunction& c) { c.setResultBool(aiMain().isSAIEnabled()); },
    [](ConsoleFunction& c) { aiMain().setSAIEnabled(c.argBool(0)); }, aiMainExists);
AIConsoleFunction s_saiMapXDimension(
    aiCommandList(), "saiMapXDimension", CKProperty, "int",
    [](ConsoleFunction& c) { c.setResultInt(aiMain().getSAIMapXDimension()); },
    [](ConsoleFunction& c) { aiMain().setSAIMapXDimension(c.argInt(0)); }, aiMainExists);
AIConsoleFunction s_saiMapYDimension(
    aiCommandList(), "saiMapYDimension", CKProperty, "int",
    [](ConsoleFunction& c) { c.setResultInt(aiMain().getSAIMapYDimension()); },
    [](ConsoleFunction& c) { aiMain().setSAIMapYDimension(c.argInt(0)); }, aiMainExists);
// Any side is kept; one without a strategic AI shows no statistics.
AIConsoleFunction s_renderSide(
    aiCommandList(), "renderSide", CKProperty, "int", [](ConsoleFunction& c) { c.setResultInt(aiMain().getRenderSide()); },
    [](ConsoleFunction& c) { aiMain().setRenderSide(c.argInt(0)); }, aiMainExists);
// An unknown side or strategy is passed over without a word.
AIConsoleFunction s_addSAIStrategy(
    aiCommandList(), "addSAIStrategy", CKMethod, "void", {"int", "std::string"}, 2, 2,
    [](ConsoleFunction& c) { body().addSAIStrategy(c.argInt(0), c.argText(1)); }, aiConsoleExists);

// What a side's strategic AI follows and weighs; a side without one, and any
// side before the AI console exists, answers "0" (0/0 for a heat).
AIConsoleFunction s_listSAIStrategies(aiCommandList(), "listSAIStrategies", CKMethod, "std::string", {"int"}, 1, 1,
                                      [](ConsoleFunction& c) {
                                        AIConsole* console = AIConsole::instance();
                                        c.setResultText(console ? console->listSAIStrategies(c.argInt(0)) : "0");
                                      },
                                      aiAlways);
AIConsoleFunction s_getActiveStrategy(aiCommandList(), "getActiveStrategy", CKMethod, "std::string", {"int"}, 1, 1,
                                      [](ConsoleFunction& c) {
                                        AIConsole* console = AIConsole::instance();
                                        c.setResultText(console ? console->getActiveStrategy(c.argInt(0)) : "0");
                                      },
                                      aiAlways);
AIConsoleFunction s_getStrategyHeat(aiCommandList(), "getStrategyHeat", CKMethod, "Vec2", {"tes2::uint", "int"}, 2, 2,
                                    [](ConsoleFunction& c) {
                                      AIConsole* console = AIConsole::instance();
                                      c.setResultVec2(console ? console->getStrategyHeat(int32_t(c.argUInt(0)), c.argInt(1))
                                                              : tes2::Vec2{});
                                    },
                                    aiAlways);

}  // namespace sidestrategyconsole
}  // namespace

}  // namespace orka::ks::ai
