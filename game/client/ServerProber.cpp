#include "engine/net/DatagramSocket.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"
#include "game/client/GameClient.h"

namespace orka::ks {

ServerProber::ServerProber() : m_buffer(new uint8_t[c_bufferSize]()) {}

ServerProber::~ServerProber() { close(); }

bool ServerProber::start(tes2::net::SocketSystem& sockets, const std::string& address) {
  close();
  // The network client of the ended session took the socket layer down with
  // it: the prober keeps it up for its own socket.
  if (!sockets.startup()) return false;
  m_sockets = &sockets;
  m_socket = sockets.createConnected(address, false);
  if (!m_socket) {
    close();
    return false;
  }
  m_remaining = c_waitSeconds;
  m_nextProbe = c_firstProbeSeconds;
  m_interval = c_probeInterval;
  m_state = Waiting;
  return true;
}

void ServerProber::close() {
  if (m_socket) m_socket->close();
  m_socket.reset();
  if (m_sockets) m_sockets->cleanup();
  m_sockets = nullptr;
  m_state = Idle;
}

ServerProber::Result ServerProber::step(float frameTime) {
  if (m_state == Idle || !m_socket) return Idle;
  // A connect answer of the datagram protocol: the server is back.
  const int received = m_socket->receive(m_buffer.get(), c_bufferSize);
  if (received > 6 && tes2::net::datagramType(m_buffer.get()) == tes2::net::DgInfoReply) {
    close();
    return Answered;
  }
  m_remaining -= frameTime;
  if (m_remaining <= 0.0f) {
    close();
    return TimedOut;
  }
  m_nextProbe -= frameTime;
  if (m_nextProbe <= 0.0f) {
    // The connect type in the low 4 bits of the first word, all else 0.
    const uint8_t probe[8] = {tes2::net::DgInfoQuery, 0, 0, 0, 0, 0, 0, 0};
    if (!m_socket->send(probe, sizeof probe) ) {
      close();
      return Failed;
    }
    m_nextProbe = m_interval;
  }
  return Waiting;
}

}  // namespace orka::ks
