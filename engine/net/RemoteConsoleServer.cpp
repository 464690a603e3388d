#include "engine/net/RemoteConsoleServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Debug.h"

namespace orka::tes2::net {
namespace {

enum State : int32_t {
  Count = 0, Length = 1, Text = 2, Dispatch = 3, Collect = 4, Send = 5,
  Challenge = 7, NameLength = 8, Name = 9, PasswordLength = 10, Password = 11,
};
constexpr size_t c_chunk = 4096;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

bool equalInConstantTime(const std::string& a, const std::string& b) {
  const size_t n = std::max(a.size(), b.size());
  unsigned diff = unsigned(a.size() ^ b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? a[i] : 0;
    const unsigned char y = i < b.size() ? b[i] : 0;
    diff |= unsigned(x ^ y);
  }
  return diff == 0;
}

}  // namespace

RemoteConsoleConnection::RemoteConsoleConnection(RemoteConsoleServer& server, platform::Socket socket, uint32_t ip)
    : peerIp(ip), m_server(server), m_socket(std::move(socket)) {}

bool RemoteConsoleConnection::loggingIn() const { return state >= Challenge; }

void RemoteConsoleConnection::close() {
  m_socket.close();
  closed = true;
}

// Takes n bytes from what has arrived, reading more from the socket when
// they are not all there; false when they have not all arrived yet.
bool RemoteConsoleConnection::take(void* out, size_t n) {
  while (m_in.size() - m_inAt < n && !closed) {
    uint8_t buffer[c_chunk];
    size_t got = 0;
    platform::NetStatus status = m_socket.receive(buffer, sizeof buffer, got);
    if (status == platform::NetStatus::WouldBlock) return false;
    if (status != platform::NetStatus::Ok || got == 0) {
      close();
      return false;
    }
    if (m_inAt > 0) {
      m_in.erase(m_in.begin(), m_in.begin() + std::ptrdiff_t(m_inAt));
      m_inAt = 0;
    }
    m_in.insert(m_in.end(), buffer, buffer + got);
  }
  if (closed) return false;
  if (n) std::memcpy(out, m_in.data() + m_inAt, n);
  m_inAt += n;
  return true;
}

bool RemoteConsoleConnection::takeU32(uint32_t& value) {
  uint8_t b[4];
  if (!take(b, 4)) return false;
  value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

bool RemoteConsoleConnection::flush() {
  while (m_outSent < m_out.size()) {
    size_t sent = 0;
    platform::NetStatus status = m_socket.send(m_out.data() + m_outSent, m_out.size() - m_outSent, sent);
    if (status == platform::NetStatus::WouldBlock) return false;
    if (status != platform::NetStatus::Ok) {
      m_sendError = errno;
      close();
      return false;
    }
    m_outSent += sent;
  }
  m_out.clear();
  m_outSent = 0;
  return true;
}

void RemoteConsoleConnection::queueAnswer(const std::vector<std::string>& lines) {
  putU32(m_out, uint32_t(lines.size()));
  for (const std::string& line : lines) {
    putU32(m_out, uint32_t(line.size() + 1));
    m_out.insert(m_out.end(), line.begin(), line.end());
    m_out.push_back(0);
  }
}

// Un-XOR first: a scrambled byte may be zero where the name has none.
std::string RemoteConsoleConnection::unscramble(const std::string& raw) const {
  std::string plain(raw);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = char(uint8_t(plain[i]) ^ challenge[i % 10]);
  const size_t zero = plain.find('\0');
  if (zero != std::string::npos) plain.resize(zero);
  return plain;
}

void RemoteConsoleConnection::pass() {
  while (!closed) {
    switch (state) {
      case Challenge: {
        std::random_device random;
        for (uint8_t& b : challenge) b = uint8_t(random() % 255);
        m_out.assign(challenge, challenge + 10);
        state = NameLength;
        if (!flush()) return;
        break;
      }
      case NameLength:
      case PasswordLength:
        if (!flush() || !takeU32(m_length)) return;
        // Longer credentials are read whole so the framing holds, and kept to 32 bytes.
        if (m_length > c_maxString) {
          close();
          return;
        }
        m_string.clear();
        state = state == NameLength ? Name : Password;
        break;
      case Name:
      case Password: {
        std::string raw(m_length, '\0');
        if (!take(raw.data(), m_length)) return;
        raw.resize(std::min<size_t>(raw.size(), c_maxCredential));
        if (state == Name) {
          m_name = unscramble(raw);
          state = PasswordLength;
          break;
        }
        const bool ok = m_server.checkLogin(m_name, unscramble(raw));
        m_name.clear();
        m_out.push_back(ok ? 1 : 0);
        flush();
        if (!ok) {
          m_server.loginFailed(peerIp);
          close();
          return;
        }
        m_server.loggedIn(peerIp);
        state = Count;
        break;
      }
      case Count: {
        m_inputLines.clear();
        const bool idle = m_in.size() == m_inAt;
        if (idle && m_socket.bytesAvailable() == 0) {
          // Peer closed or nothing waiting: a zero-byte read tells them apart.
          uint8_t probe;
          size_t got = 0;
          platform::NetStatus status = m_socket.receive(&probe, 1, got);
          if (status == platform::NetStatus::WouldBlock) {
            state = Collect;
            break;
          }
          if (status != platform::NetStatus::Ok || got == 0) {
            close();
            return;
          }
          m_in.push_back(probe);
        }
        if (!takeU32(m_stringsLeft)) return;
        if (m_stringsLeft > c_maxStrings) {
          close();
          return;
        }
        state = Length;
        break;
      }
      case Length:
        if (m_stringsLeft == 0) {
          state = Dispatch;
          break;
        }
        if (!takeU32(m_length)) return;
        if (m_length > c_maxString) {
          close();
          return;
        }
        state = Text;
        break;
      case Text: {
        std::string text(m_length, '\0');
        if (!take(text.data(), m_length)) return;
        m_inputLines.push_back(std::move(text));
        --m_stringsLeft;
        state = Length;
        break;
      }
      case Dispatch: {
        std::string serviceName;
        int flag = 0;
        if (!m_inputLines.empty()) {
          std::istringstream head(m_inputLines.front());
          head >> serviceName >> flag;
          m_inputLines.erase(m_inputLines.begin());
        }
        m_outputLines.clear();
        if (RemoteConsoleService* service = m_server.service(serviceName)) {
          // Logged before it runs: a command may end the server.
          for (const std::string& command : service->commandNames(m_inputLines)) m_server.commandRun(peerIp, command, commandLines);
          if (flag == 1)
            service->receive(m_inputLines);
          else
            service->request(m_inputLines, m_outputLines);
        }
        state = flag == 1 ? Count : Collect;
        break;
      }
      case Collect:
        for (auto& [name, service] : m_server.services()) service->collect(m_outputLines);
        if (m_outputLines.empty()) {
          state = Count;
          return;
        }
        queueAnswer(m_outputLines);
        m_outputLines.clear();
        state = Send;
        break;
      case Send:
        if (!flush()) {
          if (closed) ORKA_LOG(DTError) << "Failed writing on stream socket " << m_sendError;
          return;
        }
        state = Count;
        return;
      default:
        close();
        return;
    }
  }
}

RemoteConsoleServer::RemoteConsoleServer(std::string hostName, uint16_t port, std::string userName,
                                         std::string password)
    : m_hostName(std::move(hostName)), m_port(port), m_userName(std::move(userName)), m_password(std::move(password)) {}

RemoteConsoleServer::~RemoteConsoleServer() {
  m_connections.clear();
  m_listen.close();
}

bool RemoteConsoleServer::addService(RemoteConsoleService* service) {
  if (!service) return false;
  const bool fresh = !m_services.count(service->name);
  m_services[service->name] = service;
  return fresh;
}

RemoteConsoleService* RemoteConsoleServer::service(const std::string& name) const {
  auto it = m_services.find(name);
  return it == m_services.end() ? nullptr : it->second;
}

bool RemoteConsoleServer::checkLogin(const std::string& name, const std::string& password) const {
  const bool nameOk = equalInConstantTime(name, m_userName);
  const bool passwordOk = equalInConstantTime(password, m_password);
  // A console set up without credentials admits nobody.
  return nameOk && passwordOk && !m_userName.empty() && !m_password.empty();
}

namespace {

std::string ipText(uint32_t ip) {
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xff) + "." + std::to_string((ip >> 8) & 0xff) +
         "." + std::to_string(ip & 0xff);
}

}  // namespace

void RemoteConsoleServer::loginFailed(uint32_t ip) {
  if (std::string more; m_auditLines.due(ip, more))
    ORKA_LOG(DTLog) << "Remote console login failed from " << ipText(ip) << more;
  if (m_lockout.fail(ip))
    ORKA_LOG(DTLog) << "Remote console: " << ipText(ip) << " locked out for " << m_lockout.seconds() << " s after "
                    << m_lockout.maxFailures() << " failed logins";
}

void RemoteConsoleServer::loginTimedOut(uint32_t ip) {
  if (std::string more; m_auditLines.due(ip, more))
    ORKA_LOG(DTLog) << "Remote console login from " << ipText(ip) << " timed out" << more;
  // An idle login counts as a failure, or idling would be a free way to hold the places.
  if (m_lockout.fail(ip))
    ORKA_LOG(DTLog) << "Remote console: " << ipText(ip) << " locked out for " << m_lockout.seconds() << " s after "
                    << m_lockout.maxFailures() << " failed logins";
}

void RemoteConsoleServer::loggedIn(uint32_t ip) { ORKA_LOG(DTLog) << "Remote console login from " << ipText(ip); }

void RemoteConsoleServer::commandRun(uint32_t ip, const std::string& name, AddressLogLimit& session) {
  std::string more;
  if (!session.due(0, more)) return;
  std::string shown = name.substr(0, 64);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  ORKA_LOG(DTLog) << "Remote console command from " << ipText(ip) << ": " << shown << more;
}

uint16_t RemoteConsoleServer::boundPort() const {
  platform::NetAddress address;
  return m_listen.localAddress(address) ? address.port : 0;
}

bool RemoteConsoleServer::setUp() {
  int major = 0, minor = 0;
  if (!platform::startNetworking(2, 2, major, minor)) {
    ORKA_LOG(DTError) << "WinSock DLL not found";
    return false;
  }
  if (!m_listen.create(platform::Socket::Kind::Tcp) || !m_listen.setReuseAddress(true)) {
    m_listen.close();
    return false;
  }
  if (!m_listen.setNonBlocking(true)) ORKA_LOG(DTError) << "Failed to make socket unblockable " << errno;
  uint32_t ip = 0;
  if (!platform::resolveHost(m_hostName.empty() ? "localhost" : m_hostName, ip)) {
    m_listen.close();
    return false;
  }
  // A port another program holds leaves the console closed: listening on a
  // port of the system's choosing would open a console nobody can find.
  if (!m_listen.bind({ip, m_port}) || !m_listen.listen(1)) {
    ORKA_LOG(DTError) << "Failed to bind socket (port " << m_port << ")";
    m_listen.close();
    return false;
  }
  m_setupStage = 4;
  return true;
}

// A login that takes too long holds a place that an operator may need.
void RemoteConsoleServer::closeSlowLogins() {
  const auto now = std::chrono::steady_clock::now();
  for (auto& connection : m_connections) {
    if (connection->closed || !connection->loggingIn()) continue;
    if (std::chrono::duration<double>(now - connection->acceptedAt).count() >= m_loginSeconds) {
      loginTimedOut(connection->peerIp);
      connection->close();
    }
  }
}

// Accepts one waiting client unless its address is locked out or too many
// logins are under way; a refused client is closed at once.
void RemoteConsoleServer::acceptOne() {
  platform::Socket client;
  platform::NetAddress peer;
  if (!m_listen.accept(client, &peer)) {
    // Nobody waiting is the usual case. Any other failure is told once while
    // it lasts: out of descriptors, it would come back every frame.
    const int error = errno;
    const bool failed = error != EAGAIN && error != EWOULDBLOCK && error != EINTR;
    if (failed && error != m_acceptError) ORKA_LOG(DTError) << "Accept on socket failed " << error;
    m_acceptError = failed ? error : 0;
    return;
  }
  m_acceptError = 0;
  size_t pending = 0, fromPeer = 0;
  RemoteConsoleConnection* oldest = nullptr;
  for (const auto& connection : m_connections) {
    const bool waiting = !connection->closed && connection->loggingIn();
    pending += waiting;
    fromPeer += waiting && connection->peerIp == peer.ip;
    if (waiting && (!oldest || connection->acceptedAt < oldest->acceptedAt)) oldest = connection.get();
  }
  if (m_lockout.lockedOut(peer.ip) || m_maxPendingLogins == 0 ||
      fromPeer >= std::min(c_maxPendingLoginsPerAddress, m_maxPendingLogins)) {
    client.close();
    return;
  }
  // A full table makes room: idle connections from other addresses cannot
  // keep the operator out, each address holding a small share only.
  if (pending >= m_maxPendingLogins && oldest) {
    if (std::string more; m_auditLines.due(oldest->peerIp, more))
      ORKA_LOG(DTLog) << "Remote console: the oldest pending login, from " << ipText(oldest->peerIp)
                      << ", closed for a new one" << more;
    oldest->close();
  }
  client.setNonBlocking(true);
  m_connections.push_back(std::make_unique<RemoteConsoleConnection>(*this, std::move(client), peer.ip));
  countConnections();
}

void RemoteConsoleServer::countConnections() {
  for (auto& [name, service] : m_services) service->connectionCount = int32_t(m_connections.size());
}

void RemoteConsoleServer::sleepUntilConnection(int milliseconds) {
  if (milliseconds <= 0) return;
  // A listener whose accept fails stays readable: waiting on it would not sleep.
  if (m_setupStage != 4 || m_acceptError != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  const platform::NetStatus status = m_listen.waitReadable(milliseconds);
  m_listener = status == platform::NetStatus::Ok         ? Listener::Waiting
               : status == platform::NetStatus::TimedOut ? Listener::Idle
                                                          : Listener::Unknown;
}

bool RemoteConsoleServer::step() {
  if (m_setupStage != 4 && !setUp()) return false;
  closeSlowLogins();
  if (m_listener != Listener::Idle) acceptOne();
  m_listener = Listener::Unknown;
  for (auto& connection : m_connections) connection->pass();
  for (auto& [name, service] : m_services) service->update();
  std::erase_if(m_connections, [](const auto& c) { return c->closed; });
  countConnections();
  return true;
}

}  // namespace orka::tes2::net
