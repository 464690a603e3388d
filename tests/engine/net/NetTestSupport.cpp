#include "NetTestSupport.h"

#include <mutex>

#include "engine/core/Debug.h"
#include "engine/net/SocketError.h"
#include "platform/net/DebugOutput.h"

namespace orka::tes2::test {

namespace {

std::mutex g_mutex;
std::string g_output;
std::vector<std::string> g_errors;
std::vector<std::string> g_logLines;

void collectOutput(const char* text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_output += text;
}

// Each report a new second: tests see every error line unless they set a clock of their own.
double steppingClock() {
  static double s_seconds = 0.0;
  std::lock_guard<std::mutex> lock(g_mutex);
  return s_seconds += 2.0;
}

void collectError(int, const std::string&, const std::string&, int, const std::string&,
                  const std::string& message, const std::string&) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_errors.push_back(message);
}

void collectLogLine(int, const std::string&, const std::string&, int, const std::string&,
                    const std::string& message, const std::string&) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_logLines.push_back(message);
}

}  // namespace

void NetTest::SetUp() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_output.clear();
    g_errors.clear();
    g_logLines.clear();
  }
  platform::setDebugOutputSink(&collectOutput);
  net::setSocketErrorClock(&steppingClock);
  setDebugHandler(DTError, &collectError);
  setDebugHandler(DTLog, &collectLogLine);
  ASSERT_TRUE(system.startup());
}

void NetTest::TearDown() {
  system.cleanup();
  setDebugHandler(DTError, nullptr);
  setDebugHandler(DTLog, nullptr);
  net::setSocketErrorClock(nullptr);
  platform::setDebugOutputSink(nullptr);
}

std::string NetTest::takeDebugOutput() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string out;
  out.swap(g_output);
  return out;
}

std::vector<std::string> NetTest::errorLog() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_errors;
}

std::vector<std::string> NetTest::logLines() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_logLines;
}

uint16_t localPort(const net::DatagramSocket& socket) {
  platform::wsa::SockAddrIn address;
  if (platform::wsa::getSocketName(socket.getHandle(), address) != 0) return 0;
  return platform::wsa::netToHost16(address.port);
}

bool waitReadable(net::DatagramSocket& socket, float seconds) {
  net::DatagramSocket* list[] = {&socket};
  return net::SocketSystem().select(seconds, list) == 1;
}

std::string loopbackText(uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

net::AddressRecord loopbackRecord(uint16_t port) {
  uint32_t ip = 0;
  platform::wsa::parseInetAddress("127.0.0.1", ip);
  return {net::makeSocketAddress(ip, port)};
}

}  // namespace orka::tes2::test
