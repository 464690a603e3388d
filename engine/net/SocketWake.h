#pragma once
// Ends a receive thread's socket wait early: one byte sent to the socket's
// own port (on loopback when it listens on every address). Receivers
// ignore datagrams that short.
namespace orka::tes2::net {

class DatagramSocket;

void wakeSocket(const DatagramSocket& socket);

}  // namespace orka::tes2::net
