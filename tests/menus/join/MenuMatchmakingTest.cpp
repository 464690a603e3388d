// The menu host's matchmaking as the program builds it: the menu host makes
// the one manager, the host page reports through it and its host plug-ins
// (the recording test plug-in in place of "Pellorin.so"), and the reporting
// ends with the menu host.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "matchmaking/MatchmakingManager.h"
#include "matchmaking/PluginFolder.h"
#include "menus/HostPage.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/join/MenuMatchmaking.h"
#include "tests/app/BlankMenuSystem.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::testing {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class MenuMatchmakingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.ok());
    std::filesystem::create_directories(folder.at("MultiplayerServers"));
    std::filesystem::copy_file(ORKA_TEST_HOST_PLUGIN, folder.at("MultiplayerServers/Pellorin.so"));
    matchmaking::setInstallationFolder(folder.str());
    ::setenv("ORKA_TEST_PLUGIN_LOG", folder.at("plugins.log").c_str(), 1);
    links.frontEndPages = &pages;
    links.hostReporting = &reporting;
    links.createSystem = [] { return new BlankMenuSystem(); };
    links.createMatchmaking = [this](menus::KsMenu&) -> std::unique_ptr<menus::IMenuMatchmaking> {
      return std::make_unique<MenuMatchmaking>(JoinBrowserPages{}, nullptr, &reporting);
    };
  }
  void TearDown() override {
    ::unsetenv("ORKA_TEST_PLUGIN_LOG");
    matchmaking::setInstallationFolder("");
  }
  std::vector<std::string> pluginCalls() { return linesOf(orka::test::readWholeFile(folder.at("plugins.log"))); }

  orka::test::TempDir folder{"menu-matchmaking"};
  // The base factory: the host page only, as on a dedicated server.
  menus::IFrontEndPageFactory pages;
  ManagerHostReporting reporting;
  menus::KsMenuLinks links;
};

TEST_F(MenuMatchmakingTest, TheHostPageReportsThroughTheMenuHostsManagerUntilTheMenuHostGoes) {
  {
    menus::KsMenu menu(links);
    auto* matchmaking = dynamic_cast<MenuMatchmaking*>(menu.getMatchmaking());
    ASSERT_NE(matchmaking, nullptr);
    EXPECT_EQ(matchmaking::g_matchmakingManager, &matchmaking->manager());
    menus::HostPage* host = menu.getPages().host;
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(reporting.hasHost());

    // A LAN server: the host plug-in loads as both services, "lan" starts.
    EXPECT_TRUE(host->startReporting("127.0.0.1", 14567, false));
    ASSERT_TRUE(reporting.hasHost());
    EXPECT_EQ(matchmaking->manager().getHostMatchmaking()->gamePort, 14567);
    EXPECT_EQ(host->hostAddress, "127.0.0.1");
    const std::vector<std::string> lan = {"host create gamespy 127.0.0.1 23000", "host create lan 127.0.0.1 22000",
                                          "host start lan", "host stop gamespy"};
    EXPECT_EQ(pluginCalls(), lan);

    // The menu host's frame drives the started service (no game: no answers filled).
    menu.update();
    std::vector<std::string> calls = pluginCalls();
    ASSERT_EQ(calls.size(), lan.size() + 1);
    EXPECT_EQ(calls.back(), "host answered lan 0 0 0 0 0");

    // The same object switched to the internet: loaded once, "gamespy" on, "lan" off.
    EXPECT_TRUE(host->startReporting("127.0.0.1", 14568, true));
    calls = pluginCalls();
    const std::vector<std::string> internet(calls.begin() + static_cast<long>(lan.size()) + 1, calls.end());
    EXPECT_EQ(internet, (std::vector<std::string>{"host start gamespy", "host stop lan"}));
    EXPECT_EQ(matchmaking->manager().getHostMatchmaking()->gamePort, 14568);
    std::filesystem::resize_file(folder.at("plugins.log"), 0);
  }
  // The menu host stops every service before its manager unloads the plug-ins.
  const std::vector<std::string> calls = pluginCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
            (std::vector<std::string>{"host stop gamespy", "host stop lan"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "host release gamespy"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "host release lan"), 1);
  EXPECT_EQ(matchmaking::g_matchmakingManager, nullptr);
  EXPECT_FALSE(reporting.hasHost());
  // Without a manager the face does nothing.
  reporting.startServices("lan");
  reporting.stopServices("");
  reporting.startHosting("127.0.0.1");
  EXPECT_FALSE(reporting.hasHost());
}

// A master server's heartbeat port on 127.0.0.1 (a port the system picks).
class HeartbeatDouble {
 public:
  HeartbeatDouble() {
    m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
  }
  ~HeartbeatDouble() {
    if (m_socket >= 0) ::close(m_socket);
  }
  int port() const { return m_port; }
  // The next datagram's text, "" when none waits.
  std::string receive() {
    char buffer[512];
    const ssize_t length = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
  }

 private:
  int m_socket = -1;
  int m_port = 0;
};

// The real host plug-in: an internet server's first heartbeat goes to the
// master server that the plug-in's "Matchmaking.ini" names, from the query port.
TEST_F(MenuMatchmakingTest, AnInternetServersHeartbeatReachesTheMasterOfTheSettings) {
  HeartbeatDouble master;
  ASSERT_GT(master.port(), 0);
  const std::string plugins = folder.at("MultiplayerServers/");
  std::filesystem::copy_file(ORKA_PELLORIN_PLUGIN, plugins + "Pellorin.so",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(ORKA_SHIPPED_KEY_MAP, plugins + "GameSpyKeyMap.ini");
  folder.write("MultiplayerServers/Matchmaking.ini",
               "validationKey=Kq7mT2\nmasterServer=127.0.0.1\nheartbeatPort=" + std::to_string(master.port()) + "\n");
  menus::KsMenu menu(links);
  menus::HostPage* host = menu.getPages().host;
  ASSERT_NE(host, nullptr);
  host->startReporting("127.0.0.1", 14567, true);
  std::string heartbeat;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       heartbeat.empty() && std::chrono::steady_clock::now() < end;) {
    menu.update();
    heartbeat = master.receive();
    if (heartbeat.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The query port is 23000 unless another program holds it (then one of the next free ones).
  EXPECT_EQ(heartbeat.rfind("\\heartbeat\\230", 0), 0u) << heartbeat;
  EXPECT_NE(heartbeat.find("\\gamename\\kestalgame2"), std::string::npos) << heartbeat;
}

}  // namespace
}  // namespace orka::ks::testing
