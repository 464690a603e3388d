// The AI console object's debug orders: an operator sends one bot to a point,
// flies it there, or sets it on a patrol, and reads back where its order
// leads. The bodies live with the AI console; a bot that is not there, or an
// AI without behaviours, changes nothing.
#include "ai/bot/AIConsole.h"
#include "ai/bot/AIConsoleCommand.h"

namespace orka::ks::ai {

namespace {
namespace botorderconsole {

using tes2::CKMethod;
using tes2::ConsoleFunction;

tes2::ConsoleObject s_aiOrderObject("AI", tes2::c_fullAccess, true);

AIConsole& body() { return *AIConsole::instance(); }

// The bot index last: value, target, bot.
AIConsoleFunction s_botMoveTo(
    aiCommandList(), "botMoveTo", CKMethod, "void", {"float", "Vec3", "int"}, 3, 3,
    [](ConsoleFunction& c) { body().botMoveTo(c.argFloat(0), c.argVec3(1), c.argInt(2)); }, aiConsoleExists);
// The bot index first: bot, three values, target.
AIConsoleFunction s_botFlyTo(
    aiCommandList(), "botFlyTo", CKMethod, "void", {"int", "float", "float", "float", "Vec3"}, 5, 5,
    [](ConsoleFunction& c) { body().botFlyTo(c.argInt(0), c.argFloat(1), c.argFloat(2), c.argFloat(3), c.argVec3(4)); },
    aiConsoleExists);

// Without the third point the patrol reads (0, 0, 0) there.
tes2::Vec3 thirdPoint(const ConsoleFunction& c) { return c.argumentCount() > 5 ? c.argVec3(5) : tes2::Vec3{}; }

AIConsoleFunction s_botSetWaypointsPatrol(
    aiCommandList(), "botSetWaypoints_Patrol", CKMethod, "void", {"int", "float", "int", "Vec3", "Vec3", "Vec3"}, 5, 6,
    [](ConsoleFunction& c) {
      body().botSetWaypointsPatrol(c.argInt(0), c.argFloat(1), c.argInt(2), c.argVec3(3), c.argVec3(4), thirdPoint(c));
    },
    aiConsoleExists);
AIConsoleFunction s_botSetWaypointsPatrol3d(
    aiCommandList(), "botSetWaypoints_Patrol3d", CKMethod, "void", {"int", "float", "int", "Vec3", "Vec3", "Vec3"}, 5,
    6,
    [](ConsoleFunction& c) {
      body().botSetWaypointsPatrol3d(c.argInt(0), c.argFloat(1), c.argInt(2), c.argVec3(3), c.argVec3(4),
                                     thirdPoint(c));
    },
    aiConsoleExists);

// By the bot's place in the bot list; 0/0/0 for none.
AIConsoleFunction s_getBotPosition(aiCommandList(), "getBotPosition", CKMethod, "Vec3", {"tes2::uint"}, 1, 1,
                                   [](ConsoleFunction& c) { c.setResultVec3(body().getBotPosition(c.argUInt(0))); },
                                   aiConsoleExists);
AIConsoleFunction s_getBotGoalPosition(
    aiCommandList(), "getBotGoalPosition", CKMethod, "Vec3", {"tes2::uint"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultVec3(body().getBotGoalPosition(c.argUInt(0))); }, aiConsoleExists);

}  // namespace botorderconsole
}  // namespace

}  // namespace orka::ks::ai
