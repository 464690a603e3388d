#pragma once
// The menu host as the join pages see it: its session, modes, texts, sounds,
// internet flag and multiplayer menu, the level list's current entry and the
// address the loading step connects to.
#include <string>

#include "menus/join/JoinPageHosts.h"

namespace orka::menus {
class KsMenu;
}

namespace orka::ks {

class KsMenuJoinHost final : public IJoinMenu {
 public:
  explicit KsMenuJoinHost(menus::KsMenu& menu) : m_menu(menu) {}

  int32_t getSessionKind() override;
  void setSessionKind(int32_t kind) override;
  void setRequestedMode(int32_t mode) override;
  void setLoadingTextKey(const std::string& key) override;
  void showErrorText(const std::string& id) override;
  void playMenuOk() override;
  void playMenuCancel() override;
  void playMenuInvalid() override;
  void playMenuHighLight() override;
  bool isInternet() override;
  void setInternet(bool internet) override;
  int32_t getMultiplayerMenu() override;
  void startPostShowDelay(float seconds) override;
  std::u16string lookupText(const std::string& key) override;
  // The current entry's lexicon key.
  bool getCurrentLevel(std::string& name) override;
  // The loading screen's level key.
  void setLevelName(const std::string& name) override { setLoadingTextKey(name); }
  void setPendingConnection(const std::string& address) override { m_pending = address; }
  std::string getPendingConnection() override { return m_pending; }
  // The application's fixed step; 0 without an application.
  float getFrameTime() override;

 private:
  menus::KsMenu& m_menu;
  std::string m_pending;
};

}  // namespace orka::ks
