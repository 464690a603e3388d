// The menu host's message lists, ignore list and single-line texts.
//
// "ChatMessages" holds three areas of lines: kills at the bottom, game
// information above them and chat on top, one empty line between two areas.
// Each area keeps its newest lines; the oldest goes to the console when it is
// pushed out or times out, so the console keeps the history.
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/menu/Tes2System.h"
#include "glyx/StringData.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenu.h"

namespace orka::menus {

namespace {

constexpr int32_t c_maxLines = 12;
constexpr int32_t c_listLines = 15;
constexpr int32_t c_lineHeight = 14;
constexpr int32_t c_firstRowY = 17;
constexpr int32_t c_chatArea = 0, c_gameInfoArea = 1, c_killArea = 2;
// Row 0 holds the team pictures, row 1 the texts.
constexpr unsigned c_pictureRow = 0, c_textRow = 1;

const char* const c_tooHigh = "Error: Value to high! Total number of lines may not be higher than: 12";
const char* const c_oldStyle = "Error: You are using the old chat list style!";

int32_t rowY(int32_t startLine) { return startLine * c_lineHeight + c_firstRowY; }

struct BlendName {
  const char* name;
  int32_t value;
};

// In the order names are tried; 9 is read only without its underscore.
constexpr BlendName c_readNames[] = {
    {"ONE", 2},
    {"ZERO", 1},
    {"SRC_ALPHA", 7},
    {"ONE_MINUS_SRC_ALPHA", 8},
    {"DSTALPHA", 9},
    {"ONE_MINUS_DST_ALPHA", 10},
    {"SRC_COLOR", 3},
    {"ONE_MINUS_SRC_COLOR", 4},
    {"DST_COLOR", 5},
    {"ONE_MINUS_DST_COLOR", 6},
    {"SRC_ALPHA_SATURATE", 11},
};

constexpr const char* c_writtenNames[] = {
    "",          "ZERO",          "ONE",       "SRC_COLOR",           "ONE_MINUS_SRC_COLOR", "DST_COLOR",
    "ONE_MINUS_DST_COLOR", "SRC_ALPHA", "ONE_MINUS_SRC_ALPHA", "DST_ALPHA", "ONE_MINUS_DST_ALPHA",
    "SRC_ALPHA_SATURATE",
};

}  // namespace

// ---- helpers that reach the application, the game and the pages ----

namespace {

bool isDedicated(const KsMenuLinks& links) { return links.application && links.application->isDedicatedServer(); }
bool gameExists(const KsMenuLinks& links) { return links.game && links.game->gameExists(); }

// A shown text goes to its data object; without a GUI system there is none to hold it.
void setWideData(glyx::System* system, glyx::WstringData* data, const std::u16string& text) {
  if (system && data) data->setWstring(*system, text.c_str());
}
void setNarrowData(glyx::System* system, glyx::StringData* data, const std::string& text) {
  if (system && data) data->setString(*system, text.c_str());
}

}  // namespace

void KsMenu::printToConsole(const std::string& text) {
  if (m_links.application) m_links.application->printToConsole(text);
}

// ---- adding lines ----

void KsMenu::addPlayerMessage(const std::u16string& text, int32_t playerId, int32_t team) {
  if (isOnIgnoreList(playerId)) return;
  const bool buddy = m_hudNode && m_hudNode->isBuddy(playerId);
  const int32_t kind = team != 0 ? team + 2 : 0;
  if (oldListStyle)
    addMessageLine(text, kind, c_killArea, oldListLines, buddy);
  else
    addMessageLine(text, kind, c_chatArea, lineCounts[c_chatArea], buddy);
  if (levelSetUpDone)
    if (IMenuSoundObject* sound = getSoundObject(c_gamePlaySound)) sound->fireTrigger(5);
}

void KsMenu::addGameInfoMessage(const std::u16string& text, int32_t kind) {
  if (oldListStyle)
    addMessageLine(text, kind, c_killArea, oldListLines, false);
  else
    addMessageLine(text, kind, c_gameInfoArea, lineCounts[c_gameInfoArea], false);
}

void KsMenu::addRadioMessage(const std::u16string& text, int32_t playerId, int32_t kind) {
  const bool buddy = m_hudNode && m_hudNode->isBuddy(playerId);
  if (oldListStyle)
    addMessageLine(text, kind, c_killArea, oldListLines, buddy);
  else
    addMessageLine(text, kind, c_chatArea, lineCounts[c_chatArea], buddy);
}

void KsMenu::addKillMessage(const std::u16string& text, int32_t playerId, int32_t kind) {
  const bool buddy = m_hudNode && m_hudNode->isBuddy(playerId);
  addMessageLine(text, kind, c_killArea, oldListStyle ? oldListLines : lineCounts[c_killArea], buddy);
}

void KsMenu::addMessageByType(const std::string& text, int32_t type, int32_t playerId) {
  const std::u16string wide = toWideString(text);
  switch (type) {
    case 1:
      addPlayerMessage(wide, playerId, 0);
      break;
    case 2:
      addGameInfoMessage(wide, 0);
      break;
    case 3:
      addRadioMessage(wide, playerId, 0);
      break;
    case 4:
      addKillMessage(wide, playerId, 0);
      break;
    default:
      break;
  }
}

void KsMenu::addMessageLine(const std::u16string& text, int32_t kind, int32_t area, int32_t capacity, bool buddy) {
  if (!levelSetUpDone) {
    if (m_hudNode) m_hudNode->runLevelSetUp();
    levelSetUpDone = true;
  }
  if (isDedicated(m_links) || area < 0 || area > 2) return;

  glyx::KsListBoxData* list = m_chatMessages;
  if (list) {
    const int32_t cached = oldListStyle ? oldListLines : lineCounts[0] + lineCounts[1] + lineCounts[2];
    if (list->renderCacheEntries != cached) list->setRenderCache(cached);
  }

  MessageArea& target = areas[static_cast<size_t>(area)];
  // Normally one line goes; more only if the area had grown past its capacity.
  while (target.count >= capacity && target.count > 0) removeOldestLine(area);
  const int32_t line = target.startLine + target.count;

  if (list && line >= 0) {
    // A list emptied from outside gets its lines back, so the cell lands at its line.
    while (list->getColumnCount() <= line) {
      list->addTextCell(c_pictureRow, "", 1, 1, 1, 1);
      list->addTextCell(c_textRow, "", 1, 1, 1, 1);
    }
    MessageColor color = normalChatColor;
    if (kind == 1 || kind == 3) color = axisRadioColor;
    if (kind == 2 || kind == 4) color = alliedRadioColor;
    if (buddy) color = {0.0f, 1.0f, 0.0f};
    const auto index = static_cast<unsigned>(line);
    if (kind == 0) {
      list->setTextCell(c_pictureRow, index, "", 1, 1, 1, 1);
      list->setWideTextCell(c_textRow, index, text.c_str(), color.red, color.green, color.blue, 1);
    } else if (kind >= 1 && kind <= 4) {
      glyx::StringData* flag = (kind == 1 || kind == 3) ? axisTicketFlagData : alliedTicketFlagData;
      const bool named = flag && flag->text() && *flag->text();
      glyx::PictureHandle picture = m_system && named ? list->getTexture(*m_system, flag->text()) : nullptr;
      list->setPictureCell(c_pictureRow, index, picture, 16, 16, 0, 11);
      list->setWideTextCell(c_textRow, index, text.c_str(), color.red, color.green, color.blue, 1);
    }
  }
  ++target.count;
  target.timer = 0;
  rowHeights[static_cast<size_t>(area)] = target.count * c_lineHeight;
}

void KsMenu::removeOldestLine(int32_t area) {
  if (area < 0 || area > 2) return;
  MessageArea& target = areas[static_cast<size_t>(area)];
  if (target.count <= 0) return;
  if (glyx::KsListBoxData* list = m_chatMessages) {
    const auto first = static_cast<unsigned>(target.startLine);
    const std::u16string oldest = list->getWideCellText(c_textRow, first);
    if (!oldest.empty()) printToConsole(toNarrowString(oldest));
    if (target.count == 1) {
      list->blankLine(first);
    } else {
      for (int32_t from = target.startLine + 1; from < target.startLine + target.count; ++from)
        list->moveLine(static_cast<unsigned>(from), static_cast<unsigned>(from - 1));
    }
  }
  --target.count;
}

void KsMenu::tickMessageLines(float seconds) {
  for (size_t i = 0; i < areas.size(); ++i) {
    MessageArea& area = areas[i];
    if (area.count <= 0) continue;
    area.timer += seconds;
    if (area.timer > removeTime) {
      removeOldestLine(static_cast<int32_t>(i));
      area.timer = 0;
      rowHeights[i] = area.count * c_lineHeight;
    }
  }
}

// ---- clearing and the layout ----

void KsMenu::clearMessages() {
  if (m_chatMessages) m_chatMessages->clear();
  resetMessageLayout();
  setNarrowData(m_system, chatBoxData, "");
  if (!isDedicated(m_links)) {
    showServerMessageFlag = false;
    serverMessage.clear();
    setNarrowData(m_system, serverMessageData, "");
  }
  rowHeights = {0, 0, 0};
}

void KsMenu::clearMessageLines() {
  if (glyx::KsListBoxData* list = m_chatMessages) {
    const int lines = list->getColumnCount();
    for (int line = 0; line < lines; ++line) {
      const std::u16string text = list->getWideCellText(c_textRow, static_cast<unsigned>(line));
      if (!text.empty()) printToConsole(toNarrowString(text));
      list->blankLine(static_cast<unsigned>(line));
    }
  }
  rowHeights = {0, 0, 0};
  for (MessageArea& area : areas) {
    area.count = 0;
    area.timer = 0;
  }
}

void KsMenu::layOutMessageAreas() {
  areas[c_killArea].startLine = 0;
  areas[c_gameInfoArea].startLine = lineCounts[c_killArea] + 1;
  areas[c_chatArea].startLine = areas[c_gameInfoArea].startLine + lineCounts[c_gameInfoArea] + 1;
  for (size_t i = 0; i < areas.size(); ++i) rowYs[i] = rowY(areas[i].startLine);
}

void KsMenu::resetMessageLayout() {
  for (size_t i = 0; i < areas.size(); ++i) {
    areas[i].capacity = lineCounts[i];
    areas[i].count = 0;
    areas[i].timer = 0;
  }
  layOutMessageAreas();
  if (glyx::KsListBoxData* list = m_chatMessages) {
    while (list->getColumnCount() < c_listLines) {
      list->addTextCell(c_pictureRow, "", 1, 1, 1, 1);
      list->addTextCell(c_textRow, "", 1, 1, 1, 1);
    }
  }
  rowHeights = {0, 0, 0};
}

void KsMenu::setMessageRenderCache(int32_t lines) {
  if (m_chatMessages) m_chatMessages->setRenderCache(lines);
}

// ---- line counts and style ----

bool KsMenu::oldStyleRefusesCounts() {
  if (!oldListStyle || styleChangeRunning) return false;
  // Writing the general options sets every count, whatever the style.
  return !(m_pages.generalOptions && m_pages.generalOptions->isSaving());
}

void KsMenu::saveChatOptions() {
  if (gameExists(m_links) && m_pages.generalOptions) m_pages.generalOptions->save();
}

void KsMenu::setMessageLineCounts(int32_t chat, int32_t gameInfo, int32_t kill) {
  // 64 bits: huge script values must not wrap below the limit.
  if (static_cast<int64_t>(chat) + gameInfo + kill > c_maxLines) {
    printToConsole(c_tooHigh);
    return;
  }
  if (chat < 1 || gameInfo < 1 || kill < 1) {
    printToConsole("Error: Each value must be at least 1!");
    return;
  }
  if (oldStyleRefusesCounts()) {
    printToConsole(c_oldStyle);
    return;
  }
  setMessageRenderCache(chat + gameInfo + kill);
  layoutForced = true;
  lineCounts = {chat, gameInfo, kill};
  setKillLines(kill);
  setGameInfoLines(gameInfo);
  setChatLines(chat);
  layoutForced = false;
}

void KsMenu::setAreaLines(int32_t area, int32_t lines) {
  if (oldStyleRefusesCounts()) {
    printToConsole(c_oldStyle);
    return;
  }
  if (lines <= 0) {
    printToConsole("Error: Value must be at least 1!");
    return;
  }
  int64_t total = lines;
  for (int32_t other = 0; other < 3; ++other)
    if (other != area) total += lineCounts[static_cast<size_t>(other)];
  if (total > c_maxLines) {
    printToConsole(c_tooHigh);
    return;
  }
  if (lines == lineCounts[static_cast<size_t>(area)] && !layoutForced) return;
  clearMessageLines();
  lineCounts[static_cast<size_t>(area)] = lines;
  areas[static_cast<size_t>(area)].capacity = lines;
  // Every area moves: a larger kill area would otherwise run into the others.
  layOutMessageAreas();
  setMessageRenderCache(lineCounts[0] + lineCounts[1] + lineCounts[2]);
  saveChatOptions();
}

void KsMenu::setChatLines(int32_t lines) { setAreaLines(c_chatArea, lines); }
void KsMenu::setGameInfoLines(int32_t lines) { setAreaLines(c_gameInfoArea, lines); }
void KsMenu::setKillLines(int32_t lines) { setAreaLines(c_killArea, lines); }

void KsMenu::applyMessageLineCounts() { setMessageLineCounts(lineCounts[0], lineCounts[1], lineCounts[2]); }

void KsMenu::setOldChatListStyle(bool on) {
  styleChangeRunning = true;
  if (on != oldListStyle) {
    if (on) {
      setMessageRenderCache(oldListLines);
      printToConsole("Switching to old chatlist style!");
    } else {
      setMessageRenderCache(lineCounts[0] + lineCounts[1] + lineCounts[2]);
      printToConsole("Switching to new chatlist style!");
    }
    clearMessageLines();
  }
  oldListStyle = on;
  saveChatOptions();
  styleChangeRunning = false;
}

void KsMenu::setOldChatListHistory(int32_t lines) {
  if (lines > c_maxLines) {
    printToConsole(c_tooHigh);
    return;
  }
  if (lines <= 0) {
    printToConsole("Error: Value has to be at least 1!");
    return;
  }
  if (lines == oldListLines) return;
  if (!oldListStyle) {
    printToConsole("Error: You are using the new chat list style! Please swicth first!");
    return;
  }
  clearMessageLines();
  oldListLines = lines;
  setMessageRenderCache(lines);
  saveChatOptions();
}

void KsMenu::setMessageRemoveTime(float seconds) {
  // A NaN from a script would pass a plain clamp unchanged.
  removeTime = seconds >= 1.0f ? std::min(seconds, 10.0f) : 1.0f;
  saveChatOptions();
}

std::string KsMenu::describeMessageLines() const {
  return "number of lines used: " + std::to_string(lineCounts[0] + lineCounts[1] + lineCounts[2]) +
         "\nchat message history size: " + std::to_string(lineCounts[c_chatArea]) +
         "\ngameInfo message history size: " + std::to_string(lineCounts[c_gameInfoArea]) +
         "\nkill message history size: " + std::to_string(lineCounts[c_killArea]) + "\n";
}

// ---- ignore list and radio switches ----

void KsMenu::addToIgnoreList(int32_t playerId) {
  if (isOnIgnoreList(playerId)) {
    printToConsole("Error: Player is already ignored!");
    return;
  }
  if (!m_links.game || !m_links.game->playerExists(playerId)) {
    printToConsole("Error: Could not locate player: " + std::to_string(playerId));
    return;
  }
  ignoreList.push_back(playerId);
}

void KsMenu::removeFromIgnoreList(int32_t playerId) {
  const auto found = std::find(ignoreList.begin(), ignoreList.end(), playerId);
  if (found != ignoreList.end()) ignoreList.erase(found);
}

bool KsMenu::isOnIgnoreList(int32_t playerId) const {
  return std::find(ignoreList.begin(), ignoreList.end(), playerId) != ignoreList.end();
}

std::string KsMenu::listIgnoredPlayers() {
  std::string out;
  for (auto it = ignoreList.begin(); it != ignoreList.end();) {
    // Players who left are forgotten on the way.
    if (!m_links.game || !m_links.game->playerExists(*it)) {
      it = ignoreList.erase(it);
      continue;
    }
    out += "id: " + std::to_string(*it) + " name: " + m_links.game->getPlayerName(*it) + "\n";
    ++it;
  }
  return out;
}

void KsMenu::setIgnoreRadioText(bool on) {
  ignoreRadioText = on;
  saveChatOptions();
}

void KsMenu::setIgnoreRadioAudio(bool on) {
  ignoreRadioAudio = on;
  saveChatOptions();
}

void KsMenu::setIgnoreRadioAudioAndText(bool on) {
  ignoreRadioText = on;
  ignoreRadioAudio = on;
  saveChatOptions();
}

std::string KsMenu::describeRadioIgnore() const {
  return "ignore radio text: " + std::to_string(ignoreRadioText ? 1 : 0) +
         "\nignore radio audio: " + std::to_string(ignoreRadioAudio ? 1 : 0) + "\n";
}

// ---- single-line texts ----

void KsMenu::showStatusMessage(const std::u16string& text) {
  statusMessage = text;
  showStatusMessageFlag = true;
  setWideData(m_system, statusMessageData, text);
}

void KsMenu::hideStatusMessage() {
  if (statusMessage.empty()) return;
  statusMessage.clear();
  showStatusMessageFlag = false;
  setWideData(m_system, statusMessageData, statusMessage);
}

void KsMenu::showPauseMessage() {
  if (!m_links.application || !m_links.application->pauseMessageRequested()) return;
  pauseMessage = lookupText("GAME_PAUSE");
  showPauseMessageFlag = true;
  setWideData(m_system, pauseMessageData, pauseMessage);
}

void KsMenu::hidePauseMessage() {
  if (pauseMessage.empty()) return;
  pauseMessage.clear();
  showPauseMessageFlag = false;
  setWideData(m_system, pauseMessageData, pauseMessage);
}

void KsMenu::showDisconnectMessage(const std::u16string& text) {
  disconnectMessage = text;
  showDisconnectMessageFlag = true;
  setWideData(m_system, disconnectMessageData, text);
}

void KsMenu::hideDisconnectMessage() {
  if (disconnectMessage.empty()) return;
  disconnectMessage.clear();
  showDisconnectMessageFlag = false;
  setWideData(m_system, disconnectMessageData, disconnectMessage);
}

void KsMenu::showServerMessage(const std::string& text) {
  if (isDedicated(m_links)) return;
  serverMessage = text;
  showServerMessageFlag = true;
  setNarrowData(m_system, serverMessageData, text);
}

bool KsMenu::timeOutServerMessage() {
  printToConsole(serverMessage);
  if (!isDedicated(m_links) && !serverMessage.empty()) {
    serverMessage.clear();
    showServerMessageFlag = false;
    setNarrowData(m_system, serverMessageData, serverMessage);
  }
  return true;
}

void KsMenu::showKillMessage(const std::u16string& text) {
  killMessage = text;
  showKillMessageFlag = true;
  setWideData(m_system, killMessageData, text);
}

void KsMenu::hideKillMessage() {
  if (killMessage.empty()) return;
  killMessage.clear();
  showKillMessageFlag = false;
  setWideData(m_system, killMessageData, killMessage);
}

void KsMenu::setTimerText(const std::u16string& text, int32_t value) {
  timerText = text;
  setWideData(m_system, timerTextData, text);
  timer = value;
}

void KsMenu::setCameraTimerText(const std::u16string& text, int32_t value) {
  cameraTimerText = text;
  setWideData(m_system, cameraTimerTextData, text);
  cameraTimer = value;
}

void KsMenu::setCameraTimer(int32_t value) {
  cameraTimer = value;
  if (value == 0 && m_links.game) m_links.game->clearCameraTarget();
}

void KsMenu::setOutsideText(const std::u16string& text, int32_t value) {
  outsideText = text;
  setWideData(m_system, outsideTextData, text);
  outsideTime = value;
}

void KsMenu::setOutsideTime(int32_t value) { outsideTime = value; }

// ---- chat blend functions ----

int32_t KsMenu::parseBlendFunc(const std::string& name) {
  for (const BlendName& entry : c_readNames)
    if (strcasecmp(name.c_str(), entry.name) == 0) return entry.value;
  return 0;
}

std::string KsMenu::blendFuncName(int32_t value) {
  if (value < 1 || value > 11) return {};
  return c_writtenNames[value];
}

// ---- the in-game chat box ----

bool KsMenu::sayAll() {
  if (chatBoxData && chatBoxData->text() && *chatBoxData->text() && m_links.game)
    m_links.game->sendChat(chatBoxData->text(), false);
  return true;
}

bool KsMenu::sayTeam() {
  if (chatBoxData && chatBoxData->text() && *chatBoxData->text() && m_links.game)
    m_links.game->sendChat(chatBoxData->text(), true);
  return true;
}

}  // namespace orka::menus
