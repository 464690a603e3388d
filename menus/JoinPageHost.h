#pragma once
// The menu host as the join and loading page reaches it. What the menu host
// does not keep itself (the internet join page's pending client, the other
// pages' disconnect confirmations, a server's stored message) comes through
// links; empty links do nothing.
#include <functional>
#include <memory>
#include <string>

#include "menus/JoinPage.h"

namespace orka::menus {
class KsMenu;
class IMenuMusicStream;
}  // namespace orka::menus

namespace orka::ks {

struct JoinPageHostLinks {
  // The internet join page starts its pending client.
  std::function<void()> continueInternetJoin;
  // The LAN and internet join, host and single-player pages' disconnect confirmations cleared.
  std::function<void()> clearDisconnectConfirmations;
  // The message key a server left for disconnect reason 13; empty: none.
  std::function<std::string()> storedMessageText;
};

class KsMenuJoinPageHost final : public IJoinPageMenu {
 public:
  KsMenuJoinPageHost(menus::KsMenu& menu, const JoinPageHostLinks& links = {});
  ~KsMenuJoinPageHost() override;

  int32_t getSessionKind() override;
  void setSessionKind(int32_t kind) override;
  bool isInternet() override;
  std::u16string lookupText(const std::string& key) override;
  void showErrorText(const std::string& key) override;
  void showUpdateErrorText(const std::string& key) override;
  void showQuestionText(const std::string& key) override;
  // The plain disconnect text when no message was stored.
  std::string getStoredMessageText() override;
  void playMenuInvalid() override;
  void playMenuMusic(int32_t stream) override;
  void stopMenuMusic() override;
  void returnToMenuLook() override;
  void showLoadingLook() override;
  bool isLoadingMusicPlaying() override { return m_loadingMusic != nullptr; }
  // Through the menu host's sound scripts; nothing when they make no stream
  // or the menu allows no music.
  void playLoadingMusic(const std::string& path) override;
  void stopLoadingMusic() override;
  void continueInternetJoin() override;

 private:
  menus::KsMenu& m_menu;
  JoinPageHostLinks m_links;
  std::unique_ptr<menus::IMenuMusicStream> m_loadingMusic;
};

}  // namespace orka::ks
