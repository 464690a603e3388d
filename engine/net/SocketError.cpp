#include "engine/net/SocketError.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>

#include "engine/net/RateLimit.h"

#include "platform/net/DebugOutput.h"
#include "platform/net/SocketApi.h"

namespace orka::tes2::net {

namespace wsa = platform::wsa;

const char* socketErrorText(int error) {
  switch (error) {
    case wsa::Interrupted: return "WSAEINTR";
    case wsa::AccessDenied: return "WSAEACCES. Permission denied.";
    case wsa::Fault: return "WSAEFAULT";
    case wsa::Invalid: return "WSAEINVAL";
    case wsa::InProgress: return "WSAEINPROGRESS";
    case wsa::Already: return "WSAEALREADY. operation already in progress";
    case wsa::NotSocket: return "WSAENOTSOCK";
    case wsa::DestinationRequired: return "WSAEDESTADDRREQ";
    case wsa::MessageSize: return "WSAEMSGSIZE";
    case wsa::OperationNotSupported: return "WSAEOPNOTSUPP";
    case wsa::FamilyNotSupported: return "WSAEAFNOSUPPORT. Address family not supported by protocol.";
    case wsa::AddressInUse: return "WSAEADDRINUSE. Only one usage permitted.";
    case wsa::AddressNotAvailable: return "WSAEADDRNOTAVAIL. Request address is not valid in this context.";
    case wsa::NetworkDown: return "WSA Net down. Dead network";
    case wsa::NetworkUnreachable: return "WSAENETUNREACH";
    case wsa::NetworkReset: return "WSAENETRESET";
    case wsa::ConnectionAborted: return "WSAECONNABORTED";
    case wsa::NoBuffers: return "WSAENOBUFS";
    case wsa::NotConnected: return "WSAENOTCONN";
    case wsa::Shutdown: return "WSAESHUTDOWN";
    case wsa::TimedOut: return "WSAETIMEDOUT";
    case wsa::ConnectionRefused: return "WSAECONNREFUSED. No connection could be made";
    case wsa::HostUnreachable: return "WSAEHOSTUNREACH";
    case wsa::NotInitialised: return "WSA not initialized";
    default: return "Unknown";
  }
}

namespace {

std::mutex s_reportMutex;
SocketErrorClock s_clock = nullptr;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SocketErrorClock setSocketErrorClock(SocketErrorClock clock) {
  std::lock_guard<std::mutex> lock(s_reportMutex);
  SocketErrorClock previous = s_clock;
  s_clock = clock;
  return previous;
}

void reportSocketError() {
  int error = wsa::lastError();
  if (error == wsa::WouldBlock || error == wsa::ConnectionReset) return;
  static std::map<int, RateLimit> s_limits;
  uint64_t unshown = 0;
  {
    // Receive threads report too.
    std::lock_guard<std::mutex> lock(s_reportMutex);
    RateLimit& limit = s_limits.try_emplace(error, 1, 1.0).first->second;
    if (!limit.allow(s_clock ? s_clock() : steadySeconds())) return;
    unshown = limit.takeUnreported();
  }
  std::string line = socketErrorText(error);
  if (unshown > 0) line += " (" + std::to_string(unshown) + " more not shown)";
  line += '\n';
  platform::outputDebugString(line.c_str());
}

}  // namespace orka::tes2::net
