#include "matchmaking/gamespy/QueryServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/matchmaking/QueryServerHarness.h"

namespace orka::matchmaking::gamespy {
namespace {

using test::QueryServerHarness;

const std::string c_basic = R"(\gamename\kestalgame2\gamever\1.0)";
const std::string c_info = R"(\hostname\Kestal Test\mapname\North Ridge)";
const std::string c_rules = R"(\timelimit\20)";
const std::string c_players = R"(\player_0\Ann\player_1\Bo)";
const std::string c_final = R"(\final\\queryid\2.1)";

struct Exchange {
  const char* name;
  std::string query;
  std::string reply;
  bool viaNetcat;
};

class QueryServerReplies : public QueryServerHarness {};

TEST_F(QueryServerReplies, DatagramTable) {
  const std::string fifty(50, 'e');
  const Exchange table[] = {
      {"info then rules in one datagram", R"(\info\\rules\)", c_info + c_rules + c_final, true},
      {"basic before players", R"(\players\\basic\)", c_basic + c_players + c_final, true},
      {"first answer is 2.1", R"(\basic\)", c_basic + c_final, false},
      {"echo of 50 characters", R"(\echo\)" + fifty, R"(\echoresponse\)" + fifty + c_final, true},
      {"echo of 51 characters", R"(\echo\)" + fifty + "e", c_final, false},
      {"secure challenge", R"(\basic\\secure\abc)", c_basic + R"(\validate\NtXk\weight\10)" + c_final, true},
      {"empty secure value", R"(\basic\\secure\)", c_basic + c_final, false},
      {"status takes every part and no secure", R"(\status\\secure\x)", c_basic + c_info + c_rules + c_players + c_final,
       false},
      {"four keywords at most", R"(\players\\rules\\info\\basic\\echo\hi)",
       R"(\echoresponse\hi)" + c_basic + c_info + c_rules + c_final, false},
      {"no keyword", "hello", c_final, true},
      {"255 bytes are a query", R"(\basic\)" + std::string(248, 'x'), c_basic + c_final, false},
  };
  for (const Exchange& row : table) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(start(), QrOk);
    if (row.viaNetcat) {
      std::string output;
      if (!askNetcat(row.query, output)) GTEST_SKIP() << "nc is not installed";
      EXPECT_EQ(output, row.reply);
    } else {
      EXPECT_EQ(ask(row.query), std::vector<std::string>{row.reply});
    }
  }
}

// A silent query is followed by "\basic\", whose query id shows whether the
// silent one was counted.
TEST_F(QueryServerReplies, SilentQueries) {
  const struct {
    const char* name;
    std::string query;
    const char* nextId;
  } table[] = {
      {"secure value of 129 characters", R"(\basic\\secure\)" + std::string(129, 's'), "3.1"},
      {"query id in the query", R"(\queryid\1.1)", "3.1"},
      {"query id beside a keyword", R"(\basic\\queryid\1.1)", "3.1"},
      {"256 bytes are dropped uncounted", R"(\basic\)" + std::string(249, 'x'), "2.1"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(start(), QrOk);
    send(row.query);
    EXPECT_EQ(ask(R"(\basic\)"), std::vector<std::string>{c_basic + R"(\final\\queryid\)" + row.nextId});
  }
}

TEST_F(QueryServerReplies, SecureValueOf128CharactersIsAnswered) {
  ASSERT_EQ(start(), QrOk);
  const auto replies = ask(R"(\secure\)" + std::string(128, 's'));
  ASSERT_EQ(replies.size(), 1u);
  // 128 bytes encode to 172 characters.
  const std::string& reply = replies[0];
  ASSERT_EQ(reply.rfind(R"(\validate\)", 0), 0u);
  EXPECT_EQ(reply.find('\\', 10), 10u + 172u);
  EXPECT_NE(reply.find(R"(\weight\10\final\)"), std::string::npos);
}

// Text of a reply's datagrams without "\final\" and the query ids, and the
// checks each datagram must pass.
std::string joinDatagrams(const std::vector<std::string>& datagrams, int queryCount) {
  std::string pairs;
  for (size_t i = 0; i < datagrams.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string id = "\\queryid\\" + std::to_string(queryCount) + "." + std::to_string(i + 1);
    const std::string& d = datagrams[i];
    EXPECT_EQ(d.substr(d.size() - std::min(d.size(), id.size())), id);
    std::string text = d.substr(0, d.size() - std::min(d.size(), id.size()));
    EXPECT_LT(text.size(), static_cast<size_t>(QrDatagramText));
    EXPECT_EQ(text.rfind('\\', 0), 0u) << "a datagram starts with a key";
    const bool last = i + 1 == datagrams.size();
    EXPECT_EQ(text.find("\\final\\") != std::string::npos, last);
    if (last && text.size() >= 7) text.resize(text.size() - 7);
    pairs += text;
  }
  return pairs;
}

TEST_F(QueryServerReplies, LongAnswerSplitsBeforeKeysUnderOneQueryCount) {
  std::string all;
  std::vector<std::string> pieces;
  std::string piece;
  for (int i = 0; i < 80; ++i) {
    char pair[96];
    std::snprintf(pair, sizeof pair, "\\player_%d\\Player Number %02d\\score_%d\\%d\\ping_%d\\%d", i, i, i, i * 7, i,
                  40 + i);
    if (piece.size() + std::strlen(pair) >= QrCallbackBuffer) {
      pieces.push_back(piece);
      piece.clear();
    }
    piece += pair;
    all += pair;
  }
  pieces.push_back(piece);
  ASSERT_GT(pieces[0].size(), static_cast<size_t>(QrDatagramText)) << "the first piece must need a cut";
  host.players.pieces = pieces;
  ASSERT_EQ(start(), QrOk);
  const auto datagrams = ask(R"(\players\)");
  ASSERT_GE(datagrams.size(), 3u);
  EXPECT_EQ(joinDatagrams(datagrams, 2), all);
}

TEST_F(QueryServerReplies, PairLongerThanADatagramIsDroppedAlone) {
  host.players.pieces = {R"(\a\1)", R"(\big\)" + std::string(1394, 'v'), R"(\b\2)"};
  ASSERT_EQ(start(), QrOk);
  EXPECT_EQ(ask(R"(\players\)"), std::vector<std::string>{R"(\a\1\b\2)" + c_final});
}

void fillEveryByte(char* buffer, int size, void*) { std::memset(buffer, 'z', static_cast<size_t>(size)); }
void neverEnds(char* buffer, int size, void*) { std::snprintf(buffer, static_cast<size_t>(size), "\\k\\v"); }

TEST_F(QueryServerReplies, MisbehavingCallbacksCannotOverrunOrHang) {
  QueryServer* record = nullptr;
  ASSERT_EQ(qr_init(&record, "127.0.0.1", 0, "kestalgame2", "k3Stal", &fillEveryByte, nullptr, &neverEnds, nullptr,
                    nullptr),
            QrOk);
  server = record;
  port = record->queryPort;
  // An unterminated buffer reads as 1399 bytes without a key: dropped.
  send(R"(\basic\)");
  send(R"(\rules\)");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::vector<std::string> replies;
  while (std::chrono::steady_clock::now() < deadline &&
         (replies.empty() || replies.back().find("\\queryid\\3.") == std::string::npos ||
          replies.back().find("\\final\\") == std::string::npos)) {
    QueryServer::processQueries(server);
    for (auto& d : drain(5)) replies.push_back(d);
  }
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(replies.front(), c_final);
  EXPECT_GT(replies.size(), 2u);
  EXPECT_NE(replies.back().find("\\final\\"), std::string::npos);
}

// The clock moves 2 ms a query: too little for the weight to fall, enough
// for the whole output's budget to keep up with one sender.
TEST_F(QueryServerReplies, RateLimitOnAFrozenClock) {
  ASSERT_EQ(start(), QrOk);
  for (int i = 0; i < 251; ++i) {
    test::g_testNow += 2;
    const auto replies = ask(R"(\basic\)");
    ASSERT_EQ(replies.size(), 1u) << "query " << i + 1;
    ASSERT_EQ(replies[0].rfind(c_basic, 0), 0u) << "query " << i + 1;
  }
  std::string refusal;
  if (askNetcat(R"(\basic\)", refusal, true)) {
    EXPECT_EQ(refusal, "5c665c");
  } else {
    EXPECT_EQ(ask(R"(\basic\)"), std::vector<std::string>{R"(\f\)"});
  }
  test::g_testNow += 1000;
  EXPECT_EQ(ask(R"(\basic\)"), std::vector<std::string>{c_basic + R"(\final\\queryid\254.1)"});
}

// Each sender has its weight: one that asked too often waits, another is
// answered as if nobody had asked before.
TEST_F(QueryServerReplies, ASendersWeightIsItsOwn) {
  ASSERT_EQ(start(), QrOk);
  for (int i = 0; i < 251; ++i) {
    test::g_testNow += 2;
    ASSERT_EQ(ask(R"(\basic\)").size(), 1u) << "query " << i + 1;
  }
  EXPECT_EQ(ask(R"(\basic\)"), std::vector<std::string>{R"(\f\)"});
  // Another loopback address, the same frozen clock.
  wsa::SockAddrIn other{};
  other.family = wsa::AfInet;
  other.port = wsa::hostToNet16(9);  // discard: the reply goes nowhere
  other.address[0] = 127;
  other.address[3] = 2;
  QueryServer::parseQuery(server, R"(\basic\)", 7, other);
  EXPECT_EQ(server->weight, QrWeightPerQuery);
  EXPECT_EQ(ask(R"(\basic\)"), std::vector<std::string>{R"(\f\)"}) << "the first sender still waits";
}

// Forty senders at thirty queries a second each draw no more than the whole
// output's budget in all, and a sender that has not asked before is answered.
TEST_F(QueryServerReplies, TheWholeOutputHasABudgetAndANewSenderIsAnswered) {
  ASSERT_EQ(start(), QrOk);
  const uint32_t begin = test::g_testNow;
  for (int round = 0; round < 150; ++round) {  // five seconds
    test::g_testNow += 33;
    for (uint8_t n = 1; n <= 40; ++n) {
      wsa::SockAddrIn flooder{};
      flooder.family = wsa::AfInet;
      flooder.port = wsa::hostToNet16(9);  // discard: the replies go nowhere
      flooder.address[0] = 127;
      flooder.address[2] = 1;
      flooder.address[3] = n;
      QueryServer::parseQuery(server, R"(\status\)", 8, flooder);
    }
  }
  const double seconds = (test::g_testNow - begin) / 1000.0;
  EXPECT_LE(double(server->outputBytes), QrOutputBytesPerSecond * seconds + QrOutputBurst) << server->outputBytes;
  EXPECT_GT(server->overBudget, 0u) << server->outputBudget;
  const auto replies = ask(R"(\basic\)");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].rfind(c_basic, 0), 0u) << replies[0];
}

TEST_F(QueryServerReplies, LongQuietSpellClearsTheWeight) {
  ASSERT_EQ(start(), QrOk);
  server->weight = QrWeightLimit + QrWeightPerQuery;
  server->lastQueryTime = test::g_testNow;
  // 32-bit arithmetic would wrap this spell's decay to nothing.
  test::g_testNow += 28633116;
  const auto replies = ask(R"(\basic\)");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], c_basic + c_final);
  EXPECT_EQ(server->weight, QrWeightPerQuery);
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
