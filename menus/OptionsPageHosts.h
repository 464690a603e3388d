#pragma once
// What the profile and the general options pages reach outside themselves:
// the menu host, the in-game tool-tip page, the controls, sound, video,
// campaign and internet join pages, and the texts of the current language.
// Their owners implement these faces and hand them to the pages; a face a page
// has not been given is skipped. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace orka::menus {

class ChatSettings;
class IKsHudNode;
class IMenuApplication;
class IMenuGame;

// The menu host as the option pages use it.
class IOptionsMenu {
 public:
  virtual ~IOptionsMenu() = default;
  // -1 none, 0 skirmish, 1 and 4 campaign, 2 joined, 3 hosting.
  virtual int32_t getSessionKind() = 0;
  // True while a full-screen movie plays.
  virtual bool isMovieRunning() = 0;
  virtual void showErrorText(const std::string& key) = 0;
  virtual void playMenuOk() = 0;
  virtual void playMenuCancel() = 0;
  virtual void playMenuInvalid() = 0;
  virtual void playMenuHighLight() = 0;
  // The menu's "Exit": the program ends.
  virtual void exitProgram() = 0;
  // Null until the HUD exists.
  virtual IKsHudNode* getHudNode() = 0;
  // The chat settings written with the general options; null: none written.
  virtual ChatSettings* getChatSettings() = 0;
};

// The in-game tool-tip page.
class IToolTipPage {
 public:
  virtual ~IToolTipPage() = default;
  virtual void hideToolTip() = 0;
  // Tool tips switched on or off for the game.
  virtual void setToolTipsOn(bool on) = 0;
  virtual void setText(const std::u16string& first, const std::u16string& second) = 0;
  // "ShowRadioToolTip".
  virtual void setShowRadioToolTip(bool on) = 0;
};

// The controls page as the option pages use it.
class IOptionsControlsPage {
 public:
  virtual ~IOptionsControlsPage() = default;
  // The name of the key bound to the tool-tip switch.
  virtual std::u16string getToolTipKeyName() = 0;
  // The four control groups run from the current profile's files.
  virtual void loadControlGroups() = 0;
  virtual void reloadControlGroups() = 0;
  // After a profile switch.
  virtual void updateControlGroups() = 0;
};

// The values the sound and the video page had applied to the running sound and
// renderer, their files and their saves without confirmation.
class IOptionsSoundPage {
 public:
  virtual ~IOptionsSoundPage() = default;
  virtual int32_t getAppliedQuality() = 0;
  virtual int32_t getAppliedDetail() = 0;
  virtual void setAppliedQuality(int32_t value) = 0;
  virtual void setAppliedDetail(int32_t value) = 0;
  virtual void loadOptions() = 0;
  virtual void applyOptions() = 0;
  virtual void saveWithoutConfirmation() = 0;
};

class IOptionsVideoPage {
 public:
  virtual ~IOptionsVideoPage() = default;
  virtual int32_t getAppliedLightmaps() = 0;
  virtual int32_t getAppliedDetailTexture() = 0;
  virtual void setAppliedLightmaps(bool on) = 0;
  virtual void setAppliedDetailTexture(int32_t value) = 0;
  virtual void loadOptions() = 0;
  virtual void applyOptions() = 0;
  virtual void saveWithoutConfirmation() = 0;
  // Runs its pointer file ("ResetVideoOptions").
  virtual void resetOptions() = 0;
};

class IOptionsCampaignPage {
 public:
  virtual ~IOptionsCampaignPage() = default;
  // The saved campaigns of the current profile listed anew.
  virtual void reloadSavedCampaigns() = 0;
};

// The internet join page's default server address.
class IDefaultServerAddress {
 public:
  virtual ~IDefaultServerAddress() = default;
  virtual void getDefaultIp(std::string& address, int32_t& port) = 0;
  virtual void setDefaultIp(const std::string& address, int32_t port) = 0;
};

// Lexicon texts of the current language; empty functions: the process's lexicons.
struct OptionsTexts {
  std::function<std::string(const std::string& key)> lookup;
  std::function<std::u16string(const std::string& key)> lookupWide;

  std::string text(const std::string& key) const;
  std::u16string wideText(const std::string& key) const;
};

// The process's menu host and what it was built with; null without one. The
// pages use them for the links they were not given.
IOptionsMenu* processOptionsMenu();
IMenuApplication* processMenuApplication();
IMenuGame* processMenuGame();

}  // namespace orka::menus
