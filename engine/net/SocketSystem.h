#pragma once
// The process's UDP socket system (made once by createSocketFactory, held in
// g_socketFactory): starts and stops the socket layer, names the host,
// creates datagram sockets and waits on several of them.
#include <memory>
#include <span>
#include <string>

#include "engine/net/DatagramSocket.h"

namespace orka::tes2::net {

class SocketSystem {
 public:
  virtual ~SocketSystem() = default;

  // False unless the layer starts and grants exactly version 1.1.
  virtual bool startup();
  virtual void cleanup();
  // The host name; empty when it cannot be had.
  virtual void getHostName(std::string& name);
  // A non-blocking socket on any local port whose peer is the resolved
  // "host:port"; null for an empty or unresolvable text or when no socket opens.
  virtual std::unique_ptr<DatagramSocket> createConnected(const std::string& address, bool unused);
  // A socket bound to "host:port"; null when it cannot be opened.
  virtual std::unique_ptr<DatagramSocket> createBound(const std::string& address, bool blocking);
  // A non-blocking socket on any local port; null when it cannot be opened.
  virtual std::unique_ptr<DatagramSocket> createUnbound();
  // Two operations that keep their place in the table; they answer true.
  virtual bool reserved6();
  virtual bool reserved7();
  // Waits up to `timeout` seconds until one of the sockets (at most 64
  // distinct, null entries skipped) is readable: the number ready, 0 when the
  // time ran out, -1 on error.
  virtual int select(float timeout, std::span<DatagramSocket* const> sockets);
};

}  // namespace orka::tes2::net
