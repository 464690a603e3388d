#pragma once
// Helpers of the UDP layer's tests: the socket layer started for each test,
// the debugger output and the error log captured, loopback ports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/DatagramSocket.h"
#include "engine/net/SocketSystem.h"

namespace orka::tes2::test {

// Starts the socket layer for a test and captures the debugger output and
// the DTError log until the test ends.
class NetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What reached the debugger output since the test began (or the last take).
  std::string takeDebugOutput();
  std::vector<std::string> errorLog() const;
  // The log lines (the log file's level) since the test began.
  std::vector<std::string> logLines() const;

  net::SocketSystem system;
};

// The local port of a bound socket, in host order (0 when it has none).
uint16_t localPort(const net::DatagramSocket& socket);
// Waits up to a second for a datagram on the socket.
bool waitReadable(net::DatagramSocket& socket, float seconds = 1.0f);
// "127.0.0.1:<port>".
std::string loopbackText(uint16_t port);
// A loopback socket address.
net::AddressRecord loopbackRecord(uint16_t port);

}  // namespace orka::tes2::test
