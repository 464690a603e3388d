// The menu host's message lists, ignore list and single-line texts.
//
// "ChatMessages" holds three areas of lines: kills at the bottom, game
// information above them and chat on top, one empty line between two areas.
// Each area keeps its newest lines; the oldest goes to the console when it is
// pushed out or times out, so the console keeps the history. Line counts,
// style, remove time and the ignore list are the chat settings' (ChatSettings).
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/menu/Tes2System.h"
#include "game/module/ChatHudAppearance.h"
#include "glyx/StringData.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenu.h"

namespace orka::menus {

namespace {

constexpr int32_t c_listLines = 15;
constexpr int32_t c_lineHeight = 14;
constexpr int32_t c_firstRowY = 17;
constexpr int32_t c_chatArea = 0, c_gameInfoArea = 1, c_killArea = 2;
// Row 0 holds the team pictures, row 1 the texts.
constexpr unsigned c_pictureRow = 0, c_textRow = 1;

int32_t rowY(int32_t startLine) { return startLine * c_lineHeight + c_firstRowY; }

}  // namespace

// ---- helpers that reach the application, the game and the pages ----

namespace {

bool isDedicated(const KsMenuLinks& links) { return links.application && links.application->isDedicatedServer(); }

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
  if (m_chat.isOnIgnoreList(playerId)) return;
  const bool buddy = m_hudNode && m_hudNode->isBuddy(playerId);
  const int32_t kind = team != 0 ? team + 2 : 0;
  if (m_chat.getOldChatListStyle())
    addMessageLine(text, kind, c_killArea, m_chat.getOldChatListHistory(), buddy);
  else
    addMessageLine(text, kind, c_chatArea, m_chat.getChatMessageSize(), buddy);
  if (levelSetUpDone)
    if (IMenuSoundObject* sound = getSoundObject(c_gamePlaySound)) sound->fireTrigger(5);
}

void KsMenu::addGameInfoMessage(const std::u16string& text, int32_t kind) {
  if (m_chat.getOldChatListStyle())
    addMessageLine(text, kind, c_killArea, m_chat.getOldChatListHistory(), false);
  else
    addMessageLine(text, kind, c_gameInfoArea, m_chat.getGameInfoMessageSize(), false);
}

void KsMenu::addChatMessage(const std::u16string& text, int32_t team) {
  addGameInfoMessage(text, team == 1 || team == 2 ? team : 0);
}

void KsMenu::addRadioMessage(const std::u16string& text, int32_t playerId, int32_t kind) {
  const bool buddy = m_hudNode && m_hudNode->isBuddy(playerId);
  if (m_chat.getOldChatListStyle())
    addMessageLine(text, kind, c_killArea, m_chat.getOldChatListHistory(), buddy);
  else
    addMessageLine(text, kind, c_chatArea, m_chat.getChatMessageSize(), buddy);
}

void KsMenu::addKillMessage(const std::u16string& text, int32_t playerId, int32_t kind) {
  const bool buddy = m_hudNode && m_hudNode->isBuddy(playerId);
  addMessageLine(text, kind, c_killArea,
                 m_chat.getOldChatListStyle() ? m_chat.getOldChatListHistory() : m_chat.getKillMessageSize(), buddy);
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
    const int32_t cached =
        m_chat.getOldChatListStyle() ? m_chat.getOldChatListHistory() : m_chat.totalMessageSize();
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
    if (area.timer > m_chat.getTimeUntilMessageRemoved()) {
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

void KsMenu::layOutMessageAreas(int32_t chat, int32_t gameInfo, int32_t kill) {
  areas[c_chatArea].capacity = chat;
  areas[c_gameInfoArea].capacity = gameInfo;
  areas[c_killArea].capacity = kill;
  areas[c_killArea].startLine = 0;
  areas[c_gameInfoArea].startLine = kill + 1;
  areas[c_chatArea].startLine = areas[c_gameInfoArea].startLine + gameInfo + 1;
  for (size_t i = 0; i < areas.size(); ++i) rowYs[i] = rowY(areas[i].startLine);
}

// The settings stay: a game start must not lose the player's chat options.
void KsMenu::resetMessageLayout() {
  for (MessageArea& area : areas) {
    area.count = 0;
    area.timer = 0;
  }
  layOutMessageAreas(m_chat.getChatMessageSize(), m_chat.getGameInfoMessageSize(), m_chat.getKillMessageSize());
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

// ---- the chat settings' view of the host ----

void KsMenu::ChatLinks::print(const std::string& text) { m_menu.printToConsole(text); }

bool KsMenu::ChatLinks::findPlayer(int32_t playerId, std::string& name) {
  IMenuGame* game = m_menu.m_links.game;
  if (!game || !game->playerExists(playerId)) return false;
  name = game->getPlayerName(playerId);
  return true;
}

bool KsMenu::ChatLinks::gameExists() { return m_menu.m_links.game && m_menu.m_links.game->gameExists(); }

void KsMenu::ChatLinks::clearLines() { m_menu.clearMessageLines(); }

void KsMenu::ChatLinks::setRenderCacheLines(int32_t lines) { m_menu.setMessageRenderCache(lines); }

// Every area moves: a larger kill area would otherwise run into the others.
void KsMenu::ChatLinks::layOut(int32_t chat, int32_t gameInfo, int32_t kill) {
  m_menu.layOutMessageAreas(chat, gameInfo, kill);
}

void KsMenu::ChatLinks::save() {
  if (m_menu.m_pages.generalOptions) m_menu.m_pages.generalOptions->save();
}

bool KsMenu::ChatLinks::isSaving() {
  return m_menu.m_pages.generalOptions && m_menu.m_pages.generalOptions->isSaving();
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

int32_t KsMenu::parseBlendFunc(const std::string& name) { return ks::parseBlendFunc(name); }

std::string KsMenu::blendFuncName(int32_t value) { return ks::blendFuncName(value); }

// ---- the in-game chat box's send buttons ----

bool KsMenu::sayAll() { return sendSayAll(); }

bool KsMenu::sayTeam() { return sendSayTeam(); }

}  // namespace orka::menus
