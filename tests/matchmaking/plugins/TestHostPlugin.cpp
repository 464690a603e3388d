// A host plug-in for tests: while started, each update asks the host object
// for every answer and logs how many entries each storage then holds.
#include <string>

#include "matchmaking/MatchmakingObjects.h"
#include "tests/matchmaking/plugins/PluginLog.h"

namespace orka::matchmaking::test {
namespace {

class TestHostService final : public IHostService {
 public:
  TestHostService(std::string name, HostMatchmaking* owner, const std::string& address, uint32_t port)
      : m_name(std::move(name)), m_owner(owner) {
    pluginLog("host create " + m_name + " " + address + " " + std::to_string(port));
  }
  ~TestHostService() { pluginLog("host release " + m_name); }

  void update() override {
    if (!m_started) return;
    AnswerCallback callbacks[] = {m_owner->basicCallback, m_owner->infoCallback, m_owner->playersCallback,
                                  m_owner->teamsCallback, m_owner->rulesCallback};
    for (AnswerCallback callback : callbacks)
      if (callback) callback(m_owner->userData, 0);
    const ServerData& a = m_owner->answers;
    pluginLog("host answered " + m_name + " " + std::to_string(a.basic.count) + " " + std::to_string(a.info.count) +
              " " + std::to_string(a.players.count) + " " + std::to_string(a.teams.count) + " " +
              std::to_string(a.rules.count));
  }
  std::string getName() override { return m_name; }
  void start() override {
    m_started = true;
    pluginLog("host start " + m_name);
  }
  void stop() override {
    m_started = false;
    pluginLog("host stop " + m_name);
  }
  void stateChange() override {}
  bool active() const override { return m_started; }

 private:
  std::string m_name;
  HostMatchmaking* m_owner;
  bool m_started = false;
};

}  // namespace
}  // namespace orka::matchmaking::test

using orka::matchmaking::HostMatchmaking;
using orka::matchmaking::IHostService;

ORKA_PLUGIN_EXPORT IHostService* CreateHostClass(std::string serviceName, HostMatchmaking* owner,
                                                 std::string address, uint32_t queryPort) {
  return new orka::matchmaking::test::TestHostService(std::move(serviceName), owner, address, queryPort);
}

ORKA_PLUGIN_EXPORT void ReleaseHostClass(IHostService* service) {
  delete static_cast<orka::matchmaking::test::TestHostService*>(service);
}
