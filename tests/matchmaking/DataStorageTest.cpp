// The shared data objects: storages' order and matching, the query-type
// names of a server record and the join object's list of servers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matchmaking/MatchmakingObjects.h"

namespace orka::matchmaking::test {
namespace {

std::vector<std::string> keysOf(const DataStorage& storage) {
  std::vector<std::string> keys;
  for (const DataEntry* e = storage.first; e; e = e->next) keys.push_back(e->key);
  return keys;
}

TEST(DataStorage, NewKeysGoToTheFrontAndAResetKeyKeepsItsPlace) {
  DataStorage storage;
  storage.setValue("hostname", "one");
  storage.setValue("hostport", "14567");
  storage.setValue("mapname", "x");
  EXPECT_STREQ(storage.setValue("hostname", "two"), "two");
  EXPECT_EQ(keysOf(storage), (std::vector<std::string>{"mapname", "hostport", "hostname"}));
  EXPECT_EQ(storage.count, 3u);
  EXPECT_EQ(storage.getValue("hostname"), "two");
  EXPECT_EQ(storage.getValue("HostName"), "");
  EXPECT_EQ(storage.last->previous->next, storage.last);

  // Null texts read as empty instead of crashing.
  storage.setValue(nullptr, nullptr);
  EXPECT_EQ(storage.getValue(""), "");
  EXPECT_EQ(storage.count, 4u);
  storage.clear();
  EXPECT_EQ(storage.count, 0u);
  EXPECT_EQ(storage.first, nullptr);
  EXPECT_EQ(storage.last, nullptr);
}

TEST(DataStorage, IndexedEntriesAreSeparateAndAPlainSetMatchesTheFirstFromTheFront) {
  DataStorage storage;
  storage.setIndexedValue(0, "kills", "5");
  storage.setIndexedValue(1, "kills", "7");
  EXPECT_EQ(storage.count, 2u);
  EXPECT_EQ(storage.getIndexedValue(1, "kills"), "7");
  EXPECT_EQ(storage.getIndexedValue("0", "kills"), "5");
  EXPECT_EQ(storage.getIndexedValue(2, "kills"), "");

  storage.setValue("kills", "9");
  EXPECT_EQ(storage.count, 2u);
  EXPECT_EQ(storage.getIndexedValue(1, "kills"), "9");
  EXPECT_EQ(storage.getIndexedValue(0, "kills"), "5");
  EXPECT_EQ(storage.getValue("kills"), "9");
}

TEST(DataStorage, RemovingIndexesFromACountKeepsLowerAndPlainEntries) {
  DataStorage storage;
  for (int i = 0; i < 3; ++i) storage.setIndexedValue(i, "score", "1");
  storage.setValue("score", "plain");  // matches index 2, the front entry
  storage.setIndexedValue("x", "score", "named");
  storage.removeIndexesFrom(1);
  EXPECT_EQ(storage.count, 2u);
  EXPECT_EQ(storage.getIndexedValue(0, "score"), "1");
  EXPECT_EQ(storage.getIndexedValue("x", "score"), "named");
  EXPECT_EQ(storage.getIndexedValue(1, "score"), "");
}

TEST(ServerData, SetValueChoosesTheStorageByItsExactName) {
  ServerData server;
  struct Case {
    const char* type;
    DataStorage* storage;
  };
  const Case cases[] = {{"basic", &server.basic},     {"info", &server.info},   {"players", &server.players},
                        {"teams", &server.teams},     {"rules", &server.rules}};
  for (const Case& c : cases) {
    EXPECT_STREQ(server.setValue(c.type, "k", c.type), c.type);
    EXPECT_EQ(c.storage->getValue("k"), c.type);
    EXPECT_EQ(c.storage->count, 1u) << c.type;
  }
  for (const char* bogus : {"bogus", "Info", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(server.setValue(bogus, "k2", "v"), nullptr);
  for (const Case& c : cases) EXPECT_EQ(c.storage->count, 1u) << c.type;
}

TEST(JoinMatchmaking, ServerRecordsLinkAtTheFrontAndUnlinkThemselves) {
  JoinMatchmaking join(nullptr, nullptr, nullptr, 10, "kestalgame2", "kestalgame2");
  EXPECT_EQ(join.kind, Matchmaking::c_join);
  ServerData* a = join.newServerData("gamespy", 1, "10.0.0.1", 11, 2);
  ServerData* b = join.newServerData("lan", 1, "10.0.0.2", 12, 2);
  ServerData* c = join.newServerData("lan", 1, "10.0.0.1", 13, 2);
  c->setValue("info", "hostport", "14567");
  EXPECT_EQ(join.serverCount, 3u);
  EXPECT_EQ(join.serversFirst, c);
  EXPECT_EQ(join.serversLast, a);
  EXPECT_EQ(join.findServer("10.0.0.2", 12), b);
  EXPECT_EQ(join.findServer("10.0.0.2", 11), nullptr);
  EXPECT_EQ(join.findServerIdByHostPort("10.0.0.1", "14567"), 13);
  EXPECT_EQ(join.findServerIdByHostPort("10.0.0.1", "1"), 0);

  delete b;
  EXPECT_EQ(join.serverCount, 2u);
  EXPECT_EQ(c->next, a);
  EXPECT_EQ(a->previous, c);
  // No service of that name: the list is emptied all the same.
  join.clearServers("ase");
  EXPECT_EQ(join.serverCount, 0u);
  EXPECT_EQ(join.serversFirst, nullptr);
  EXPECT_FALSE(join.isUpdating("ase"));
}

}  // namespace
}  // namespace orka::matchmaking::test
