// The server list file written from the internet list and read back through
// the console: blocks, escapes, quoting, the reload to the same cells, the
// servers handed to the internet service, and server text that tries to add
// a command of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ConsoleCommand.h"
#include "menus/join/ServerListCache.h"
#include "tests/menus/commands/BrowserConsole.h"

namespace orka::ks::test {
namespace {

int s_probeRuns = 0;
tes2::ConsoleObject s_probeObject("Game", tes2::c_fullAccess);
tes2::ConsoleFunction s_probe(tes2::getModuleCommandList("menusCommandsTest"), "cacheProbe", tes2::CKMethod, "void",
                              {}, 0, 10, [](tes2::ConsoleFunction&) { ++s_probeRuns; });

// Notes the known servers handed to the internet service.
class NotingBrowser final : public ManagerServerBrowser {
 public:
  using ManagerServerBrowser::ManagerServerBrowser;
  void addServer(const std::string& service, const std::string& address, uint32_t serverId, uint32_t port,
                 const std::string& text) override {
    known.push_back(service + " " + address + " " + std::to_string(serverId) + " " + std::to_string(port) + " " +
                    text);
  }
  std::vector<std::string> known;
};

class ServerListFile : public BrowserConsole {
 protected:
  void SetUp() override {
    BrowserConsole::SetUp();
    static bool registered = tes2::consoleDictionary().registerCommands(tes2::getModuleCommandList("menusCommandsTest"));
    (void)registered;
    s_probeRuns = 0;
    noting = std::make_unique<NotingBrowser>(manager);
    stack->links.browser = noting.get();
    page->setLinks(stack->links);
    std::filesystem::create_directories(path("Settings/Profiles/Custom"));
  }
  void TearDown() override {
    page->setLinks({});
    noting.reset();
    BrowserConsole::TearDown();
  }

  // A server as a browser reports it.
  static matchmaking::ServerValues server(const std::string& name, const std::string& address) {
    matchmaking::ServerValues v;
    v.hostname = name;
    v.address = address;
    v.hostport = "14567";
    v.mapname = "Gold_Coast";
    v.numplayers = "10";
    v.maxplayers = "32";
    v.reservedslots = "3";
    v.gametype = "conquest";
    v.ping = "45";
    v.password = "0";
    v.dedicated = "1";
    v.version = "1.0";
    v.status = "3";
    v.gameId = "Kestal";
    v.mapId = "1";
    v.service = "gamespy";
    return v;
  }
  // Lists the servers as a full update does (mirrored) and gives the first its query port.
  void listServers(const std::vector<matchmaking::ServerValues>& servers) {
    manager->openServerBrowser();
    matchmaking::JoinMatchmaking* join = manager->getJoinMatchmaking();
    join->newServerData("gamespy", 0, servers.front().address, 23000, 0)->setValue("info", "hostport", "14567");
    page->setMirroring(true);
    for (const auto& values : servers) manager->addServerRow(values, false);
    page->setMirroring(false);
  }
  std::vector<std::vector<std::string>> textCells() const {
    std::vector<std::vector<std::string>> out;
    for (int32_t entry = 0; entry < entries(); ++entry) {
      std::vector<std::string>& row = out.emplace_back();
      for (int32_t column = InternetJoinPage::c_nameColumn; column <= InternetJoinPage::c_mapIdColumn; ++column)
        row.push_back(cell(column, entry));
    }
    return out;
  }
  std::string file() const { return readDiskFile("Settings/Profiles/Custom/ServerList.con"); }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  std::unique_ptr<NotingBrowser> noting;
};

TEST_F(ServerListFile, IsWrittenAsQuotedBlocksAndReadBackToTheSameCells) {
  listServers({server("50% off  now", "10.0.0.5"), server("a%32b", "10.0.0.6")});
  const auto before = textCells();
  page->saveServerList();

  const std::vector<std::string> written = lines(file());
  ASSERT_EQ(written.size(), 38u);
  EXPECT_EQ(written[0], "game.begin");
  EXPECT_EQ(written[1], "game.hostname \"50%69%32off%32%32now\"");
  EXPECT_EQ(written[2], "game.hostip \"10.0.0.5\"");
  EXPECT_EQ(written[4], "game.queryport \"23000\"");
  EXPECT_EQ(written[5], "game.mapname \"" + std::string(before[0][4] == "GOLD_COAST" ? "GOLD COAST" : "Gold Coast") +
                            "\"");
  EXPECT_EQ(written[6], "game.numPlayers \"10\"");
  EXPECT_EQ(written[7], "game.maxPlayers \"32(3)\"");
  EXPECT_EQ(written[16], "game.reservedslots \"0\"");
  EXPECT_EQ(written[17], "game.end");
  EXPECT_EQ(written[18], "");
  EXPECT_EQ(written[20], "game.hostname \"a%6932b\"");
  EXPECT_EQ(written[23], "game.queryport \"0\"");  // no record at that address
  for (const std::string& line : written) {
    if (!line.empty() && line != "game.begin" && line != "game.end") {
      EXPECT_EQ(line.back(), '"') << line;
    }
  }

  page->reloadFromCache();
  auto expected = before;
  for (auto& row : expected)
    for (char& c : row[4])
      if (c == '_') c = ' ';
  EXPECT_EQ(textCells(), expected);
  EXPECT_EQ(cell(InternetJoinPage::c_nameColumn, 0), "> 50% off  now");
  EXPECT_EQ(cell(InternetJoinPage::c_nameColumn, 1), "> a%32b");
  EXPECT_EQ(cell(InternetJoinPage::c_playersColumn, 0), "10/32(3)");
  EXPECT_TRUE(noting->known.empty());  // a rebuild hands nothing to the service
}

TEST_F(ServerListFile, ALoadHandsTheServersToTheServiceAndASecondLoadChangesNothing) {
  listServers({server("a%32b", "10.0.0.5")});
  page->saveServerList();
  page->clearList();
  ASSERT_TRUE(page->loadInternetServers());
  ASSERT_EQ(entries(), 1);
  ASSERT_EQ(noting->known.size(), 1u);
  EXPECT_EQ(noting->known[0].substr(0, 35), "gamespy 10.0.0.5 23000 45 \\status\\3");
  EXPECT_NE(noting->known[0].find("\\hostname\\a%32b\\ping\\45\\reservedslots\\0"), std::string::npos);
  // The servers listed are not escaped again.
  ASSERT_TRUE(page->loadInternetServers());
  EXPECT_EQ(entries(), 1);
  EXPECT_EQ(cell(InternetJoinPage::c_nameColumn, 0), "> a%32b");
}

TEST_F(ServerListFile, ServerTextCannotAddALineOfItsOwn) {
  auto values = server("Alpha", "10.0.0.5");
  values.status = "3\"\ngame.cacheProbe\r\n";
  values.version = "1.0\" game.cacheProbe \"";
  listServers({values});
  page->saveServerList();
  EXPECT_EQ(lines(file()).size(), 19u);

  page->reloadFromCache();
  EXPECT_EQ(s_probeRuns, 0);
  ASSERT_EQ(entries(), 1);
  EXPECT_EQ(cell(InternetJoinPage::c_statusColumn, 0), "3__game.cacheProbe__");
  EXPECT_EQ(cell(InternetJoinPage::c_versionColumn, 0), "1.0_ game.cacheProbe _");
}

TEST_F(ServerListFile, NothingIsWrittenWithoutServersOrBrowserAndAMissingFileStartsAFullUpdate) {
  writeDiskFile("Settings/Profiles/Custom/ServerList.con", "old");
  page->setMirroring(true);
  manager->addServerRow(server("Alpha", "10.0.0.5"), false);
  page->setMirroring(false);
  page->saveServerList();  // the browser is closed
  page->startFullUpdate();  // empties both lists
  manager->openServerBrowser();
  page->saveServerList();  // no entries
  EXPECT_EQ(file(), "old");

  std::filesystem::remove(path("Settings/Profiles/Custom/ServerList.con"));
  EXPECT_TRUE(page->loadInternetServers());
  EXPECT_TRUE(page->updating);
}

}  // namespace
}  // namespace orka::ks::test
