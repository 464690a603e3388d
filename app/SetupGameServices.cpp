// What the game session asks of the program beyond the settings: the accepted
// content checksums, the server's map list on a client, and the move to the
// next level, which a dedicated server makes without leaving its process.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExpansionMods.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "game/log/EventLog.h"
#include "game/log/IEventLog.h"

namespace orka::ks {

bool Setup::usesAcceptedChecksums() { return !getContentCrcs().empty(); }

const std::vector<uint32_t>& Setup::getAcceptedChecksums() {
  acceptedChecksums = getContentCrcs();
  return acceptedChecksums;
}

std::string Setup::mapModName(const std::string& serverModText) {
  joinedServerMod = modToJoinWith(serverModText, activeMod.name);
  return joinedServerMod;
}

void Setup::appendMap(const std::string& name) {
  // A server sends its whole list on each join: a rejoin must not list a level twice.
  if (std::find(mapList.begin(), mapList.end(), name) == mapList.end()) mapList.push_back(name);
}

void Setup::restartProgram(const std::string& extraArguments) {
  // The servers that start from the settings files (Setup::start) start the next level the same way.
  if ((dedicated || !displayActive) && gameMode == GMServer) {
    // The game server asks from inside its own step: the switch waits for the frame's end.
    nextLevelPending = true;
    nextLevelOptions = extraArguments;
    return;
  }
  // A client following its server's mod restarts into that mod when it is a plain folder name.
  restartKestalexe(extraArguments, isPlainModName(joinedServerMod) ? joinedServerMod : std::string());
}

void Setup::runPendingNextLevel() {
  nextLevelPending = false;
  enum { OptReconnectPassword, OptReconnectSlots };
  CommandLine line;
  line.addOption(OptReconnectPassword, "reconnectPassword");
  line.addOption(OptReconnectSlots, "reconnectSlots");
  CommandLine::Pairs pairs;
  line.parse(nextLevelOptions, pairs);
  nextLevelOptions.clear();
  // The players of the last level get their places back with the game's password.
  for (const auto& [id, value] : pairs) {
    if (id == OptReconnectPassword) reconnectPassword = value;
    if (id == OptReconnectSlots) reconnectSlots = std::atoi(value.c_str());
  }
  ORKA_LOG_AT(tes2::DTLog, __FILE__, __LINE__, "") << "Round over: the server loads its next level";
  endSession();
  startServerFromSettings();
}

}  // namespace orka::ks
