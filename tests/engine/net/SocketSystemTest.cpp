#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "NetTestSupport.h"
#include "engine/input/SocketFactory.h"

using namespace orka::tes2;
using namespace orka::tes2::test;
namespace wsa = orka::platform::wsa;

TEST(SocketFactory, OneSocketSystemForTheProcess) {
  EXPECT_EQ(io::g_socketFactory, nullptr);
  io::SocketFactory* factory = io::createSocketFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(io::g_socketFactory, factory);
  ASSERT_TRUE(factory->startup());
  EXPECT_TRUE(factory->reserved6());
  EXPECT_TRUE(factory->reserved7());
  EXPECT_TRUE(factory->createUnbound());
  factory->cleanup();
  // The program never frees it; the test leaves the process as it found it.
  delete factory;
  io::g_socketFactory = nullptr;
}

TEST_F(NetTest, StartupIsGrantedExactlyOneOne) {
  // The fixture started once; a second start stacks and needs its own cleanup.
  wsa::StartInfo info;
  ASSERT_EQ(wsa::startup(wsa::makeVersion(1, 1), info), 0);
  EXPECT_EQ(info.version, 0x0101);
  EXPECT_EQ(wsa::cleanup(), 0);

  net::SocketSystem second;
  ASSERT_TRUE(second.startup());
  second.cleanup();
  EXPECT_TRUE(system.createUnbound());  // the fixture's start still holds

  std::string name;
  system.getHostName(name);
  char expected[256] = {};
  ASSERT_EQ(::gethostname(expected, sizeof expected - 1), 0);
  EXPECT_EQ(name, expected);
}

TEST_F(NetTest, SelectWatchesEachSocketOnceAndWaitsForTheTimeout) {
  auto receiver = system.createBound("127.0.0.1:0", false);
  auto sender = system.createConnected(loopbackText(localPort(*receiver)), false);
  ASSERT_TRUE(receiver && sender);
  net::DatagramSocket* twice[] = {receiver.get(), nullptr, receiver.get()};

  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(system.select(0.25f, twice), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(245));

  sender->send("d", 1);
  EXPECT_EQ(system.select(0.25f, twice), 1);

  // Nothing to watch, or a timeout that is no time, is refused.
  EXPECT_EQ(system.select(0.25f, {}), -1);
  EXPECT_EQ(system.select(-1.0f, twice), -1);
  EXPECT_EQ(system.select(NAN, twice), -1);
}

TEST_F(NetTest, SelectLeavesOutSocketsBeyondSixtyFour) {
  std::vector<std::unique_ptr<net::DatagramSocket>> sockets;
  std::vector<net::DatagramSocket*> list;
  for (int i = 0; i < 65; ++i) {
    sockets.push_back(system.createBound("127.0.0.1:0", false));
    ASSERT_TRUE(sockets.back());
    list.push_back(sockets.back().get());
  }
  auto sender = system.createUnbound();
  ASSERT_TRUE(sender);
  sender->setPeerAddress(loopbackRecord(localPort(*sockets[64])));
  sender->send("late", 4);
  ASSERT_TRUE(waitReadable(*sockets[64]));
  EXPECT_EQ(system.select(0.0f, list), 0);  // the 65th is not watched

  sender->setPeerAddress(loopbackRecord(localPort(*sockets[63])));
  sender->send("in", 2);
  EXPECT_EQ(system.select(1.0f, list), 1);
}
