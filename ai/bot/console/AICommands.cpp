// The AI console object: the AI's life cycle and the shares of the frame time
// it may spend. The commands are thin: the bodies are the console's, the
// life cycle's and the AI main object's.
#include <cmath>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/console/AILifecycle.h"
#include "ai/bot/main/AIMain.h"

namespace orka::ks::ai {

namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

tes2::ConsoleObject s_aiObject("AI", c_aiOperatorAccess, true);

// The integer is accepted and not used; the main object's "initiated" text is not shown.
AIConsoleFunction s_aiInit(aiCommandList(), "init", CKMethod, "void", {"int"}, 1, 1,
                           [](ConsoleFunction& c) { AIConsole::instance()->init(c.argInt(0)); }, aiConsoleExists);
AIConsoleFunction s_aiReset(aiCommandList(), "reset", CKMethod, "std::string", {}, 0, 0,
                            [](ConsoleFunction& c) { c.setResultText(resetAI()); }, aiAlways);
AIConsoleFunction s_aiKill(aiCommandList(), "kill", CKMethod, "std::string", {}, 0, 0,
                           [](ConsoleFunction& c) { c.setResultText(killAI()); }, aiAlways);
AIConsoleFunction s_aiDebug(aiCommandList(), "debug", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) {},
                            aiConsoleExists);
// Values outside 0..1 leave the share as it is.
AIConsoleFunction s_aiSystemQuotient(
    aiCommandList(), "aiSystemQuotient", CKProperty, "double",
    [](ConsoleFunction& c) { c.setResultDouble(getAIMain()->getTimeShare()); },
    [](ConsoleFunction& c) {
      double share = c.argDouble(0);
      getAIMain()->setTimeShare(share);
    },
    aiMainExists);
// Weights, not shares: 3 and 1 give 0.75 and 0.25; 0 and 0 change nothing.
AIConsoleFunction s_aiComponentsQuotient(
    aiCommandList(), "setAISystemComponentsQuotient", CKMethod, "void", {"tes2::uint", "tes2::uint"}, 2, 2,
    [](ConsoleFunction& c) { getAIMain()->setComponentShares(c.argUInt(0), c.argUInt(1)); }, aiMainExists);
AIConsoleFunction s_aiBotManagerQuotient(
    aiCommandList(), "getBotManagerQuotient", CKMethod, "double", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultDouble(getAIMain()->getBotManagerShare()); }, aiMainExists);
AIConsoleFunction s_aiSAIQuotient(aiCommandList(), "getSAIQuotient", CKMethod, "double", {}, 0, 0,
                                  [](ConsoleFunction& c) { c.setResultDouble(getAIMain()->getSAIShare()); },
                                  aiMainExists);
// The statistics window never runs backwards: a negative length is taken as its size.
AIConsoleFunction s_aiStatisticUpdateSpeed(
    aiCommandList(), "botStatisticUpdateSpeed", CKProperty, "double",
    [](ConsoleFunction& c) { c.setResultDouble(getAIMain()->getStatsWindow()); },
    [](ConsoleFunction& c) { getAIMain()->setStatsWindow(std::fabs(c.argDouble(0))); }, aiMainExists);

}  // namespace

}  // namespace orka::ks::ai
