#pragma once
// The remote console: a non-blocking TCP listener, driven once a frame, whose
// operators log in and send requests to named services. The login scramble
// (each byte XORed with a challenge byte) is what operator tools speak; it
// hides nothing from anyone who sees the traffic, so the listener belongs on
// a trusted network only.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/AddressLockout.h"
#include "engine/net/AddressLogLimit.h"
#include "platform/net/Socket.h"

namespace orka::tes2::net {

class RemoteConsoleService {
 public:
  explicit RemoteConsoleService(std::string name) : name(std::move(name)) {}
  virtual ~RemoteConsoleService() = default;
  // A request that expects no answer.
  virtual bool receive(const std::vector<std::string>& lines) = 0;
  virtual bool request(const std::vector<std::string>& lines, std::vector<std::string>& out) = 0;
  // Lines every connection sends on its next write.
  virtual bool collect(std::vector<std::string>& out) = 0;
  // The names of the console commands the request would run, for the audit
  // line (never their arguments). Asked before receive or request.
  virtual std::vector<std::string> commandNames(const std::vector<std::string>&) { return {}; }
  // Once a server step, after all connections.
  virtual bool update() = 0;

  int32_t connectionCount = 0;
  std::string name;
};

class RemoteConsoleServer;

class RemoteConsoleConnection {
 public:
  static constexpr uint32_t c_maxString = 65536;
  static constexpr uint32_t c_maxStrings = 1024;
  static constexpr uint32_t c_maxCredential = 32;

  RemoteConsoleConnection(RemoteConsoleServer& server, platform::Socket socket, uint32_t peerIp);
  // One pass over the protocol; returns when the socket would block.
  void pass();
  // Still in the challenge and login exchange.
  bool loggingIn() const;
  void close();
  bool closed = false;
  std::chrono::steady_clock::time_point acceptedAt = std::chrono::steady_clock::now();
  int32_t state = 7;
  uint32_t peerIp = 0;
  uint8_t challenge[10] = {};
  // The audit lines of this session's commands: an operator's pace is kept
  // whole, a tool sending as fast as it can is not.
  static constexpr uint32_t c_commandLinesPerWindow = 20;
  AddressLogLimit commandLines{c_commandLinesPerWindow, c_commandLinesPerWindow};

 private:
  bool take(void* out, size_t n);
  bool takeU32(uint32_t& value);
  bool flush();
  void queueAnswer(const std::vector<std::string>& lines);
  std::string unscramble(const std::string& raw) const;

  RemoteConsoleServer& m_server;
  platform::Socket m_socket;
  std::vector<uint8_t> m_in;
  size_t m_inAt = 0;
  std::vector<uint8_t> m_out;
  size_t m_outSent = 0;
  // The socket's error number of the last failed send.
  int m_sendError = 0;
  uint32_t m_length = 0;
  uint32_t m_stringsLeft = 0;
  std::string m_string;
  std::string m_name;
  std::vector<std::string> m_inputLines;
  std::vector<std::string> m_outputLines;
};

class RemoteConsoleServer {
 public:
  static constexpr int c_maxFailedLogins = 5;
  static constexpr int c_lockoutSeconds = 60;
  // Connections still logging in at once, and the seconds each may take.
  static constexpr size_t c_maxPendingLogins = 4;
  static constexpr double c_loginSeconds = 10.0;
  // Logins one address may have under way at once, so one address cannot take every place.
  static constexpr size_t c_maxPendingLoginsPerAddress = 2;

  RemoteConsoleServer(std::string hostName, uint16_t port, std::string userName, std::string password);
  ~RemoteConsoleServer();
  RemoteConsoleServer(const RemoteConsoleServer&) = delete;
  RemoteConsoleServer& operator=(const RemoteConsoleServer&) = delete;

  // After this many failed logins an address is refused for that many seconds.
  void setLockout(int maxFailures, int seconds) { m_lockout.configure(maxFailures, seconds); }
  // At most that many connections may be logging in; each that has not
  // logged in after that many seconds is closed.
  void setLoginLimits(size_t maxPending, double seconds) {
    m_maxPendingLogins = maxPending;
    m_loginSeconds = seconds;
  }
  // The server does not own the service.
  bool addService(RemoteConsoleService* service);
  bool step();
  // Sleeps up to that many milliseconds, or until a connection waits on the
  // listener: the frame's sleep of a dedicated server, so that the next step
  // accepts only when one came instead of asking the listener every frame.
  // Without it (or after an accept failed) each step asks.
  void sleepUntilConnection(int milliseconds);

  uint16_t boundPort() const;
  size_t connectionCount() const { return m_connections.size(); }
  int32_t setupStage() const { return m_setupStage; }

  // Constant-time comparison of both credentials; never logged.
  bool checkLogin(const std::string& name, const std::string& password) const;
  // Each counts toward the address's lock-out; the log names the address.
  void loginFailed(uint32_t ip);
  void loginTimedOut(uint32_t ip);
  void loggedIn(uint32_t ip);
  // The audit line of a command an operator at that address runs: its name only.
  void commandRun(uint32_t ip, const std::string& name, AddressLogLimit& session);
  RemoteConsoleService* service(const std::string& name) const;
  const std::map<std::string, RemoteConsoleService*>& services() const { return m_services; }

 private:
  bool setUp();
  void acceptOne();
  void closeSlowLogins();
  void countConnections();

  std::string m_hostName;
  uint16_t m_port;
  std::string m_userName;
  std::string m_password;
  int32_t m_setupStage = 0;
  platform::Socket m_listen;
  std::map<std::string, RemoteConsoleService*> m_services;
  std::vector<std::unique_ptr<RemoteConsoleConnection>> m_connections;
  AddressLockout m_lockout{c_maxFailedLogins, c_lockoutSeconds};
  size_t m_maxPendingLogins = c_maxPendingLogins;
  double m_loginSeconds = c_loginSeconds;
  // Login failures, time-outs and closed logins, a few lines per address.
  AddressLogLimit m_auditLines;
  // The error number of the failed accept last told, 0 after an accept or none waiting.
  int m_acceptError = 0;
  // What the last sleep saw of the listener; the next step resets it.
  enum class Listener { Unknown, Waiting, Idle };
  Listener m_listener = Listener::Unknown;
};

}  // namespace orka::tes2::net
