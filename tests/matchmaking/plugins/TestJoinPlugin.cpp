// A browser plug-in for tests: each update reports one new server, made with
// the plug-in's own copy of the data classes.
#include <string>

#include "matchmaking/MatchmakingObjects.h"
#include "tests/matchmaking/plugins/PluginLog.h"

namespace orka::matchmaking::test {
namespace {

class TestJoinService final : public IJoinService {
 public:
  TestJoinService(std::string name, JoinMatchmaking* owner) : m_name(std::move(name)), m_owner(owner) {
    pluginLog("join create " + m_name + " " + owner->gameName);
  }
  ~TestJoinService() { pluginLog("join release " + m_name); }

  void update() override {
    ++m_found;
    std::string address = "10.0." + std::to_string(m_name.size()) + "." + std::to_string(m_found);
    ServerData* server = m_owner->newServerData(m_name, 7, address, m_found, 9);
    server->setValue("info", "hostname", (m_name + " server").c_str());
    server->setValue("info", "hostport", "14567");
    server->setValue("info", "numplayers", "3");
    server->setValue("info", "maxplayers", "16");
    server->setValue("players", "playername", "ignored");
    server->players.setIndexedValue(0, "playername", "Ann");
    if (m_owner->serverCallback) m_owner->serverCallback(server, 50, false, m_owner->userData);
    if (m_owner->stateCallback) m_owner->stateCallback(1, m_owner->userData);
  }
  std::string getName() override { return m_name; }
  void serverListFullUpdate() override { pluginLog("join full " + m_name); }
  void serverListInfoUpdate(const std::string& address, QueryType type) override {
    pluginLog("join info " + m_name + " " + address + " " + std::to_string(type));
  }
  void serverListAuxUpdate(const std::string& address, uint32_t port, QueryType type) override {
    pluginLog("join aux " + m_name + " " + address + " " + std::to_string(port) + " " + std::to_string(type));
  }
  void clearServers() override { pluginLog("join clear " + m_name); }
  void stopUpdate() override { pluginLog("join stop " + m_name); }
  bool isUpdating() override { return true; }
  void addServer(const std::string& address, uint32_t id, uint32_t port, const std::string& text) override {
    pluginLog("join add " + m_name + " " + address + " " + std::to_string(id) + " " + std::to_string(port) + " " +
              text);
  }
  void sortServers(bool ascending, const std::string& key, CompareMode mode) override {
    pluginLog("join sort " + m_name + " " + (ascending ? "up " : "down ") + key + " " + std::to_string(mode));
  }

 private:
  std::string m_name;
  JoinMatchmaking* m_owner;
  int32_t m_found = 0;
};

}  // namespace
}  // namespace orka::matchmaking::test

using orka::matchmaking::IJoinService;
using orka::matchmaking::JoinMatchmaking;

ORKA_PLUGIN_EXPORT IJoinService* CreateJoinClass(std::string serviceName, JoinMatchmaking* owner) {
  return new orka::matchmaking::test::TestJoinService(std::move(serviceName), owner);
}

// Optional in the contract; without it the service would outlive its library.
ORKA_PLUGIN_EXPORT void ReleaseJoinClass(IJoinService* service) {
  delete static_cast<orka::matchmaking::test::TestJoinService*>(service);
}
