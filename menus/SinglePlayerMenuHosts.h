#pragma once
// The menu host as the single-player and campaign pages see it. The pages are
// made while the menu host is being built, so each call finds the host anew
// (the one given, else the process's menu()); without one a call does nothing
// and answers "none". Main thread only.
#include <cstdint>
#include <string>

#include "menus/CampaignPage.h"
#include "menus/SinglePlayerHosts.h"

namespace orka::menus {
class KsMenu;
}

namespace orka::ks {

struct CampaignStatistics;

// A level's figures out of the playerStats record its statistics file filled.
menus::LevelStatistics levelStatisticsOf(const CampaignStatistics& record);

class KsMenuSinglePlayerHost final : public menus::ISinglePlayerMenu {
 public:
  explicit KsMenuSinglePlayerHost(menus::KsMenu* menu = nullptr) : m_menu(menu) {}

  int32_t getSessionKind() override;
  void setSessionKind(int32_t kind) override;
  void setRequestedMode(int32_t mode) override;
  // The loading screen's level key, as for the join pages.
  void setLevelName(const std::string& name) override;
  void playMenuOk() override;
  void playMenuCancel() override;
  void playMenuHighLight() override;
  void playMenuStartGame() override;
  void clearMessages() override;
  void hidePauseMessage() override;
  void setPendingCampaignStart() override;
  void leaveGame() override;
  void stopMenuMusic() override;
  void playMenuMusic(int32_t music) override;

 private:
  menus::KsMenu* host() const;
  menus::KsMenu* m_menu;
};

class KsMenuCampaignHost final : public menus::ICampaignMenu {
 public:
  explicit KsMenuCampaignHost(menus::KsMenu* menu = nullptr) : m_menu(menu) {}

  // The profile page's current profile; "" without one.
  std::string getProfileName() override;
  int32_t getSessionKind() override;
  void setSessionKind(int32_t kind) override;
  void playMenuOk() override;
  void playMenuCancel() override;
  void playMenuHighLight() override;
  void playMenuMusic(int32_t music) override;
  void stopMenuMusic() override;
  bool takeDebriefingMusic() override;
  void setInterface(int32_t interfaceId) override;
  void showLoadingMenu() override;
  void showFrontEnd() override;
  void setLevelName(const std::string& name) override;
  std::u16string lookupText(const std::string& key) override;
  bool loadLevelStatistics(const std::string& profile, int32_t campaignId, const std::string& folder,
                           menus::LevelStatistics& statistics) override;
  void clearMessages() override;
  std::string getTeamPicture(int32_t team) override;

 private:
  menus::KsMenu* host() const;
  menus::KsMenu* m_menu;
};

}  // namespace orka::ks
