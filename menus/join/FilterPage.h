#pragma once
// The internet server filter: five typed filters, two switches and a custom
// game. The server name, players, game type and map texts become one query
// expression that the master server filters by; the ping limit, the switches
// and the custom game are tested by the server browser on every server before
// it becomes a row. The values live in the profile's "Filter.con" as "game"
// console lines and come back by running that file. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "menus/PageManagers.h"
#include "menus/join/JoinPageHosts.h"

namespace orka::glyx {
class KsEditData;
class KsListBoxData;
class StringData;
class WstringData;
}  // namespace orka::glyx

namespace orka::menus {
class IMenuModList;
}

namespace orka::ks {

class InternetJoinPage;
class ServerInfoPage;

// The ping comparisons of a parsed ping text; PCNone: invalid or no filter.
enum PingCompare : int32_t { PCNone = 0, PCLess = 1, PCGreater = 2, PCAtLeast = 3, PCAtMost = 4, PCEqual = 5 };

struct PingFilter {
  int32_t compare = PCNone;
  int32_t limit = -1;
};

// What the filter page reaches; a link not given is skipped.
struct FilterPageLinks {
  // Error texts and the lexicon.
  IJoinMenu* menu = nullptr;
  // Settings file locations and the console run of "Filter.con".
  menus::IMenuApplication* application = nullptr;
  IServerBrowser* browser = nullptr;
  // The list it empties and updates; its information page gets the counters.
  InternetJoinPage* internet = nullptr;
  menus::IMenuModList* mods = nullptr;
  // The current profile's folder name; empty: the front-end manager's.
  std::function<std::string()> profileName;
};

class FilterPage final : public menus::IFilterPage, public IJoinFilterPage {
 public:
  static constexpr const char* c_path = "Filter";
  static constexpr const char* c_service = "gamespy";
  static constexpr const char* c_allKey = "FILTER_ALL";
  static constexpr const char* c_fileName = "Filter.con";
  static constexpr const char* c_invalidFilter = "ERROR_INVALID_FILTER";
  // Cells of a custom game row.
  static constexpr int32_t c_iconColumn = 0, c_titleColumn = 1, c_keyColumn = 3;

  explicit FilterPage(const FilterPageLinks& links = {}) : m_links(links) {}

  void setLinks(const FilterPageLinks& links) { m_links = links; }
  const FilterPageLinks& getLinks() const { return m_links; }

  void setSystem(glyx::System* system) override;
  bool registerData() override;
  bool registerFunctions() override;

  // ---- the expression compiler ----
  // One field's text as query terms joined by " and " / " or "; empty when
  // the text is invalid.
  static std::string buildFieldExpression(const std::string& key, const std::string& text,
                                          const std::string& defaultOperator, bool numeric);
  // "~=" and "~" become " LIKE ", "*" becomes "%".
  static std::string toQuerySyntax(const std::string& expression);
  // PCNone for an invalid text.
  static PingFilter parsePingFilter(const std::string& text);

  // ---- GUI functions; each answers true ----
  bool startFilteredUpdate();  // "Filter"
  bool applyFilter();          // "ApplyFilter"
  bool clearFilter();          // "ClearFilter"
  bool selectCustomGameFilter();
  bool scrollUpCustomGameFilterList();
  bool scrollDownCustomGameFilterList();

  // ---- the join pages' face ----
  bool takeSkipNextSelection() override;
  void saveFilters() override;
  void loadFilters() override;
  void fillCustomGameFilterList() override;
  // The applied custom game and switches (copied from the current ones) and the ping limit.
  matchmaking::ServerFilters getFilters() override;

  // ---- the menu host's face: the five edit fields stop editing ----
  void stopEditing() override { clearEditFlags(); }
  void clearEditFlags();

  // ---- the console commands' setters ----
  void setServerFilter(const std::string& text);
  void setPlayersFilter(const std::string& text);
  void setPingFilter(const std::string& text);
  void setGameTypeFilter(const std::string& text);
  void setMapFilter(const std::string& text);
  void setNonPasswordOnlyFilter(bool on) { nonPasswordOnly = on; }
  void setDedicatedOnlyFilter(bool on) { dedicatedOnly = on; }
  // The first row whose key is key becomes the choice; none: nothing changes.
  void setCustomGameFilter(const std::string& key);

  // "Settings/Profiles/<profile>/Filter.con".
  std::string filterFile();
  // The file's lines for the values now held.
  std::string filterText() const;

  glyx::KsListBoxData* getCustomGameList() const { return customGameList; }

  bool skipNextSelection = false;
  std::string serverText, playersText, pingText, gameTypeText, mapText;
  int32_t pingLimit = -1;
  int32_t pingCompare = PCNone;
  bool nonPasswordOnly = false;
  bool dedicatedOnly = false;
  std::string customGameKey;
  std::u16string customGameTitle;
  std::string appliedCustomGameKey;
  bool appliedNonPasswordOnly = false;
  bool appliedDedicatedOnly = false;
  std::string appliedServerText, appliedPlayersText, appliedPingText, appliedMapText, appliedGameTypeText;

  glyx::StringData* serverData = nullptr;
  glyx::StringData* playersData = nullptr;
  glyx::StringData* pingData = nullptr;
  glyx::StringData* gameTypeData = nullptr;
  glyx::StringData* mapData = nullptr;
  glyx::WstringData* customGameData = nullptr;

 private:
  void readTexts();
  void setText(glyx::StringData* data, std::string& text, const std::string& value);
  void showCustomGameTitle(const std::u16string& title);
  void selectRow(int32_t row);
  void clearApplied();
  void showInvalidFilter();
  std::u16string lookupText(const std::string& key) const;

  FilterPageLinks m_links;
  glyx::KsEditData* editData[5] = {};
  glyx::KsListBoxData* customGameList = nullptr;
};

}  // namespace orka::ks
