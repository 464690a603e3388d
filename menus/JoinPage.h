#pragma once
// The page between joining (or starting) a game and its first frame: the
// password prompt of a protected server, the failed-join notice, the loading
// screen with its progress, level line, picture and transition effect, and
// the connection error that sends the player back to the menu. It builds the
// options with which the program restarts to join a server, lets Escape
// cancel a load, and turns a disconnect reason into the menu host's error
// text. One page in the program, made by the front-end manager; main thread
// only.
#include <cstdint>
#include <functional>
#include <string>

#include "menus/PageManagers.h"
#include "menus/KsMenuHosts.h"

namespace orka::glyx {
class StringData;
class WstringData;
}  // namespace orka::glyx

namespace orka::menus {
class LevelList;
struct LevelInfo;
}  // namespace orka::menus

namespace orka::ks {

// A host name or address and a port number up to 65535, nothing else: a join puts
// them onto the next process's command line.
bool isServerAddress(const std::string& host, const std::string& port);

// The menu host as the join page uses it.
class IJoinPageMenu {
 public:
  virtual ~IJoinPageMenu() = default;
  // -1 none, 0 skirmish, 1 campaign, 2 joined, 3 hosting, 4 another single-player kind.
  virtual int32_t getSessionKind() = 0;
  virtual void setSessionKind(int32_t kind) = 0;
  // The server was chosen in the internet browser (else the LAN one).
  virtual bool isInternet() = 0;
  // The lexicon text of the key; the key itself when no lexicon has it.
  virtual std::u16string lookupText(const std::string& key) = 0;
  // The error line ("ShowErrorText" 1), the error line offering the update (2)
  // and the question line ("ShowInfoText" 3).
  virtual void showErrorText(const std::string& key) = 0;
  virtual void showUpdateErrorText(const std::string& key) = 0;
  virtual void showQuestionText(const std::string& key) = 0;
  // The message key a server left behind for disconnect reason 13.
  virtual std::string getStoredMessageText() = 0;
  virtual void playMenuInvalid() = 0;
  // Stream 1 to 7 starts, the others stop; stopMenuMusic stops all.
  virtual void playMenuMusic(int32_t stream) = 0;
  virtual void stopMenuMusic() = 0;
  // Back to the menu look: end-of-round state 0, "ShowDisconnect" 0,
  // "ShowInfoText" 0, "InitEffect" 2 with its timer at 2 seconds.
  virtual void returnToMenuLook() = 0;
  // A drawn loading frame: "InitEffect" 2, "ShowBackground" on, the effect
  // flag off, the disconnect confirmations of the LAN and internet join, host
  // and single-player pages cleared.
  virtual void showLoadingLook() = 0;
  // The level's loading music, beside the numbered streams: it starts only
  // when the menu's music settings allow it, at the menu music's volume.
  virtual bool isLoadingMusicPlaying() = 0;
  virtual void playLoadingMusic(const std::string& path) = 0;
  virtual void stopLoadingMusic() = 0;
  // The internet join page starts its pending client ("ContinueLoading").
  virtual void continueInternetJoin() = 0;
};

// The application's part beyond IMenuApplication (whose restartKestalexe the
// page restarts through: it keeps passwords off the command line).
class IJoinPageApplication {
 public:
  virtual ~IJoinPageApplication() = default;
  // The display draws no game view while set.
  virtual void setMenuOnly(bool on) = 0;
  // The running game's; empty without one.
  virtual std::string getReconnectPassword() = 0;
  // The levels folder, the level's name and "/".
  virtual std::string getCurrentLevelPath() = 0;
  virtual void checkForPatch() = 0;
  // The display's load counter.
  virtual void refreshLoadCounter(int32_t value) = 0;
};

struct JoinLoadingLinks {
  IJoinPageMenu* menu = nullptr;
  // Null: the menu host's.
  menus::IMenuApplication* application = nullptr;
  IJoinPageApplication* game = nullptr;
  // The "Default" sound group; null: not touched.
  menus::IMenuSound* sound = nullptr;
  // Null: the process's level list.
  menus::LevelList* levels = nullptr;
  // The debriefing page's scoreboard-shown flag; empty: nothing.
  std::function<void()> markScoreboardShown;
};

class JoinPage final : public menus::IJoinPage {
 public:
  // "LoadState".
  static constexpr int32_t c_loadNone = -1, c_loadStarting = 1, c_loadPending = 2, c_loadBriefingDismissed = 3,
                           c_loadBriefingUp = 4, c_loadBriefingFilled = 5, c_loadShowingText = 6;
  // Three wrong passwords cancel the join.
  static constexpr int32_t c_passwordTries = 2;
  // Keyboard key code of Escape.
  static constexpr int c_escapeKey = 1;

  explicit JoinPage(const JoinLoadingLinks& links = {});
  ~JoinPage() override;

  void setLinks(const JoinLoadingLinks& links) { m_links = links; }

  bool registerData() override;
  bool registerFunctions() override;

  // ---- the menu file's functions ----
  bool joinPassword();      // "JoinPassword"
  bool cancelPassword();    // "CancelPassword"
  bool continueLoading();   // "ContinueLoading"
  bool cancelLoading();     // "CancelLoading"
  bool failedToJoin();      // "FailedToJoin"
  bool updateVersion();     // "UpdateVersion"

  // ---- the game, the display and the other pages ----
  // Restarts the program to join the server at address.
  void join(const std::string& address);
  // One drawn loading frame with the load progress in percent.
  void updateLoading(float percent, float frameTime);
  // Ignored once the menu host suppressed errors.
  void reportDisconnect(int32_t reason);
  // Only the first error of a run is shown.
  void showConnectionError(int32_t reason);
  // The client waits for its restarting server, which each probing frame says:
  // the menus cover the game once, with the join page's line asking to wait.
  void showWaitingForServer();
  bool isWaitingForServerShown() const { return m_waitingShown; }
  // "_" shown as blanks; the current level's picture; "TransitionEffect" 6.
  void setLevelName(const std::u16string& text);
  // "BRIEFING_LOADING" and the level's name; the level becomes current.
  std::u16string getLoadingText(const std::string& levelPath, const std::string& levelName);
  void setLevelNameText(const std::u16string& text);
  void setEscapeText(const std::u16string& text);
  void setShowLoadingText(bool on);
  bool cancelJoin();
  // The application's client start: the server wants a password, or the join failed.
  void setShowPassword(int32_t show) { m_showPassword = show; }
  void setShowFailedToJoin(int32_t code) { m_showFailedToJoin = code; }
  // A password the program was started with ("+password", also the one a
  // restart to join carries): the join uses it without the prompt.
  void setPassword(const std::string& password);
  // The address the menu host connects to once a password is entered.
  void setPendingAddress(const std::string& address) { m_pendingAddress = address; }

  // ---- menus::IMenuJoinPage (the menu host) ----
  int32_t getLoadState() override { return m_loadState; }
  // The briefing states end the load and its music.
  void setLoadState(int32_t state) override;
  bool getShowPassword() override { return m_showPassword != 0; }
  bool getShowFailedToJoin() override { return m_showFailedToJoin != 0; }
  // "TransitionEffect".
  int32_t getLoadPhase() override { return m_transitionEffect; }
  void setLoadPhase(int32_t phase) override { m_transitionEffect = phase; }
  // The loading step runs: no pointer.
  bool isPointerHidden() override { return m_loadingStarted; }
  bool isLoadingActive() override { return m_loadingStarted; }
  bool isLoadingTextShown() override { return m_showLoadingText; }
  bool hasPendingConnection() override { return m_passwordEntered; }
  void clearPendingConnection() override { m_passwordEntered = false; }
  std::string getServerAddress() override { return m_pendingAddress; }
  std::string getPassword() override { return m_password; }
  void suppressNextConnectionError() override { m_errorsSuppressed = true; }
  void setLoadingText(const std::u16string& text) override { setLevelName(text); }

  // ---- menus::IHostJoinPage (the host page) and the join pages ----
  void setErrorText(const std::u16string& text) override { setLevelNameText(text); }
  void setInfoText(const std::u16string& text) override { setEscapeText(text); }
  void setLoadPicture(const std::string& picture) override;
  void setTransitionEffect(int32_t value) override { m_transitionEffect = value; }
  void setAttemptCount(int32_t count) { m_passwordAttempts = count; }
  void setShowDefaultLoadingPicture(bool on) { m_showDefaultLoadingPicture = on; }

  float getLoadPercent() const { return m_loadPercent; }
  int32_t getTransitionEffect() const { return m_transitionEffect; }
  int32_t getPasswordAttempts() const { return m_passwordAttempts; }
  bool isLoadingStarted() const { return m_loadingStarted; }
  // The game runs: the loading step is over.
  void clearLoadingStarted() { m_loadingStarted = false; }
  bool isErrorShown() const { return m_errorShown; }
  bool getShowLoadingText() const { return m_showLoadingText; }
  const std::u16string& getLevelNameText() const { return m_levelNameText; }
  const std::u16string& getEscapeText() const { return m_escapeText; }
  const std::string& getLoadPicture() const { return m_loadPicture; }

 private:
  void leaveForMenu();
  void stopLoading();
  menus::LevelList* levels() const;
  // The links' or the menu host's.
  menus::IMenuApplication* application() const;
  void restart(const std::string& options);

  JoinLoadingLinks m_links;
  int32_t m_showPassword = 0;
  std::string m_password;
  glyx::StringData* m_passwordData = nullptr;
  int32_t m_showFailedToJoin = 0;
  float m_loadPercent = 0.0f;
  int32_t m_loadState = 0;
  std::u16string m_levelNameText;
  glyx::WstringData* m_levelNameData = nullptr;
  std::u16string m_escapeText;
  glyx::WstringData* m_escapeData = nullptr;
  int32_t m_transitionEffect = 0;
  std::string m_loadPicture;
  glyx::StringData* m_loadPictureData = nullptr;
  bool m_showDefaultLoadingPicture = false;
  bool m_showLoadingText = false;
  bool m_errorsSuppressed = false;
  bool m_errorShown = false;
  bool m_waitingShown = false;
  bool m_passwordEntered = false;
  int32_t m_passwordAttempts = 0;
  bool m_loadingStarted = false;
  std::string m_pendingAddress;
};

}  // namespace orka::ks
