// The remote console of a server's administrators: the settings are kept from
// the first enable on, the listener opens only once a server has started.
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/IBase.h"
#include "engine/net/RemoteConsoleServer.h"
#include "engine/net/RemoteConsoleServices.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"

namespace orka::ks {

bool Setup::startRemoteConsole(const std::string& user, const std::string& password, int32_t port) {
  if (!serverEverStarted) return false;
  if (remoteConsoleEnabled && remoteConsole) return true;
  auto* server = tes2::world::g_game
                     ? tes2::queryAs<tes2::world::IGameServer>(tes2::world::g_game, tes2::world::IID_IGameServer)
                     : nullptr;
  if (!server) return false;
  // A port the listener cannot take is refused rather than cut to 16 bits.
  if (port < 0 || port > 65535) return false;
  std::unique_ptr<tes2::net::RemoteConsoleServer> console(new (std::nothrow) tes2::net::RemoteConsoleServer(
      server->getServerAddressText(), static_cast<uint16_t>(port), user, password));
  if (!console) return false;
  console->addService(consoleRunListener.get());
  console->addService(consoleMessageListener.get());
  console->addService(consoleInfoListener.get());
  console->addService(logListener.get());
  // The first step opens the listener; the frame steps it from then on.
  if (!console->step()) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "")
        << "Remote console not opened: port " << port << " could not be taken; the server runs without it";
    return false;
  }
  remoteConsole = std::move(console);
  remoteConsoleEnabled = true;
  ORKA_LOG_AT(tes2::DTLog, __FILE__, __LINE__, "") << "Remote console on port " << port;
  return true;
}

bool Setup::enableRemoteConsole(const std::string& user, const std::string& password, int32_t port) {
  adminSettingsTouched = true;
  // An empty name or password would let anybody who reaches the port in.
  if (user.empty() || password.empty()) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "")
        << "Remote console refused: its user name and password must not be empty";
    return false;
  }
  // A port the listener cannot take is refused before it is kept, so the
  // admin settings never save it.
  if (port < 0 || port > 65535) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "")
        << "Remote console refused: port " << port << " is outside 0 to 65535";
    return false;
  }
  remoteConsoleConfigured = true;
  remoteConsoleUser = user;
  remoteConsolePassword = password;
  remoteConsolePort = port;
  return startRemoteConsole(user, password, port);
}

bool Setup::sendRemoteConsoleText(const std::string& text) {
  if (!consoleInfoListener || !consoleInfoListener->isActive()) return false;
  consoleInfoListener->queue.push_back(text);
  return true;
}

void Setup::disableRemoteConsole() {
  adminSettingsTouched = true;
  remoteConsoleConfigured = false;
  remoteConsoleEnabled = false;
  remoteConsole.reset();
}

}  // namespace orka::ks
