#pragma once
// What the internet, LAN and server information pages reach outside
// themselves: the menu host, the application, the loading page, the general
// options and filter pages and the server browser. Their owners implement
// these faces and hand them to the pages; a face not given is skipped (the
// null filter passes every server). Main thread only.
#include <cstdint>
#include <string>

#include "matchmaking/MatchmakingHosts.h"
#include "matchmaking/MatchmakingObjects.h"
#include "menus/HostPageHosts.h"
#include "menus/KsMenuHosts.h"

namespace orka::matchmaking {
struct ServerValues;
}

namespace orka::ks {

// The menu host's part in browsing and joining.
class IJoinMenu : public menus::IHostMenu {
 public:
  // The menu's internet flag: which list, service and "+isInternet" a join uses.
  virtual bool isInternet() = 0;
  virtual void setInternet(bool internet) = 0;
  // "IsInMultiplayerMenu": 1 the LAN menu, 2 the internet menu.
  virtual int32_t getMultiplayerMenu() = 0;
  // The delay the menu function "PostShowEvent" starts.
  virtual void startPostShowDelay(float seconds) = 0;
  // The lexicon text of the key; the key itself when no lexicon has it.
  virtual std::u16string lookupText(const std::string& key) = 0;
  // The level list's current entry; false when it has none.
  virtual bool getCurrentLevel(std::string& name) = 0;
  virtual void setLevelName(const std::string& name) = 0;
  // The address the join page's loading step connects to.
  virtual void setPendingConnection(const std::string& address) = 0;
  virtual std::string getPendingConnection() = 0;
  // The length of the frame the menu is stepping, in seconds.
  virtual float getFrameTime() = 0;
};

// The application's part; its restart is IMenuApplication::restartKestalexe.
class IJoinApplication {
 public:
  virtual ~IJoinApplication() = default;
  // A game object exists (a game is loaded or running).
  virtual bool gameExists() = 0;
  virtual void clearDedicated() = 0;
  // The installed mod of that name (any case); the default mod text when none.
  virtual std::string findInstalledMod(const std::string& name) = 0;
  virtual std::string getModId() = 0;
  // One of the expansion mods whose clients may join base-mod servers.
  virtual bool isExpansionMod(const std::string& mod) = 0;
  // The running game's; empty without one.
  virtual std::string getReconnectPassword() = 0;
  virtual bool startClient(const std::string& address, const std::string& playerName, int32_t flags,
                           const std::string& password) = 0;
  // The local client's connection type (matchmaking::CTModem56Kbps ... CTLanT1).
  virtual void setConnectionType(int32_t type) = 0;
  virtual void setReturnToMenu(bool on) = 0;
  virtual void resetInputSampler() = 0;
};

// The join page's loading screen and password.
class IJoinLoadingPage {
 public:
  virtual ~IJoinLoadingPage() = default;
  virtual void setAttemptCount(int32_t count) = 0;
  virtual void setLoadState(int32_t state) = 0;
  virtual void setInfoText(const std::u16string& text) = 0;
  virtual void setErrorText(const std::u16string& text) = 0;
  virtual void setShowDefaultLoadingPicture(bool on) = 0;
  virtual void setTransitionEffect(int32_t value) = 0;
  virtual std::string getPassword() = 0;
};

// The general options page's part in joining.
class IJoinOptionsPage {
 public:
  virtual ~IJoinOptionsPage() = default;
  virtual void saveWithoutConfirmation() = 0;
  virtual void loadOptions() = 0;
  virtual std::string getPlayerName() = 0;
  // 1 modem 56k, 2 cable 128k, 3 cable 256k, 4 LAN; anything else keeps the type.
  virtual int32_t getConnectionSetting() = 0;
};

// The filter page's part in browsing.
class IJoinFilterPage {
 public:
  virtual ~IJoinFilterPage() = default;
  // Set when the next join call only ends a selection; taking it clears it.
  virtual bool takeSkipNextSelection() = 0;
  virtual void saveFilters() = 0;
  virtual void loadFilters() = 0;
  virtual void fillCustomGameFilterList() = 0;
  virtual matchmaking::ServerFilters getFilters() = 0;
};

// The filter of a menu without a filter page: every server passes.
class NullFilterPage final : public IJoinFilterPage {
 public:
  bool takeSkipNextSelection() override { return false; }
  void saveFilters() override {}
  void loadFilters() override {}
  void fillCustomGameFilterList() override {}
  matchmaking::ServerFilters getFilters() override { return {}; }
};

// The matchmaking manager as the pages drive it. Requests go to a service by
// name ("gamespy", "lan"); without a join object they do nothing.
class IServerBrowser {
 public:
  virtual ~IServerBrowser() = default;
  // Makes the join object and loads the browsers, once.
  virtual void openServerBrowser() = 0;
  // Null until the browser is opened.
  virtual matchmaking::JoinMatchmaking* getJoinMatchmaking() = 0;
  virtual void serverListFullUpdate(const std::string& service) = 0;
  virtual void serverListAuxUpdate(const std::string& service, const std::string& address, uint32_t port,
                                   matchmaking::QueryType type) = 0;
  // A list request that the service's master server filters by the expression.
  virtual void serverListInfoUpdate(const std::string& service, const std::string& filter,
                                    matchmaking::QueryType type) = 0;
  virtual void stopUpdate(const std::string& service) = 0;
  virtual bool isUpdating(const std::string& service) = 0;
  virtual void addServer(const std::string& service, const std::string& address, uint32_t serverId, uint32_t port,
                         const std::string& text) = 0;
  virtual void sortServers(const std::string& service, bool ascending, const std::string& key,
                           matchmaking::CompareMode mode) = 0;
  // A row for the internet (isLan false) or the LAN list.
  virtual void addServerRow(const matchmaking::ServerValues& values, bool isLan) = 0;
};

class ServerInfoPage;
class InternetJoinPage;
class LanJoinPage;

// Everything the three pages are wired with.
struct JoinPageLinks {
  IJoinMenu* menu = nullptr;
  menus::IMenuApplication* application = nullptr;
  IJoinApplication* join = nullptr;
  IJoinLoadingPage* loadingPage = nullptr;
  IJoinOptionsPage* optionsPage = nullptr;
  IJoinFilterPage* filterPage = nullptr;
  menus::IMenuInfoPage* infoPage = nullptr;
  IServerBrowser* browser = nullptr;
};

}  // namespace orka::ks
