#pragma once
// The socket factory through which the network code creates its sockets. It
// holds nothing but its operations; the networking subsystem builds on it.
#include "platform/net/Socket.h"

namespace orka::tes2::io {

class SocketFactory {
 public:
  virtual ~SocketFactory() = default;
  // Gives socket a fresh platform socket of the kind; false when none can be had.
  virtual bool createSocket(platform::Socket& socket, platform::Socket::Kind kind) {
    return socket.create(kind);
  }
};

// The factory of the process; null until createSocketFactory. Never freed.
extern SocketFactory* g_socketFactory;

// Makes the one factory of the process and stores it in g_socketFactory;
// null when it cannot be allocated (the start-up then fails).
SocketFactory* createSocketFactory();

}  // namespace orka::tes2::io
