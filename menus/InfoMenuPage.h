#pragma once
// The briefing: the screen shown while a level loads and until the player
// dismisses it, and again as the in-game info menu. It names the level, the
// game type and the objectives, three lines of the server's settings, up to
// ten comment lines (the host's welcome lines) and the campaign's briefing,
// objectives, hints and picture. Pages never draw: the menu files read the
// texts registered here. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "menus/PageManagers.h"

namespace orka::glyx {
class StringData;
class WstringData;
}  // namespace orka::glyx
namespace orka::menus {
class KsMenu;
struct LevelInfo;
}  // namespace orka::menus

namespace orka::ks {

// The settings of this process's game server the briefing shows.
struct BriefingServerValues {
  float soldierFriendlyFire = 0.0f;
  float ticketRatio = 0.0f;
  int32_t scoreLimit = 0;
  bool allowNoseCamera = true;
};

// What the briefing reads of the running game.
class IBriefingGame {
 public:
  virtual ~IBriefingGame() = default;
  // The game's play mode; 0 without a game.
  virtual int32_t getGamePlayMode() = 0;
  // False when this process runs no game server.
  virtual bool getServerValues(BriefingServerValues& values) = 0;
  // The server settings' play mode (a client holds the server's).
  virtual int32_t getServerSettingsGamePlayMode() = 0;
};

// Where the page reaches the rest of the program. An empty entry is looked up
// in the program's menu host and pages when it is needed, or does nothing.
struct InfoMenuPageLinks {
  IBriefingGame* game = nullptr;
  // Session kind, lexicon and team skins; null: the program's menu host.
  menus::KsMenu* menu = nullptr;
  // The menu host's session kind and lexicon text, in its place.
  std::function<int32_t()> sessionKind;
  std::function<std::u16string(const std::string& key)> lookupText;
  // The join page's "ShowLoadingText", "LoadState" and "TransitionEffect".
  std::function<bool()> loadingTextShown;
  std::function<int32_t()> getLoadState;
  std::function<void(int32_t)> setLoadState;
  std::function<void(int32_t)> setTransitionEffect;
  // The skirmish page's "SkirmishNrOfLives" choice (1 to 4).
  std::function<int32_t()> skirmishLivesChoice;
  // The menu host's end-of-round state and briefing flag.
  std::function<void(int32_t)> setEndOfRoundState;
  std::function<void()> clearBriefingFlag;
  std::function<void()> applyTeamSkins;
  // A skirmish's pause ends; the spawn screen opens.
  std::function<void()> resumeGame;
  std::function<void()> openSpawnScreen;
};

class InfoMenuPage final : public menus::IInfoMenuPage {
 public:
  static constexpr const char* c_infoPath = "InfoMenu";
  static constexpr const char* c_briefingPath = "Briefing";
  static constexpr int32_t c_lines = 10;
  static constexpr int32_t c_ctf = 1, c_conquest = 2, c_tdm = 3, c_coop = 4, c_objectiveMode = 5;

  explicit InfoMenuPage(const InfoMenuPageLinks& links = {});
  ~InfoMenuPage() override;

  void setLinks(const InfoMenuPageLinks& links) { m_links = links; }

  bool registerData() override;
  bool registerFunctions() override;

  // Widens with code page 1252 (never the process locale), so it never fails.
  static std::u16string toWideString(const std::string& text);
  // toWideString with every "_" shown as a blank.
  static std::u16string toWideWithBlanks(const std::string& text);

  // Heading, game type and objectives of the current level; on a host or in a
  // skirmish also the settings lines.
  void updateBriefing() override;
  // "DeActivateInfoMenu": the player leaves the briefing for the spawn screen.
  bool deactivate();
  bool isBriefingShown();
  // Lines 1 to 3: friendlyFire "%", on/off, then lives, tickets "%" or the score limit.
  void setGeneralInfo(float friendlyFire, float second, bool off);
  // The same operation under the name the front end's pages use.
  void formatPercent(float friendlyFire, float second, bool off) { setGeneralInfo(friendlyFire, second, off); }
  // Comment line index + 1; an index outside 0 to 9 is ignored.
  void setComment(int32_t index, const std::string& text);
  void setBriefingText(const std::u16string& text);
  void setCampaignObjectivesText(const std::u16string& text);
  void setHintsText(const std::u16string& text);
  void setBriefingPicture(const std::string& picture);

  // ---- the create-game page's welcome lines (the comment lines) ----
  int32_t getWelcomeLineCount() override { return m_welcomeLineCount; }
  void setWelcomeLineCount(int32_t count) override { m_welcomeLineCount = count; }
  std::string getWelcomeLine(int32_t index) override;
  void setText(int32_t index, const std::string& text) override { setComment(index, text); }

  // ---- read back ----
  const std::u16string& getHeading() const { return m_heading; }
  const std::u16string& getGameType() const { return m_gameType; }
  const std::u16string& getObjectives() const { return m_objectives; }
  const std::u16string& getGeneralInfo(int32_t index) const { return m_generalInfo.at(static_cast<size_t>(index)); }
  const std::string& getComment(int32_t index) const { return m_comments.at(static_cast<size_t>(index)); }

 private:
  menus::KsMenu* menu() const;
  // The link's, or the menu host's.
  void setEndOfRoundState(int32_t state);
  int32_t sessionKind() const;
  std::u16string lookup(const std::string& key) const;
  // A level's text: looked up when the level's texts are keys, else shown with blanks.
  std::u16string levelText(const menus::LevelInfo& level, const std::string& text) const;
  bool loadingTextShown() const;
  void setLoadState(int32_t state);
  int32_t skirmishLives() const;
  void setWide(glyx::WstringData* data, std::u16string& member, const std::u16string& text);

  InfoMenuPageLinks m_links;
  std::u16string m_heading, m_gameType, m_objectives;
  std::array<std::u16string, c_lines> m_generalInfo;
  std::array<std::string, c_lines> m_comments;
  std::u16string m_briefing, m_campaignObjectives, m_hints;
  std::string m_briefingPicture;
  int32_t m_welcomeLineCount = 0;

  glyx::WstringData* m_headingData = nullptr;
  glyx::WstringData* m_gameTypeData = nullptr;
  glyx::WstringData* m_objectivesData = nullptr;
  std::array<glyx::WstringData*, c_lines> m_generalInfoData{};
  std::array<glyx::StringData*, c_lines> m_commentData{};
  glyx::WstringData* m_briefingData = nullptr;
  glyx::WstringData* m_campaignObjectivesData = nullptr;
  glyx::WstringData* m_hintsData = nullptr;
  glyx::StringData* m_briefingPictureData = nullptr;
};

}  // namespace orka::ks
