// Cross-checks with the standard tools: netcat talks to our sockets over
// loopback and xxd shows the bytes netcat received.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ChildProcess.h"
#include "NetTestSupport.h"

using namespace orka::tes2;
using namespace orka::tes2::test;

namespace {

// Whether something holds the loopback port (binding it fails).
bool portTaken(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool taken = ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0;
  ::close(fd);
  return taken;
}

}  // namespace

TEST_F(NetTest, NetcatDatagramArrivesAndTheAnswerReachesIt) {
  if (!haveProgram("nc")) GTEST_SKIP() << "netcat (netcat-openbsd) is not installed";
  auto server = system.createBound("127.0.0.1:0", false);
  ASSERT_TRUE(server);

  ChildProcess nc;
  ASSERT_TRUE(nc.start({"nc", "-u", "-w1", "127.0.0.1", std::to_string(localPort(*server))}));
  ASSERT_TRUE(nc.writeAndClose("ping"));
  ASSERT_TRUE(waitReadable(*server, 5.0f));
  char buffer[64];
  ASSERT_EQ(server->receiveFrom(buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer, 4), "ping");

  ASSERT_TRUE(server->send("pong\n", 5));  // to netcat, the sender
  EXPECT_EQ(nc.readOutput(5.0), "pong\n");
  EXPECT_EQ(nc.finish(5.0), 0);
  EXPECT_EQ(takeDebugOutput(), "");
}

TEST_F(NetTest, DatagramToNetcatListenerShowsUpByteExact) {
  if (!haveProgram("nc") || !haveProgram("xxd")) GTEST_SKIP() << "netcat or xxd is not installed";
  uint16_t port;
  {
    auto probe = system.createBound("127.0.0.1:0", false);
    ASSERT_TRUE(probe);
    port = localPort(*probe);
  }
  ChildProcess nc;
  ASSERT_TRUE(nc.start({"nc", "-u", "-l", "-d", "-w1", "127.0.0.1", std::to_string(port)}));
  for (int i = 0; i < 500 && !portTaken(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(portTaken(port)) << "netcat did not start listening";

  auto client = system.createConnected(loopbackText(port), false);
  ASSERT_TRUE(client);
  const std::string datagram("\x00\xff\x7fks\n\x80", 7);
  ASSERT_TRUE(client->send(datagram.data(), static_cast<int>(datagram.size())));
  std::string received = nc.readOutput(5.0);  // netcat quits a second after it
  nc.finish(5.0);

  ChildProcess xxd;
  ASSERT_TRUE(xxd.start({"xxd", "-p"}));
  ASSERT_TRUE(xxd.writeAndClose(received));
  EXPECT_EQ(xxd.readOutput(5.0), "00ff7f6b730a80\n");
  EXPECT_EQ(xxd.finish(5.0), 0);
}
