#include "menus/join/FilterPage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/KsEditData.h"
#include "menus/KsListBoxData.h"
#include "menus/MenuModList.h"
#include "menus/MenuPage.h"
#include "menus/SettingsFiles.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/ServerInfoPage.h"

namespace orka::ks {

namespace {

using menus::getDataString;
using menus::registerPageFunction;
using menus::setDataString;

constexpr float c_white[4] = {1, 1, 1, 1};
// Where a mod's icon sits in its cell.
constexpr float c_iconPlace[4] = {16, 16, -5, 14};

bool isOperatorCharacter(char c) { return c == '=' || c == '!' || c == '<' || c == '>' || c == '~'; }

// The operator at position: a sign with an optional "=", else the default
// (position stays). False when nothing follows one skipped blank.
bool parseOperator(const std::string& text, size_t& position, const std::string& defaultOperator,
                   std::string& op) {
  if (position < text.size() && text[position] == ' ') ++position;
  if (position >= text.size()) return false;
  if (!isOperatorCharacter(text[position])) {
    op = defaultOperator;
    return true;
  }
  op = text[position++];
  if (position < text.size() && text[position] == '=') op += text[position++];
  return true;
}

// One value: a blank ends it outside quotes; a text value comes back quoted.
// The position moves behind what was read, closing quote included. A
// backslash would start a new key of the master server's request, and a
// control character has no place in it: either makes the field invalid.
bool parseValue(const std::string& text, size_t& position, bool numeric, std::string& value) {
  if (position < text.size() && text[position] == ' ') ++position;
  std::string taken;
  bool quoted = false;
  while (position < text.size()) {
    const char c = text[position];
    if (c == '\'') {
      ++position;
      if (quoted) break;
      quoted = true;
      continue;
    }
    if (c == ' ' && !quoted) break;
    if (numeric && (c < '0' || c > '9')) return false;
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || u < 0x20 || u == 0x7f) return false;
    taken += c;
    ++position;
  }
  if (taken.empty()) return false;
  value = numeric ? taken : "'" + taken + "'";
  return true;
}

// The nearer of " and " and " or " from position; false when neither follows.
bool parseConjunction(const std::string& text, size_t& position, std::string& conjunction) {
  const size_t andAt = text.find(" and ", position);
  const size_t orAt = text.find(" or ", position);
  if (andAt == std::string::npos && orAt == std::string::npos) return false;
  if (andAt < orAt) {
    conjunction = " and ";
    position = andAt + conjunction.size();
  } else {
    conjunction = " or ";
    position = orAt + conjunction.size();
  }
  return true;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A decimal integer after optional blanks, up to the first non-digit; 0 when none.
int32_t readInteger(const std::string& text) {
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<int32_t>(value);
}

// A file line carries a text between double quotes: a quote or a control
// character would end or break the line, so each becomes "_". The console
// reads an argument starting "v_" or "c_" (any case) as a variable or
// constant, quoted or not: its "_" becomes "-" so the text reads back.
std::string fileSafe(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || u < 0x20 || u == 0x7f) c = '_';
  }
  if (out.size() >= 2 && out[1] == '_' && (out[0] == 'v' || out[0] == 'V' || out[0] == 'c' || out[0] == 'C'))
    out[1] = '-';
  return out;
}

std::u16string blanksForUnderscores(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'_') c = u' ';
  return text;
}

}  // namespace

// ---- the expression compiler ----

std::string FilterPage::buildFieldExpression(const std::string& key, const std::string& text,
                                             const std::string& defaultOperator, bool numeric) {
  std::string expression;
  size_t position = 0;
  while (position != std::string::npos && position != text.size()) {
    std::string op;
    if (!parseOperator(text, position, defaultOperator, op)) return {};
    expression += key + op;
    std::string value;
    if (!parseValue(text, position, numeric, value)) return {};
    if (op == "~" && value.size() > 1 && value[value.size() - 2] != '*') value.insert(value.size() - 1, "*");
    expression += value;
    std::string conjunction;
    if (!parseConjunction(text, position, conjunction)) break;
    // A conjunction with no term behind it.
    if (position == text.size()) return {};
    expression += conjunction;
  }
  return toQuerySyntax(expression);
}

std::string FilterPage::toQuerySyntax(const std::string& expression) {
  std::string out = expression;
  replaceAll(out, "~=", " LIKE ");
  replaceAll(out, "~", " LIKE ");
  replaceAll(out, "*", "%");
  return out;
}

PingFilter FilterPage::parsePingFilter(const std::string& text) {
  PingFilter filter;
  if (text.size() < 2) return filter;
  int32_t compare = PCLess;
  size_t start = 1;
  switch (text[0]) {
    case '>': compare = PCGreater; break;
    case '<': compare = PCLess; break;
    case '=': compare = PCEqual; break;
    default: start = 0; break;
  }
  if (text.size() > 2) {
    size_t examined = 1;
    // A sign, a blank and one digit ("< 5") reads as that comparison too.
    if (text[1] == ' ') {
      ++start;
      examined = 2;
    }
    if (text[examined] == '=') {
      if (compare == PCGreater) compare = PCAtLeast;
      else if (compare == PCLess) compare = PCAtMost;
      else compare = PCNone;
      ++start;
    }
  }
  const int32_t limit = start < text.size() ? readInteger(text.substr(start)) : 0;
  if (compare == PCNone || limit == 0) return filter;
  filter.compare = compare;
  filter.limit = limit;
  return filter;
}

// ---- registration ----

void FilterPage::setSystem(glyx::System* system) {
  MenuPage::setSystem(system);
  clearApplied();
}

bool FilterPage::registerData() {
  glyx::System& system = *m_system;
  serverData = menus::registerStringData(system, serverText, "ServerFilter", c_path);
  playersData = menus::registerStringData(system, playersText, "PlayersFilter", c_path);
  pingData = menus::registerStringData(system, pingText, "PingFilter", c_path);
  gameTypeData = menus::registerStringData(system, gameTypeText, "GameFilter", c_path);
  mapData = menus::registerStringData(system, mapText, "MapFilter", c_path);
  const char* const editNames[5] = {"FilterServerEditData", "FilterPlayersEditData", "FilterPingEditData",
                                    "FilterGameTypeEditData", "FilterMapEditData"};
  for (int i = 0; i < 5; ++i) {
    editData[i] = menus::registerEditData(system, editNames[i], c_path);
    if (!editData[i]) return false;
  }
  menus::registerBoolData(system, &nonPasswordOnly, "NonPasswordFilter", c_path);
  menus::registerBoolData(system, &dedicatedOnly, "DedicatedOnlyFilter", c_path);
  customGameData = menus::registerWstringData(system, customGameTitle, "CustomGameFilter", c_path);
  customGameList = menus::registerListModel(system, "CustomGameFilterList", c_path);
  if (!customGameList) return false;
  customGameList->addRow(8);
  customGameList->addRow(200);
  customGameList->addEmptyRow();
  return true;
}

bool FilterPage::registerFunctions() {
  glyx::System& system = *m_system;
  registerPageFunction(system, "Filter", this, &FilterPage::startFilteredUpdate, c_path);
  registerPageFunction(system, "ApplyFilter", this, &FilterPage::applyFilter, c_path);
  registerPageFunction(system, "ClearFilter", this, &FilterPage::clearFilter, c_path);
  registerPageFunction(system, "SelectCustomGameFilter", this, &FilterPage::selectCustomGameFilter, c_path);
  registerPageFunction(system, "ScrollUpCustomGameFilterList", this, &FilterPage::scrollUpCustomGameFilterList,
                       c_path);
  registerPageFunction(system, "ScrollDownCustomGameFilterList", this,
                       &FilterPage::scrollDownCustomGameFilterList, c_path);
  return true;
}

// ---- small parts ----

std::u16string FilterPage::lookupText(const std::string& key) const {
  if (m_links.menu) return m_links.menu->lookupText(key);
  return tes2::widenCodePage1252(key);
}

void FilterPage::setText(glyx::StringData* data, std::string& text, const std::string& value) {
  text = m_system ? setDataString(*m_system, data, value) : value;
}

void FilterPage::readTexts() {
  if (!m_system) return;
  auto read = [this](glyx::StringData* data, std::string& text) {
    if (data) text = getDataString(*m_system, *data);
  };
  read(serverData, serverText);
  read(playersData, playersText);
  read(pingData, pingText);
  read(gameTypeData, gameTypeText);
  read(mapData, mapText);
}

void FilterPage::showCustomGameTitle(const std::u16string& title) {
  customGameTitle = m_system ? menus::setDataWstring(*m_system, customGameData, title) : title;
}

void FilterPage::selectRow(int32_t row) {
  if (!customGameList) return;
  customGameList->setSelected(row);
  customGameList->setSelectedRow(row);
}

void FilterPage::clearApplied() {
  appliedCustomGameKey.clear();
  appliedNonPasswordOnly = false;
  appliedDedicatedOnly = false;
  appliedServerText.clear();
  appliedPlayersText.clear();
  appliedPingText.clear();
  appliedMapText.clear();
  appliedGameTypeText.clear();
}

void FilterPage::showInvalidFilter() {
  if (m_links.menu) m_links.menu->showErrorText(c_invalidFilter);
}

void FilterPage::clearEditFlags() {
  if (!m_system) return;
  for (glyx::KsEditData* edit : editData)
    if (edit) edit->clearFlag(*m_system);
}

// ---- GUI functions ----

bool FilterPage::startFilteredUpdate() {
  skipNextSelection = true;
  InternetJoinPage* internet = m_links.internet;
  if (internet) {
    internet->clearList();
    if (ServerInfoPage* info = internet->getServerInfoPage()) info->clearCounters();
  }
  readTexts();

  std::string expression;
  auto add = [&](const std::string& key, const std::string& text, const char* op, bool numeric) {
    if (text.empty()) return true;
    const std::string field = buildFieldExpression(key, text, op, numeric);
    if (field.empty()) return false;
    expression += expression.empty() ? field : " and " + field;
    return true;
  };
  if (!add("hostname", serverText, "~", false) || !add("numplayers", playersText, ">", true)) {
    showInvalidFilter();
    return true;
  }
  if (pingText.empty()) {
    pingLimit = -1;
    pingCompare = PCNone;
  } else {
    const PingFilter ping = parsePingFilter(pingText);
    if (ping.compare == PCNone) {
      pingLimit = -1;
      pingCompare = PCNone;
      showInvalidFilter();
      return true;
    }
    pingLimit = ping.limit;
    pingCompare = ping.compare;
  }
  if (!add("gametype", gameTypeText, "~", false) || !add("mapname", mapText, "~", false)) {
    showInvalidFilter();
    return true;
  }

  if (expression.empty()) {
    if (internet) internet->updateInternetServers();
    return true;
  }
  if (internet && internet->isUpdating()) internet->postHideInternetServers();
  if (IServerBrowser* browser = m_links.browser) {
    browser->stopUpdate(c_service);
    browser->serverListInfoUpdate(c_service, "(" + expression + ")", matchmaking::QTInfo);
  }
  return true;
}

bool FilterPage::applyFilter() {
  customGameKey = customGameList ? customGameList->getKeyText(c_keyColumn) : std::string();
  appliedCustomGameKey = customGameKey;
  appliedNonPasswordOnly = nonPasswordOnly;
  appliedDedicatedOnly = dedicatedOnly;
  readTexts();
  if (!serverText.empty() || !playersText.empty() || !pingText.empty() || !gameTypeText.empty() ||
      !mapText.empty()) {
    appliedServerText = serverText;
    appliedPlayersText = playersText;
    appliedPingText = pingText;
    appliedMapText = mapText;
    appliedGameTypeText = gameTypeText;
    return startFilteredUpdate();
  }
  // No text filter left: the ping filter goes too.
  pingLimit = -1;
  pingCompare = PCNone;
  if (InternetJoinPage* internet = m_links.internet) {
    internet->reloadFromCache();
    if (ServerInfoPage* info = internet->getServerInfoPage()) {
      info->clearCounters();
      info->clearTexts();
    }
  }
  return true;
}

bool FilterPage::clearFilter() {
  customGameKey.clear();
  setText(serverData, serverText, "");
  setText(playersData, playersText, "");
  setText(pingData, pingText, "");
  setText(gameTypeData, gameTypeText, "");
  setText(mapData, mapText, "");
  nonPasswordOnly = false;
  dedicatedOnly = false;
  selectRow(0);
  if (customGameList) showCustomGameTitle(customGameList->getWideCellText(c_titleColumn, 0));
  clearApplied();
  saveFilters();
  return true;
}

bool FilterPage::selectCustomGameFilter() {
  if (!customGameList) return true;
  showCustomGameTitle(customGameList->getWideKeyText(c_titleColumn));
  customGameKey = customGameList->getKeyText(c_keyColumn);
  return true;
}

bool FilterPage::scrollUpCustomGameFilterList() {
  if (customGameList) customGameList->scrollUp();
  return true;
}

bool FilterPage::scrollDownCustomGameFilterList() {
  if (customGameList) customGameList->scrollDown();
  return true;
}

// ---- the join pages' face ----

bool FilterPage::takeSkipNextSelection() {
  const bool skip = skipNextSelection;
  skipNextSelection = false;
  return skip;
}

void FilterPage::fillCustomGameFilterList() {
  if (!customGameList) return;
  glyx::KsListBoxData& list = *customGameList;
  list.clear();
  const auto [r, g, b, a] = c_white;
  list.addTextCell(c_iconColumn, "", r, g, b, a);
  list.addWideTextCell(c_titleColumn, lookupText(c_allKey).c_str(), r, g, b, a);
  list.addTextCell(c_keyColumn, c_allKey, r, g, b, a);
  if (!m_links.mods) return;
  int32_t row = 1;
  for (const menus::MenuModInfo& mod : m_links.mods->getModList()) {
    const std::u16string title = blanksForUnderscores(lookupText(mod.customGameName));
    glyx::PictureHandle icon =
        m_system && !mod.serverInfoPicture.empty() ? list.getTexture(*m_system, mod.serverInfoPicture.c_str())
                                                   : nullptr;
    list.addPictureCell(c_iconColumn, icon, c_iconPlace[0], c_iconPlace[1], c_iconPlace[2], c_iconPlace[3]);
    list.addWideTextCell(c_titleColumn, title.c_str(), r, g, b, a);
    list.addTextCell(c_keyColumn, mod.customGameName.c_str(), r, g, b, a);
    if (mod.customGameName == customGameKey) {
      selectRow(row);
      showCustomGameTitle(title);
    }
    ++row;
  }
}

matchmaking::ServerFilters FilterPage::getFilters() {
  appliedCustomGameKey = customGameKey;
  appliedNonPasswordOnly = nonPasswordOnly;
  appliedDedicatedOnly = dedicatedOnly;
  matchmaking::ServerFilters filters;
  filters.pingValue = pingLimit;
  filters.pingMode = pingCompare;
  filters.mod = appliedCustomGameKey;
  filters.password = appliedNonPasswordOnly;
  filters.dedicated = appliedDedicatedOnly;
  return filters;
}

// ---- the console commands' setters ----

void FilterPage::setServerFilter(const std::string& text) { setText(serverData, serverText, text); }
void FilterPage::setPlayersFilter(const std::string& text) { setText(playersData, playersText, text); }
void FilterPage::setPingFilter(const std::string& text) { setText(pingData, pingText, text); }
void FilterPage::setGameTypeFilter(const std::string& text) { setText(gameTypeData, gameTypeText, text); }
void FilterPage::setMapFilter(const std::string& text) { setText(mapData, mapText, text); }

void FilterPage::setCustomGameFilter(const std::string& key) {
  if (!customGameList) return;
  const int32_t rows = customGameList->getColumnCount();
  for (int32_t row = 0; row < rows; ++row) {
    if (customGameList->getCellText(c_keyColumn, static_cast<unsigned>(row)) != key) continue;
    selectRow(row);
    customGameKey = key;
    showCustomGameTitle(customGameList->getWideCellText(c_titleColumn, static_cast<unsigned>(row)));
    return;
  }
}

// ---- "Filter.con" ----

std::string FilterPage::filterFile() {
  std::string profile;
  if (m_links.profileName) {
    profile = m_links.profileName();
  } else if (menus::FrontEndManager* manager = menus::frontEndManager()) {
    profile = manager->getProfileName();
  }
  return "Settings/Profiles/" + profile + "/" + c_fileName;
}

std::string FilterPage::filterText() const {
  menus::SettingsText text;
  text.line("rem *** Saved Filters ***");
  text.line("game.setServerFilter \"" + fileSafe(serverText) + "\"");
  text.line("game.setPlayersFilter \"" + fileSafe(playersText) + "\"");
  text.line("game.setPingFilter \"" + fileSafe(pingText) + "\"");
  text.line("game.setGameTypeFilter \"" + fileSafe(gameTypeText) + "\"");
  text.line("game.setMapFilter \"" + fileSafe(mapText) + "\"");
  text.format("game.setNonPasswordOnlyFilter %d", nonPasswordOnly ? 1 : 0);
  text.format("game.setDedicatedOnlyFilter %d", dedicatedOnly ? 1 : 0);
  text.line("game.setCustomGameFilter \"" + fileSafe(customGameKey) + "\"");
  return text.text();
}

void FilterPage::saveFilters() {
  if (customGameList) customGameKey = customGameList->getKeyText(c_keyColumn);
  // A file that does not open is skipped without a word.
  menus::SettingsFiles(m_links.application).writeFile(filterFile(), filterText());
}

void FilterPage::loadFilters() {
  menus::SettingsFiles(m_links.application).runFile(filterFile());
  fillCustomGameFilterList();
}

}  // namespace orka::ks
