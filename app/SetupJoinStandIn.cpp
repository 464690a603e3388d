// Stand-ins for the client join, reconnect and local-player operations until
// their own file lands beside this one; that file replaces this one whole.
#include "app/Setup.h"

namespace orka::ks {

bool Setup::startClient(const std::string& /*address*/, const std::string& /*playerName*/, int32_t /*team*/,
                        const std::string& /*password*/) {
  return false;
}

int32_t Setup::connectToServer(const std::string& /*address*/, const std::string& /*playerName*/,
                               int32_t /*team*/, const std::string& /*password*/) {
  return 0;
}

bool Setup::reconnect(const std::string& /*password*/) { return false; }

bool Setup::createLocalPlayer(const std::string& /*name*/, int32_t /*team*/, const std::string& /*controlMap*/) {
  return false;
}

void Setup::setPlayerControlMap(const std::string& /*controlMap*/, int32_t /*playerId*/) {}

void Setup::resetInputSampler() {}

}  // namespace orka::ks
