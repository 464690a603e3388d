// The AILandingZone console object: a level's strategic-area script declares
// its beach landing zones with it. The zone manager lasts the whole run; the
// corner and beach commands act on its active zone and are found only while
// one is active.
#include <sstream>
#include <string>

#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/strategy/LandingZone.h"

namespace orka::ks::ai {

namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

LandingZoneManager& zones() { return getLandingZoneManager(); }
bool zoneActive() { return zones().getActiveZone() != nullptr; }
// Only called by commands whose availability test is zoneActive.
LandingZone& zone() { return *zones().getActiveZone(); }


tes2::ConsoleObject s_zoneObject("AILandingZone", c_aiOperatorAccess, true);

AIConsoleFunction s_activeZone(aiCommandList(), "activeZone", CKMethod, "std::string", {"std::string"}, 0, 1,
                               [](ConsoleFunction& c) {
                                 c.setResultText(c.argumentCount() > 0 ? zones().activateZone(c.argText(0))
                                                                       : zones().getActiveZoneName());
                               },
                               aiAlways);
AIConsoleFunction s_createLandingZone(
    aiCommandList(), "createLandingZone", CKMethod, "void", {"std::string", c_pos2Name, c_pos2Name, c_landingZoneDirectionName},
    4, 4,
    [](ConsoleFunction& c) {
      zones().createLandingZone(c.argText(0), c.argVec2(1), c.argVec2(2), LandingZoneDirection(c.argInt(3)));
    },
    aiAlways);
AIConsoleFunction s_listZones(aiCommandList(), "listZones", CKMethod, "std::string", {}, 0, 0,
                              [](ConsoleFunction& c) { c.setResultText(zones().listZones()); }, aiAlways);
// The corners are stored as given, without putting them in order.
AIConsoleFunction s_minCorner(
    aiCommandList(), "minCorner", CKProperty, c_pos2Name,
    [](ConsoleFunction& c) { c.setResultVec2({zone().xMin, zone().zMin}); },
    [](ConsoleFunction& c) {
      zone().xMin = c.argVec2(0).x;
      zone().zMin = c.argVec2(0).y;
    },
    zoneActive);
AIConsoleFunction s_maxCorner(
    aiCommandList(), "maxCorner", CKProperty, c_pos2Name,
    [](ConsoleFunction& c) { c.setResultVec2({zone().xMax, zone().zMax}); },
    [](ConsoleFunction& c) { zone().setMaxCorner(c.argVec2(0)); }, zoneActive);
AIConsoleFunction s_beachDirection(
    aiCommandList(), "beachDirection", CKProperty, c_landingZoneDirectionName,
    [](ConsoleFunction& c) {
      std::ostringstream out;
      out << zone().beachDirection;
      c.setResultText(out.str());
    },
    [](ConsoleFunction& c) { zone().beachDirection = LandingZoneDirection(c.argInt(0)); }, zoneActive);

}  // namespace

}  // namespace orka::ks::ai
