#include "game/client/GameClient.h"

namespace orka::ks {

namespace {
// The state texts; the same table goes on with the marker colours.
constexpr const char* c_stateTexts[] = {"Connected", "ConnectionProblem", "Send Buffer overflow", "Connecting",
                                        "Not connected"};
constexpr uint32_t c_markerColours[] = {0xff000000u, 0xffff0000u, 0xff00ff00u};
}  // namespace

const char* GameClient::stateText(int32_t state) {
  return state >= 0 && state < 5 ? c_stateTexts[state] : "";
}

uint32_t GameClient::markerColour(int32_t team) { return team >= 0 && team < 3 ? c_markerColours[team] : 0u; }

}  // namespace orka::ks
