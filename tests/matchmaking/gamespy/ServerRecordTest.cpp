// The list's string pool, the records' key/value reading and accessors, and
// sorting, without any network.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "matchmaking/gamespy/ServerList.h"
#include "tests/matchmaking/ListRecorder.h"

namespace orka::matchmaking::gamespy {
namespace {

TEST(StringPool, KeysIgnoreCaseValuesKeepTheirText) {
  StringPool pool;
  const char* key = pool.internKey("HostName");
  EXPECT_EQ(pool.internKey("HOSTNAME"), key);
  EXPECT_EQ(pool.internKey("hostnameXYZ", 8), key);
  EXPECT_STREQ(key, "HostName") << "the first spelling stays";
  EXPECT_EQ(pool.findKey("hostname"), key);
  EXPECT_EQ(pool.findKey("mapname"), nullptr);
  EXPECT_EQ(stringHash("HostName"), stringHash("hostname"));

  const char* value = pool.internValue("alpha");
  EXPECT_EQ(pool.internValue("alpha"), value);
  EXPECT_STREQ(pool.internValue("ALPHA"), "ALPHA");
  EXPECT_EQ(pool.keyCount(), 1u);
  EXPECT_EQ(pool.valueCount(), 2u);
}

TEST(ServerRecord, ReadsReplyText) {
  struct Case {
    std::string text;
    std::vector<std::pair<const char*, const char*>> expected;  // "-" for absent
  };
  const Case cases[] = {
      {R"(\hostname\Kestal\numplayers\3\queryid\1.1\final\)",
       {{"hostname", "Kestal"}, {"numplayers", "3"}, {"queryid", "-"}, {"final", "-"}}},
      {R"(\a\1\\b\2)", {{"a", "1"}, {"b", "-"}}},  // an empty key stops
      {R"(\a\1\b)", {{"a", "1"}, {"b", ""}}},      // a missing value is empty
      {R"(\a\1\A\2)", {{"a", "2"}}},               // a repeated key (any case) replaces
      {R"(\a\\b\2)", {{"a", ""}, {"b", "2"}}},
      {"\\", {{"a", "-"}}},
      {"", {{"a", "-"}}},
  };
  StringPool pool;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ServerRecord record(0, 0, GQueryStatus, &pool);
    ServerRecord::readKeys(&record, c.text.data(), c.text.size());
    for (const auto& [key, value] : c.expected) EXPECT_STREQ(ServerRecord::stringValue(&record, key, "-"), value);
  }
}

TEST(ServerRecord, Accessors) {
  StringPool pool;
  const uint32_t address = 0x0201000a;  // 10.0.1.2 in network order
  ServerRecord record(address, 23000, GQueryInfo, &pool);
  const std::string reply = R"(\HostName\Ridge\name_3\Ann\big\99999999999\small\-99999999999\lead\ -12abc\rate\2.5)";
  ServerRecord::readKeys(&record, reply.data(), reply.size());
  record.ping = 42;

  EXPECT_STREQ(ServerRecord::stringValue(&record, "hostaddr", ""), "10.0.1.2");
  EXPECT_STREQ(ServerRecord::stringValue(&record, "HOSTNAME", ""), "Ridge");
  EXPECT_EQ(ServerRecord::intValue(&record, "ping", 0), 42);
  EXPECT_STREQ(ServerRecord::playerValue(&record, 3, "name", "(NONE)"), "Ann");
  EXPECT_STREQ(ServerRecord::playerValue(&record, 4, "name", "(NONE)"), "(NONE)");
  EXPECT_EQ(ServerRecord::intValue(&record, "big", 0), INT_MAX);
  EXPECT_EQ(ServerRecord::intValue(&record, "small", 0), INT_MIN);
  EXPECT_EQ(ServerRecord::intValue(&record, "lead", 0), -12);
  EXPECT_EQ(ServerRecord::intValue(&record, "HostName", 7), 0) << "text reads as 0, not the default";
  EXPECT_EQ(ServerRecord::intValue(&record, "missing", 7), 7);
  EXPECT_DOUBLE_EQ(ServerRecord::floatValue(&record, "rate", 0.0), 2.5);
  EXPECT_STREQ(ServerRecord::stringValue(nullptr, "hostaddr", "d"), "d");
  EXPECT_EQ(ServerRecord::intValue(nullptr, "ping", 5), 5);
}

class ServerListSort : public ::testing::Test {
 protected:
  void SetUp() override { list = test::makeList(recorder); }
  void TearDown() override { ServerList::destroy(list); }

  void add(const std::string& reply) {
    const std::string address = "10.0.0." + std::to_string(ServerList::count(list) + 1);
    ASSERT_NE(ServerList::addKnownServer(list, address.c_str(), 23000, 50, reply.c_str()), nullptr);
  }
  std::vector<std::string> order(const char* key) {
    std::vector<std::string> values;
    for (int i = 0; i < ServerList::count(list); ++i)
      values.push_back(ServerRecord::stringValue(ServerList::serverAt(list, i), key, "(absent)"));
    return values;
  }

  test::ListRecorder recorder;
  ServerList* list = nullptr;
};

TEST_F(ServerListSort, ByMode) {
  struct Case {
    std::vector<std::string> values;  // "" for no key
    int ascending;
    GCompareMode mode;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"3", "", "10"}, 1, GCompareInteger, {"(absent)", "3", "10"}},
      {{"2147483647", "-2147483648", "0"}, 1, GCompareInteger, {"-2147483648", "0", "2147483647"}},
      {{"-2147483648", "2147483647", "0"}, 0, GCompareInteger, {"2147483647", "0", "-2147483648"}},
      {{"10.5", "9.75", "-1"}, 1, GCompareFloat, {"-1", "9.75", "10.5"}},
      {{"b", "B", "a"}, 1, GCompareText, {"B", "a", "b"}},
      {{"b", "C", "a"}, 0, GCompareTextNoCase, {"C", "b", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.front());
    ASSERT_EQ(ServerList::clear(list), ListOk);
    for (const std::string& v : c.values) add(v.empty() ? R"(\other\1)" : "\\numplayers\\" + v);
    ServerList::sort(list, c.ascending, "numplayers", c.mode);
    EXPECT_EQ(order("numplayers"), c.expected);
  }
}

TEST_F(ServerListSort, ValuesKeepTheirOwnCase) {
  add(R"(\hostname\alpha)");
  add(R"(\hostname\ALPHA)");
  EXPECT_EQ(order("hostname"), (std::vector<std::string>{"alpha", "ALPHA"}));
  ServerList::sort(list, 1, "hostname", GCompareText);
  EXPECT_EQ(order("hostname"), (std::vector<std::string>{"ALPHA", "alpha"}));
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
