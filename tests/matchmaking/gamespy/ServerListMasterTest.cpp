// The master exchange of the server list: the reply parsed as it arrives (fed
// straight into the list, split at every point), and whole exchanges with a
// fake master and query servers on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "matchmaking/gamespy/QueryServer.h"
#include "matchmaking/gamespy/ServerList.h"
#include "platform/net/DebugOutput.h"
#include "tests/matchmaking/FakeMaster.h"
#include "tests/matchmaking/ListRecorder.h"
#include "tests/matchmaking/QueryServerHarness.h"

namespace orka::matchmaking::gamespy {
namespace {

using Clock = std::chrono::steady_clock;
using test::c_listKey;

const std::vector<uint8_t> c_headerKey = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe, 0x01, 0x23};

// A list in the listing state as the list request leaves it, fed by hand.
void startListing(ServerList* list, GQueryType kind) {
  list->listKind = kind;
  list->state = ListListing;
  list->cipher = ListCipher{};
  list->replyCount = 0;
  list->rowPhase = 0;
  list->abortFlag = 0;
  list->heldAtStart = ServerList::count(list);
}

void feed(ServerList* list, const std::vector<uint8_t>& wire, size_t from, size_t to) {
  if (to <= from || list->state != ListListing) return;
  std::memcpy(list->reply + list->replyCount, wire.data() + from, to - from);
  ServerList::acceptReply(list, to - from);
}

std::string summary(const ServerList* list, const std::vector<const char*>& keys) {
  std::string text;
  for (int i = 0; i < ServerList::count(list); ++i) {
    const ServerRecord* r = ServerList::serverAt(list, i);
    text += std::string(ServerRecord::addressString(r)) + ":" + std::to_string(r->queryPort);
    for (const char* key : keys) text += std::string(" ") + key + "=" + ServerRecord::stringValue(r, key, "-");
    text += ";";
  }
  return text;
}

TEST(ServerListReply, CmpReplySplitAnywhere) {
  const std::vector<std::pair<uint32_t, uint16_t>> entries = {
      {0x0a000001, 1000}, {0x0a000002, 2000}, {0x0a000002, 2000}, {0xc0a80001, 27015}};
  const std::vector<uint8_t> wire = test::encipherReply(c_listKey, c_headerKey, test::cmpBody(entries));
  for (size_t cut = 0; cut <= wire.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    test::ListRecorder recorder;
    std::unique_ptr<ServerList, void (*)(ServerList*)> list(test::makeList(recorder), ServerList::destroy);
    ServerList::addKnownServer(list.get(), "10.0.0.1", 1000, 30, "");
    startListing(list.get(), GQueryStatus);
    feed(list.get(), wire, 0, cut);
    feed(list.get(), wire, cut, wire.size());
    // The held server is not added again; equal entries of one reply are.
    EXPECT_EQ(summary(list.get(), {}), "10.0.0.1:1000;10.0.0.2:2000;10.0.0.2:2000;192.168.0.1:27015;");
    EXPECT_EQ(recorder.states(), std::vector<int>{ListQuerying});
    EXPECT_EQ(ServerList::serverAt(list.get(), 3)->queryKind, GQueryStatus);
  }
}

// A master that lists more servers than a list holds: the list stops at its cap.
TEST(ServerListReply, CmpEntriesPastTheCapAreIgnored) {
  std::vector<std::pair<uint32_t, uint16_t>> entries;
  for (uint32_t i = 0; i < 100000; ++i) entries.push_back({0x0a000000u + i, static_cast<uint16_t>(1000 + i % 50000)});
  const std::vector<uint8_t> wire = test::encipherReply(c_listKey, c_headerKey, test::cmpBody(entries));
  test::ListRecorder recorder;
  std::unique_ptr<ServerList, void (*)(ServerList*)> list(test::makeList(recorder), ServerList::destroy);
  startListing(list.get(), GQueryStatus);
  for (size_t at = 0; at < wire.size() && list->state == ListListing; at += 1000)
    feed(list.get(), wire, at, std::min(wire.size(), at + 1000));
  EXPECT_EQ(ServerList::count(list.get()), ServerList::MaxServers);
  EXPECT_EQ(recorder.states(), std::vector<int>{ListQuerying}) << "the reply is still read to its end";
}

TEST(ServerListReply, AFullPoolDropsNewTextsAndKeepsItsOwn) {
  StringPool pool;
  const char* first = pool.internValue("first");
  for (size_t i = 1; i < StringPool::MaxValues; ++i) ASSERT_NE(pool.internValue(std::to_string(i).c_str()), nullptr);
  EXPECT_EQ(pool.internValue("one too many"), nullptr);
  EXPECT_EQ(pool.internValue("first"), first) << "what is pooled is still found";
  EXPECT_EQ(pool.valueCount(), StringPool::MaxValues);
  // A record whose value finds no room keeps its other keys.
  ServerRecord* record = ServerRecord::create(0, 0, GQueryStatus, &pool);
  const char* reply = "\\hostname\\first\\mapname\\nowhere";
  ServerRecord::readKeys(record, reply, std::strlen(reply));
  EXPECT_EQ(std::string(ServerRecord::stringValue(record, "hostname", "-")), "first");
  EXPECT_EQ(std::string(ServerRecord::stringValue(record, "mapname", "-")), "-");
  ServerRecord::destroy(record);

  StringPool bytes;
  const std::string big(1 << 20, 'b');
  size_t pooled = 0;
  for (char c = 'a'; c <= 'z'; ++c) pooled += bytes.internValue((std::string(1, c) + big).c_str()) != nullptr;
  EXPECT_EQ(pooled, StringPool::MaxBytes / (big.size() + 2));
  EXPECT_LE(bytes.byteCount(), StringPool::MaxBytes);
}

std::string g_debugText;
void captureDebug(const char* text) { g_debugText += text; }
const std::string c_badRows = "ServerList: malformed rows in the master reply, listing ended\n";
const std::string c_badHeader = "ServerList: master reply key header length -56, listing ended\n";

TEST(ServerListReply, RowRepliesSplitAnywhere) {
  const std::string header = "\\groupwords\\4\\ip\\hostname\\other\\numplayers";
  const std::string row = "\\127.0.0.1:23456\\Alpha\\\x01" "a\x01" "1\x01" "b\x01" "2\\4";
  const std::vector<uint8_t> negativeHeader = {static_cast<uint8_t>(0xC8 ^ test::c_headerMask), 1, 2, 3, 4, 5, 6, 7};
  struct Case {
    const char* name;
    GQueryType kind;
    std::vector<uint8_t> wire;
    std::string expected;
    int endState;
    std::string message = "";
  };
  auto enciphered = [](const std::string& body) { return test::encipherReply(c_listKey, c_headerKey, test::textBytes(body)); };
  const std::vector<Case> cases = {
      {"groups row with 0x01 pairs", GQueryGroups, enciphered(header + row + "\\\\Beta\\\\0\\final\\"),
       "127.0.0.1:23456 hostname=Alpha a=1 b=2 numplayers=4 other=-;0.0.0.0:0 hostname=Beta a=- b=- numplayers=0 "
       "other=-;",
       ListIdle},
      {"info2 keeps other", GQueryInfo2, enciphered(header + "\\1.2.3.4:5\\Gamma\\x\\1\\final\\"),
       "1.2.3.4:5 hostname=Gamma a=- b=- numplayers=1 other=x;", ListIdle},
      {"a count of 21", GQueryGroups, enciphered("\\groupwords\\21\\ip\\final\\"), "", ListIdle, c_badRows},
      {"port above 65535 keeps the rows before", GQueryGroups,
       enciphered(header + row + "\\1.2.3.4:70000\\Delta\\\\1\\final\\"),
       "127.0.0.1:23456 hostname=Alpha a=1 b=2 numplayers=4 other=-;", ListIdle, c_badRows},
      {"field name over 63", GQueryGroups,
       enciphered("\\groupwords\\1\\" + std::string(64, 'n') + "\\v\\final\\"), "", ListIdle, c_badRows},
      {"third backslash too early", GQueryGroups, enciphered("\\short\\1\\ip\\final\\"), "", ListIdle, c_badRows},
      {"header length -56 (groups)", GQueryGroups, negativeHeader, "", ListIdle, c_badHeader},
      {"header length -56 (cmp)", GQueryStatus, negativeHeader, "", ListQuerying, c_badHeader},
  };
  for (const Case& c : cases) {
    for (size_t cut = 0; cut <= c.wire.size(); ++cut) {
      SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
      test::ListRecorder recorder;
      std::unique_ptr<ServerList, void (*)(ServerList*)> list(test::makeList(recorder), ServerList::destroy);
      startListing(list.get(), c.kind);
      g_debugText.clear();
      const auto previous = platform::setDebugOutputSink(&captureDebug);
      feed(list.get(), c.wire, 0, cut);
      feed(list.get(), c.wire, cut, c.wire.size());
      platform::setDebugOutputSink(previous);
      EXPECT_EQ(g_debugText, c.message);
      EXPECT_EQ(summary(list.get(), {"hostname", "a", "b", "numplayers", "other"}), c.expected);
      EXPECT_EQ(recorder.states(), std::vector<int>{c.endState});
      const auto reports = recorder.reports();
      EXPECT_EQ(static_cast<int>(reports.size()), ServerList::count(list.get()));
      for (const test::ListEvent* e : reports) EXPECT_EQ(e->progress, 0);
    }
  }
}

// Whole exchanges over 127.0.0.1.
class ServerListMaster : public ::testing::Test {
 protected:
  void TearDown() override {
    if (list) ServerList::destroy(list);
    for (QueryServer* r : responders) QueryServer::shutdown(r);
  }

  void open(uint16_t port, int concurrency = 5) {
    list = test::makeList(recorder, concurrency, {"127.0.0.1", port});
  }
  // Steps the list and the responders until the list is idle (time limit).
  Clock::duration runToIdle(int limitMs = 10000) {
    const auto start = Clock::now();
    while (list->state != ListIdle && Clock::now() - start < std::chrono::milliseconds(limitMs)) {
      for (QueryServer* r : responders)
        if (r) QueryServer::processQueries(r);
      ServerList::process(list);
      maxBusy = std::max(maxBusy, test::busySlots(list));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Clock::now() - start;
  }
  static bool waitFor(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  }
  // Steps the list through its handshake until the master has the request.
  bool untilRequested(test::FakeMaster& master) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!master.requestSeen() && Clock::now() < deadline) {
      ServerList::process(list);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return master.requestSeen();
  }
  // The end of an update against the master: its first result, or the one
  // its steps gave when the list went idle; the longest call it took.
  int finalResult(int& result, Clock::duration& longest) {
    longest = {};
    auto start = Clock::now();
    result = ServerList::updateList(list, 1, nullptr, GQueryStatus);
    longest = Clock::now() - start;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (result == ListOk && list->state != ListIdle && Clock::now() < deadline) {
      start = Clock::now();
      const int step = ServerList::process(list);
      longest = std::max(longest, Clock::now() - start);
      if (step != 0) result = step;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
  }
  static std::vector<uint8_t> emptyReply() {
    return test::encipherReply(c_listKey, c_headerKey, test::textBytes("\\final\\"));
  }

  test::ListRecorder recorder;
  ServerList* list = nullptr;
  std::vector<QueryServer*> responders;
  int maxBusy = 0;
};

TEST_F(ServerListMaster, TwelveServersListedAndQueried) {
  std::vector<std::unique_ptr<test::ScriptedHost>> hosts;
  std::vector<std::pair<uint32_t, uint16_t>> entries;
  for (int i = 0; i < 12; ++i) {
    hosts.push_back(std::make_unique<test::ScriptedHost>());
    hosts.back()->info.pieces = {"\\hostname\\Server " + std::to_string(i)};
    QueryServer* r = nullptr;
    ASSERT_EQ(qr_init(&r, "127.0.0.1", 0, "kestalgame2", "k3Stal", &test::ScriptedHost::onBasic,
                      &test::ScriptedHost::onInfo, &test::ScriptedHost::onRules, &test::ScriptedHost::onPlayers,
                      hosts.back().get()),
              QrOk);
    responders.push_back(r);
    entries.push_back({0x7f000001, static_cast<uint16_t>(r->queryPort)});
  }
  test::FakeMaster::Script script;
  script.reply = test::encipherReply(c_listKey, c_headerKey, test::cmpBody(entries));
  // Cuts inside the header, inside entries, and before the end marker's last byte.
  std::mt19937 random(104);
  script.cuts = {1, 4, c_headerKey.size() + 1, c_headerKey.size() + 4, script.reply.size() - 1};
  for (int i = 0; i < 8; ++i) script.cuts.push_back(1 + random() % (script.reply.size() - 1));
  std::sort(script.cuts.begin(), script.cuts.end());
  test::FakeMaster master(script);
  open(master.port);

  ASSERT_EQ(ServerList::updateList(list, 1, nullptr, GQueryStatus), ListOk);
  ASSERT_TRUE(untilRequested(master));
  EXPECT_EQ(master.hello(), "\\gamename\\kestalgame2\\gamever\\2\\location\\0\\validate\\" +
                                test::expectedValidation("ABCDEF", c_listKey) +
                                "\\enctype\\2\\final\\\\queryid\\1.1\\");
  EXPECT_EQ(master.request(), "\\list\\cmp\\gamename\\kestalgame2\\final\\");
  runToIdle();
  master.finish();

  ASSERT_EQ(ServerList::count(list), 12);
  EXPECT_EQ(maxBusy, 5);
  EXPECT_EQ(recorder.states(), (std::vector<int>{ListListing, ListQuerying, ListIdle}));
  const auto reports = recorder.reports();
  ASSERT_EQ(reports.size(), 12u);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end(),
                             [](const test::ListEvent* a, const test::ListEvent* b) { return a->progress < b->progress; }));
  EXPECT_EQ(reports.back()->progress, 100);
  for (int i = 0; i < 12; ++i) {
    const ServerRecord* r = ServerList::serverAt(list, i);
    EXPECT_STREQ(ServerRecord::addressString(r), "127.0.0.1");
    EXPECT_EQ(r->queryPort, entries[static_cast<size_t>(i)].second);
    EXPECT_NE(r->ping, PingNotMeasured);
    EXPECT_EQ(ServerRecord::stringValue(r, "hostname", ""), "Server " + std::to_string(i));
  }
  for (QuerySlot& slot : list->slots) EXPECT_EQ(slot.socket, wsa::InvalidSocket);
  EXPECT_FALSE(list->masterConnection.isValid());

  // One server stops; asking every server again leaves its ping unmeasured.
  const uint16_t stoppedPort = static_cast<uint16_t>(responders[4]->queryPort);
  QueryServer::shutdown(responders[4]);
  responders[4] = nullptr;
  recorder.events.clear();
  for (int i = 0; i < ServerList::count(list); ++i) {
    const ServerRecord* r = ServerList::serverAt(list, i);
    ASSERT_EQ(ServerList::queryServer(list, ServerRecord::addressString(r), r->queryPort, 1, GQueryStatus), ListOk);
  }
  runToIdle();
  EXPECT_EQ(recorder.reports().size(), 11u);
  for (int i = 0; i < ServerList::count(list); ++i) {
    const ServerRecord* r = ServerList::serverAt(list, i);
    if (r->queryPort == stoppedPort) EXPECT_EQ(ServerRecord::intValue(r, "ping", 0), 9999);
    else EXPECT_NE(r->ping, PingNotMeasured) << r->queryPort;
  }
}

TEST_F(ServerListMaster, RequestForms) {
  struct Case {
    const char* filter;
    GQueryType kind;
    std::string request;
    int noWait = 1;
  };
  const Case cases[] = {
      {"numplayers>0", GQueryStatus, "\\list\\cmp\\gamename\\kestalgame2\\where\\numplayers>0\\final\\"},
      {"", GQueryInfo, "\\list\\cmp\\gamename\\kestalgame2\\where\\\\final\\"},
      {nullptr, GQueryGroups, "\\list\\groups\\gamename\\kestalgame2\\final\\"},
      {nullptr, GQueryInfo2, "\\list\\info2\\gamename\\kestalgame2\\final\\"},
      {nullptr, GQueryStatus, "\\list\\cmp\\gamename\\kestalgame2\\final\\", 0},  // waits until idle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    test::FakeMaster::Script script;
    script.reply = emptyReply();
    test::FakeMaster master(script);
    open(master.port);
    ASSERT_EQ(ServerList::updateList(list, c.noWait, c.filter, c.kind), ListOk);
    if (c.noWait) EXPECT_EQ(ServerList::updateList(list, 1, c.filter, c.kind), ListBusy);
    else EXPECT_EQ(list->state, ListIdle);
    ASSERT_TRUE(untilRequested(master));
    EXPECT_EQ(master.request(), c.request);
    runToIdle(3000);
    EXPECT_EQ(list->state, ListIdle);
    ServerList::destroy(list);
    list = nullptr;
  }
}

TEST_F(ServerListMaster, HaltAgainstASilentMaster) {
  test::FakeMaster::Script script;
  script.closeAfterReply = false;
  test::FakeMaster master(script);
  open(master.port);
  ASSERT_EQ(ServerList::updateList(list, 1, nullptr, GQueryStatus), ListOk);
  ASSERT_TRUE(untilRequested(master));
  ServerList::process(list);
  const auto start = Clock::now();
  ServerList::halt(list);
  while (list->state != ListIdle && Clock::now() - start < std::chrono::seconds(3)) ServerList::process(list);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(list->state, ListIdle);
  EXPECT_EQ(recorder.states(), (std::vector<int>{ListListing, ListQuerying, ListIdle}));
  EXPECT_FALSE(list->masterConnection.isValid());
}

TEST_F(ServerListMaster, ConnectionLostWhileListing) {
  test::FakeMaster::Script script;
  // The key header and half an entry, then the master goes away.
  script.reply = test::encipherReply(c_listKey, c_headerKey, {127, 0, 0});
  test::FakeMaster master(script);
  open(master.port);
  ASSERT_EQ(ServerList::updateList(list, 1, nullptr, GQueryStatus), ListOk);
  int result = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (list->state == ListListing && Clock::now() < deadline) result = ServerList::process(list);
  EXPECT_EQ(result, ListConnectionFailed);
  runToIdle(3000);
  EXPECT_EQ(recorder.states(), (std::vector<int>{ListListing, ListQuerying, ListIdle}));
  EXPECT_EQ(ServerList::count(list), 0);
}

size_t openDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

TEST_F(ServerListMaster, DestroyClosesTheSocketsOfARunningUpdate) {
  test::FakeMaster::Script script;
  script.closeAfterReply = false;
  test::FakeMaster master(script);
  const size_t before = openDescriptors();
  open(master.port);
  ASSERT_EQ(ServerList::updateList(list, 1, nullptr, GQueryStatus), ListOk);
  ASSERT_TRUE(untilRequested(master));
  // The master's end of the connection is in this process too.
  EXPECT_EQ(openDescriptors(), before + 1 + 6) << "the master connection and five query sockets";
  ServerList::destroy(list);
  list = nullptr;
  master.finish();
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(ServerListMaster, NoQuerySocketLeavesTheListIdle) {
  test::FakeMaster::Script script;
  script.closeAfterReply = false;
  test::FakeMaster master(script);
  open(master.port, 0);
  EXPECT_EQ(ServerList::updateList(list, 1, nullptr, GQueryStatus), ListNoSocket);
  EXPECT_EQ(list->state, ListIdle);
  EXPECT_TRUE(recorder.states().empty());
  EXPECT_FALSE(list->masterConnection.isValid());
  // A groups listing needs no query socket.
  master.finish();
  test::FakeMaster::Script groups;
  groups.reply = emptyReply();
  test::FakeMaster second(groups);
  ServerList::destroy(list);
  open(second.port, 0);
  EXPECT_EQ(ServerList::updateList(list, 1, nullptr, GQueryGroups), ListOk);
  runToIdle(3000);
  EXPECT_EQ(recorder.states(), (std::vector<int>{ListListing, ListIdle}));
}

// A master double that lists 100,000 servers: the list stops at its cap and
// its texts stay within the pool's bounds.
TEST_F(ServerListMaster, AHundredThousandRowsLeaveTheListAtItsCap) {
  std::string body = "\\groupwords\\2\\ip\\hostname";
  for (int i = 0; i < 100000; ++i)
    body += "\\127.0.0.1:" + std::to_string(1 + i % 65535) + "\\Server " + std::to_string(i);
  body += "\\final\\";
  test::FakeMaster::Script script;
  script.reply = test::encipherReply(c_listKey, c_headerKey, test::textBytes(body));
  test::FakeMaster master(script);
  open(master.port);
  ASSERT_EQ(ServerList::updateList(list, 1, nullptr, GQueryGroups), ListOk);
  runToIdle(30000);
  EXPECT_EQ(list->state, ListIdle);
  ASSERT_EQ(ServerList::count(list), ServerList::MaxServers);
  EXPECT_EQ(std::string(ServerRecord::stringValue(ServerList::serverAt(list, 9999), "hostname", "")), "Server 9999");
  EXPECT_LE(list->pool->valueCount(), StringPool::MaxValues);
  EXPECT_LE(list->pool->byteCount(), StringPool::MaxBytes);
}

bool failLookup(const std::string&, std::vector<uint32_t>&) { return false; }

// The handshake runs in the list's steps: none of them waits for the master,
// whose silence ends the listing after the handshake's time limit.
TEST_F(ServerListMaster, HandshakeFailuresNeverHoldAFrame) {
  struct Case {
    const char* name;
    std::string challenge;  // "none": never sent
    int result;
  };
  const Case cases[] = {
      {"no secure marker", "\\basic\\\\other\\ABCDEF", ListNoChallenge},
      {"five bytes behind the marker", "\\basic\\\\secure\\ABCDE", ListNoChallenge},
      {"no challenge at all", "none", ListConnectionFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeMaster::Script script;
    script.challenge = c.challenge;
    script.sendChallenge = c.challenge != "none";
    test::FakeMaster master(script);
    recorder.events.clear();
    open(master.port);
    const auto start = Clock::now();
    int result = 0;
    Clock::duration longest{};
    EXPECT_EQ(finalResult(result, longest), c.result);
    // Generous beside the 10 ms a frame may give it, under the sanitizers on a busy machine.
    EXPECT_LT(longest, std::chrono::milliseconds(100)) << "no call waits for the master";
    if (c.challenge == "none") {
      EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(4900));
      EXPECT_LT(Clock::now() - start, std::chrono::seconds(8));
    }
    EXPECT_EQ(list->state, ListIdle);
    EXPECT_EQ(recorder.states(), (std::vector<int>{ListListing, ListIdle}));
    EXPECT_FALSE(list->masterConnection.isValid());
    for (QuerySlot& slot : list->slots) EXPECT_EQ(slot.socket, wsa::InvalidSocket);
    ServerList::destroy(list);
    list = nullptr;
  }

  // A refused connection, and a host name that does not resolve.
  uint16_t closedPort = 0;
  {
    platform::Socket probe;
    probe.create(platform::Socket::Kind::Tcp);
    probe.bind(platform::NetAddress::loopback(0));
    platform::NetAddress bound;
    probe.localAddress(bound);
    closedPort = bound.port;
  }
  open(closedPort);
  int result = 0;
  Clock::duration longest{};
  EXPECT_EQ(finalResult(result, longest), ListConnectionFailed);
  EXPECT_EQ(list->state, ListIdle);
  ServerList::destroy(list);
  list = test::makeList(recorder, 5, {"master.invalid", 28900});
  const auto previous = wsa::setHostLookup(&failLookup);
  EXPECT_EQ(ServerList::updateList(list, 1, nullptr, GQueryStatus), ListHostUnresolved);
  wsa::setHostLookup(previous);
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
