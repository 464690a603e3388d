#include "app/AppClientFrontEnd.h"

#include "app/AppHosts.h"
#include "app/SettingsHosts.h"
#include "app/Setup.h"

namespace orka::ks {

namespace {

// The game client's reports reach the menus' join page.
class AppClientFrontEnd final : public IClientFrontEnd {
 public:
  bool isShowing() override { return app() && app()->menuShown; }
  void showDisconnectReason(int32_t reason) override {
    if (IKsMenu* menu = app() ? app()->menu.get() : nullptr) menu->reportDisconnect(reason);
  }
  void showWaitingForServer() override {
    if (IKsMenu* menu = app() ? app()->menu.get() : nullptr) menu->showWaitingForServer();
  }
  void rejoinServer(const std::string& address) override {
    if (IKsMenu* menu = app() ? app()->menu.get() : nullptr) menu->rejoinServer(address);
  }
  void showLoading(const std::string& address) override {
    if (IKsMenu* menu = app() ? app()->menu.get() : nullptr) menu->showLoading(address);
  }
  // The server renamed this machine's player: the general options take the name.
  void setPlayerName(const std::string& name) override {
    if (auto* pages = dynamic_cast<ISettingsPages*>(app() ? app()->menu.get() : nullptr)) pages->setPlayerName(name);
  }
  void setServerInfoText(const std::string& text) override {
    if (app()) app()->joinedServerName = text;
  }
};

}  // namespace

IClientFrontEnd& appClientFrontEnd() {
  static AppClientFrontEnd frontEnd;
  return frontEnd;
}

}  // namespace orka::ks
