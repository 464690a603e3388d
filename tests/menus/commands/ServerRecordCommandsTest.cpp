// The server list file's commands through the console: a block adds one
// list entry and, with the browser open, one server record at its query port.
#include <gtest/gtest.h>

#include <string>

#include "tests/menus/commands/BrowserConsole.h"

namespace orka::ks::test {
namespace {

std::string block(const std::string& hostname) {
  return "game.begin\n"
         "game.hostname " + hostname + "\n"
         "game.hostip 10.0.0.5\n"
         "game.hostport 14567\n"
         "game.queryport 23000\n"
         "game.mapname \"Gold Coast\"\n"
         "game.numPlayers 10\n"
         "game.maxPlayers 32\n"
         "game.gameType conquest\n"
         "game.ping 45\n"
         "game.password 0\n"
         "game.dedicated 1\n"
         "game.status 3\n"
         "game.version 1.0\n"
         "game.gameName Kestal\n"
         "game.mapId 1\n"
         "game.reservedslots 0\n"
         "game.end\n";
}

TEST_F(BrowserConsole, ABlockAddsOneEntryAndOneServerRecordAtItsQueryPortOnce) {
  manager->openServerBrowser();
  for (int pass = 0; pass < 2; ++pass) {
    runLines(block("Alpha"));
    ASSERT_EQ(entries(), 1) << pass;
    EXPECT_EQ(cell(InternetJoinPage::c_nameColumn, 0), "> Alpha");
    EXPECT_EQ(cell(InternetJoinPage::c_addressColumn, 0), "10.0.0.5");
    EXPECT_EQ(cell(InternetJoinPage::c_portColumn, 0), "14567");
    EXPECT_EQ(info->numServers, 1);
    ASSERT_EQ(serverDataCount(), 1) << pass;
    const matchmaking::ServerData& server = *manager->getJoinMatchmaking()->serversFirst;
    EXPECT_EQ(server.service, "gamespy");
    EXPECT_EQ(server.address, "10.0.0.5");
    EXPECT_EQ(server.serverId, 23000);
    EXPECT_EQ(server.info.getValue("hostport"), "14567");
  }
}

TEST_F(BrowserConsole, WithTheBrowserClosedOnlyTheEntryIsAdded) {
  runLines(block("Alpha"));
  EXPECT_EQ(entries(), 1);
  EXPECT_EQ(manager->getJoinMatchmaking(), nullptr);
}

TEST_F(BrowserConsole, AServerWithoutAUsableNameGetsARecordButNoEntry) {
  manager->openServerBrowser();
  runLines(block("\"(NONE)\""));
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(serverDataCount(), 1);
  runLines(block("\"\""));
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(serverDataCount(), 1);  // same address and query port
}

TEST_F(BrowserConsole, ABlockWithoutBeginStartsFromTheLastTexts) {
  manager->openServerBrowser();
  runLines(block("Alpha"));
  runLines("game.hostip 10.0.0.6\ngame.queryport 23001\ngame.end\n");
  ASSERT_EQ(entries(), 2);
  EXPECT_EQ(cell(InternetJoinPage::c_nameColumn, 1), "> Alpha");
  EXPECT_EQ(cell(InternetJoinPage::c_addressColumn, 1), "10.0.0.6");
  EXPECT_EQ(cell(InternetJoinPage::c_portColumn, 1), "14567");
  EXPECT_EQ(cell(InternetJoinPage::c_playersColumn, 1), "10/32");
  ASSERT_EQ(serverDataCount(), 2);
  const matchmaking::ServerData& newest = *manager->getJoinMatchmaking()->serversFirst;
  EXPECT_EQ(newest.address, "10.0.0.6");
  EXPECT_EQ(newest.serverId, 23001);
  EXPECT_EQ(newest.info.getValue("hostport"), "14567");
  // begin empties the record again.
  runLines("game.begin\ngame.hostip 10.0.0.7\ngame.end\n");
  EXPECT_EQ(entries(), 2);
  EXPECT_EQ(page->getRecord().hostname, "");
}

TEST_F(BrowserConsole, ArgumentCountsAreExact) {
  EXPECT_EQ(run("game.begin x"), "Too many arguments, the max no of arguments is 0!");
  EXPECT_EQ(run("game.end x"), "Too many arguments, the max no of arguments is 0!");
  EXPECT_EQ(run("game.hostname"), "Too few arguments, the min no of arguments is 1!");
  EXPECT_EQ(run("game.hostname two words"), "Too many arguments, the max no of arguments is 1!");
  EXPECT_EQ(run("game.hostname \"two words\""), "");
  EXPECT_EQ(page->getRecord().hostname, "two words");
}

TEST_F(BrowserConsole, EveryKeyFillsItsOwnField) {
  const char* keys[] = {"hostname", "hostip",   "hostport",  "queryport", "mapname",  "numPlayers",
                        "maxPlayers", "gameType", "ping",      "password",  "dedicated", "status",
                        "version",  "gameName", "mapId",     "reservedslots"};
  for (const char* key : keys) run(std::string("game.") + key + " " + key + "Value");
  const ServerRecord& r = page->getRecord();
  const std::string fields[] = {r.hostname,  r.hostip,    r.hostport, r.queryport, r.mapname,  r.numPlayers,
                                r.maxPlayers, r.gameType, r.ping,     r.password,  r.dedicated, r.status,
                                r.version,   r.gameName, r.mapId,    r.reservedslots};
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(fields[i], std::string(keys[i]) + "Value");
}

TEST_F(BrowserConsole, WithoutTheInternetPageTheCommandsAreUnknown) {
  stack->frontEnd.reset();
  EXPECT_EQ(run("game.begin"), "Unknown object or method!");
  EXPECT_EQ(run("game.hostname Alpha"), "Unknown object or method!");
}

TEST_F(BrowserConsole, TheModuleAlsoRegistersTheMenuObject) {
  EXPECT_NE(run("menu.repeatStart"), "Unknown object or method!");
  EXPECT_TRUE(module->shutdown());
  EXPECT_EQ(run("game.begin"), "");  // shutting down unregisters nothing
}

}  // namespace
}  // namespace orka::ks::test
