#pragma once

#include "engine/core/Hook.h"
// The socket factory of the networking code is its UDP socket system
// (engine/net/SocketSystem.h), one per process.
namespace orka::tes2::net {
class SocketSystem;
}

namespace orka::tes2::io {

using SocketFactory = net::SocketSystem;

// The factory of the process; null until createSocketFactory. Never freed.
extern Hook<SocketFactory*> g_socketFactory;

// Makes the one factory of the process and stores it in g_socketFactory;
// null when it cannot be allocated (the start-up then fails). It lives with
// the socket system in the net library.
SocketFactory* createSocketFactory();

}  // namespace orka::tes2::io
