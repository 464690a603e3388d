#include <cstring>

#include "NetTestSupport.h"

using namespace orka::tes2;
using namespace orka::tes2::test;
namespace wsa = orka::platform::wsa;

namespace {

uint32_t dotted(const char* text) {
  uint32_t ip = 0;
  EXPECT_TRUE(wsa::parseInetAddress(text, ip)) << text;
  return ip;
}

std::string text(const net::SocketAddress& address) {
  std::string out;
  net::addressToText(address, out);
  return out;
}

// Knows one name with two addresses; the empty name is this host.
bool stubLookup(const std::string& name, std::vector<uint32_t>& addresses) {
  if (name == "gamehost") addresses = {dotted("10.1.1.1"), dotted("10.1.1.2")};
  if (name.empty()) addresses = {dotted("127.0.0.1")};
  return !addresses.empty();
}

class AddressTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    previous = wsa::setHostLookup(&stubLookup);
  }
  void TearDown() override {
    wsa::setHostLookup(previous);
    NetTest::TearDown();
  }
  wsa::HostLookup previous = nullptr;
  net::DatagramSocket socket;
};

}  // namespace

TEST_F(AddressTest, SplitHostPortAtTheLastColon) {
  struct Row {
    const char* text;
    const char* host;
    uint16_t port;
  } rows[] = {
      {"10.0.0.1:14567", "10.0.0.1", 14567}, {"server", "server", 0}, {"a:b:80", "a:b", 80},
      {":27", "", 27},                        {"host:", "host", 0},   {"host: 12x", "host", 12},
      {"host:70000", "host", 4464},           {"host:-1", "host", 65535},
      {"host:99999999999999", "host", 65535},
  };
  for (const Row& row : rows) {
    std::string host = "old";
    uint16_t port = 1;
    EXPECT_TRUE(socket.splitHostPort(row.text, host, port));
    EXPECT_EQ(host, row.host) << row.text;
    EXPECT_EQ(port, row.port) << row.text;
  }
}

TEST_F(AddressTest, ResolveDottedNamedAndUnknownHosts) {
  struct Row {
    const char* text;
    int result;
    const char* address;  // the output's text; "untouched" when it must not change
  } rows[] = {
      {"10.0.0.1:14567", net::ResolveOk, "10.0.0.1:14567"},
      {"0x7f.1:9", net::ResolveOk, "127.0.0.1:9"},  // the dotted rules' short forms
      {"gamehost:5", net::ResolveOk, "10.1.1.1:5"},
      {":6", net::ResolveOk, "127.0.0.1:6"},  // the empty host is looked up too
      {"192.168.100.1   :80", net::ResolveBadAddress, "untouched"},
      {"10.0.0.1        ", net::ResolveBadAddress, "untouched"},
      {"nowhere:5", net::ResolveHostNotFound, "0.0.0.0:0"},
      {"256.1.1.1:5", net::ResolveHostNotFound, "0.0.0.0:0"},
  };
  const net::SocketAddress sentinel = net::makeSocketAddress(dotted("9.9.9.9"), 99);
  for (const Row& row : rows) {
    net::SocketAddress out = sentinel;
    std::vector<net::AddressRecord> more;
    EXPECT_EQ(socket.resolve(row.text, out, &more), row.result) << row.text;
    if (std::string(row.address) == "untouched") {
      EXPECT_EQ(std::memcmp(&out, &sentinel, sizeof out), 0) << row.text;
    } else {
      EXPECT_EQ(text(out), row.address) << row.text;
    }
    if (row.result == net::ResolveHostNotFound) {
      const net::SocketAddress zero{};
      EXPECT_EQ(std::memcmp(&out, &zero, sizeof out), 0) << row.text;
    }
    if (std::string(row.text) == "gamehost:5") {
      ASSERT_EQ(more.size(), 1u);
      EXPECT_EQ(text(more[0].address), "10.1.1.2:5");
    } else {
      EXPECT_TRUE(more.empty()) << row.text;
    }
  }
  net::SocketAddress out;
  EXPECT_EQ(socket.resolve("gamehost:5", out, nullptr), net::ResolveOk);  // no list wanted
}

TEST_F(AddressTest, TextAndComparisons) {
  const net::SocketAddress a = net::makeSocketAddress(dotted("192.168.0.2"), 14567);
  const net::SocketAddress samePortElsewhere = net::makeSocketAddress(dotted("192.168.0.3"), 14567);
  const net::SocketAddress otherPort = net::makeSocketAddress(dotted("192.168.0.2"), 14568);
  std::string out;
  socket.addressToText(a, out);
  EXPECT_EQ(out, "192.168.0.2:14567");
  EXPECT_EQ(text(net::makeSocketAddress(0xffffffffu, 65535)), "255.255.255.255:65535");

  EXPECT_TRUE(socket.sameHost(a, otherPort));
  EXPECT_FALSE(socket.sameHostAndPort(a, otherPort));
  EXPECT_FALSE(socket.sameHost(a, samePortElsewhere));
  EXPECT_FALSE(socket.sameHostAndPort(a, samePortElsewhere));
  EXPECT_TRUE(socket.sameHostAndPort(a, a));

  net::SocketInfo info;
  EXPECT_TRUE(socket.getInfo(info));
  EXPECT_EQ(std::vector<int32_t>(info.values, info.values + 5), (std::vector<int32_t>{1, 1448, 1064, 28, 1}));
}

TEST_F(AddressTest, CreateConnectedNeedsAResolvedAddress) {
  EXPECT_FALSE(system.createConnected("", false));
  EXPECT_FALSE(system.createConnected("nowhere:5", false));
  EXPECT_FALSE(system.createConnected("192.168.100.100 :5", false));
  auto socket = system.createConnected("gamehost:27901", false);
  ASSERT_TRUE(socket);
  EXPECT_EQ(text(socket->getPeerAddress().address), "10.1.1.1:27901");
  EXPECT_FALSE(socket->isBlocking());
}
