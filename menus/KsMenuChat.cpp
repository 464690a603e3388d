// The in-game chat box: opened for everybody or for the own team, fed from
// the application's typed characters, and sent to the game as a client's
// request (with the local echo line) or as the server's broadcast.
#include <string>
#include <tuple>

#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/menu/Tes2System.h"
#include "glyx/EventRecord.h"
#include "glyx/StringData.h"
#include "menus/KsEditData.h"
#include "menus/KsMenu.h"

namespace orka::menus {

namespace {

constexpr size_t c_maxChatText = 255;
constexpr char16_t c_backspace = 8, c_tab = 9, c_return = 13;

bool pressed(const tes2::io::GameInputState& input, int index) {
  return input.hasInput(index) && input.values[index] > 0.5f;
}

}  // namespace

bool KsMenu::loadingTextShown() const { return m_pages.join && m_pages.join->isLoadingTextShown(); }

std::string KsMenu::readChatBox() const {
  if (!m_system || !chatBoxData || !chatBoxData->text()) return {};
  std::string text = chatBoxData->text();
  if (text.size() > c_maxChatText) text.resize(c_maxChatText);
  return text;
}

void KsMenu::openChatBox(bool team) {
  if (loadingTextShown()) return;
  if (glyx::KsEditData* data = team ? sayTeamData : sayAllData) data->setEditing(true);
  chatBoxSayAll = !team;
  chatBoxSayTeam = team;
  if (m_links.application) m_links.application->setChatInputActive(true);
}

void KsMenu::openSayAll() { openChatBox(false); }

void KsMenu::openSayTeam() { openChatBox(true); }

bool KsMenu::closeChatInput() {
  if (m_system) {
    if (chatBoxData) chatBoxData->setString(*m_system, "");
    for (glyx::KsEditData* data : {sayAllData, sayTeamData}) {
      if (!data) continue;
      data->clearText(*m_system);
      data->stopEditingAll(*m_system);
    }
  }
  chatBoxSayAll = false;
  chatBoxSayTeam = false;
  if (m_links.application) m_links.application->setChatInputActive(false);
  return true;
}

bool KsMenu::feedChatInput(const tes2::io::GameInputState& gameInput, char16_t skippedCharacter) {
  glyx::KsEditData* active = chatBoxSayAll ? sayAllData : sayTeamData;
  if (m_system && active) {
    if (pressed(gameInput, tes2::io::c_GILeft))
      active->editCommand(*m_system, glyx::Leftwards);
    else if (pressed(gameInput, tes2::io::c_GIRight))
      active->editCommand(*m_system, glyx::Rightwards);
  }

  MenuCharacterRing* ring = m_links.application ? m_links.application->getCharacterRing() : nullptr;
  if (!ring) return false;
  constexpr int32_t capacity = static_cast<int32_t>(std::tuple_size_v<decltype(ring->characters)>);
  bool sent = false;
  while (ring->count > 0) {
    const int32_t at = ((ring->readPosition % capacity) + capacity) % capacity;
    const char16_t character = ring->characters[static_cast<size_t>(at)];
    ring->readPosition = (at + 1) % capacity;
    --ring->count;
    if (character == 0) break;
    if (character == skippedCharacter || character == c_tab) continue;
    if (character == c_return) {
      if (chatBoxSayAll)
        sendSayAll();
      else
        sendSayTeam();
      closeChatInput();
      sent = true;
      continue;
    }
    if (!m_system || !active) continue;
    if (character == c_backspace)
      active->editCommand(*m_system, glyx::Backspace);
    else
      active->typeCharacter(*m_system, character);
  }
  if (ring->count < 0) ring->count = 0;
  return sent;
}

bool KsMenu::sendSayAll() {
  if (loadingTextShown()) return true;
  chatText = readChatBox();
  IMenuGame* game = m_links.game;
  if (chatText.empty() || !game) return true;
  if (game->isGameClient()) {
    game->sendChat(chatText, false);
    if (game->hasLocalPlayer()) {
      const int32_t local = game->getLocalPlayerId();
      if (!m_chat.isOnIgnoreList(local))
        addPlayerMessage(toWideString(game->getPlayerName(local) + ": " + chatText), -1, game->getLocalPlayerTeam());
    }
  } else if (game->isGameServer()) {
    game->broadcastChat(game->hasLocalPlayer() ? game->getLocalPlayerId() : -1, chatText, false);
  }
  return true;
}

bool KsMenu::sendSayTeam() {
  if (loadingTextShown()) return true;
  chatText = readChatBox();
  IMenuGame* game = m_links.game;
  if (chatText.empty() || !game) return true;
  const std::u16string axisPrefix = u" [" + lookupText("TEAM_CHAT_AXIS") + u"]: ";
  const std::u16string alliedPrefix = u" [" + lookupText("TEAM_CHAT_ALLIES") + u"]: ";
  if (game->isGameClient()) {
    game->sendChat(chatText, true);
    if (game->hasLocalPlayer()) {
      const int32_t local = game->getLocalPlayerId();
      if (!m_chat.isOnIgnoreList(local)) {
        const int32_t team = game->getLocalPlayerTeam();
        std::u16string line = toWideString(game->getPlayerName(local));
        if (team == 1) line += axisPrefix + toWideString(chatText);
        if (team == 2) line += alliedPrefix + toWideString(chatText);
        addPlayerMessage(line, -1, team);
      }
    }
  } else if (game->isGameServer() && game->hasLocalPlayer()) {
    game->broadcastChat(game->getLocalPlayerId(), chatText, true);
  }
  return true;
}

void KsMenu::sayAll(const std::string& text) {
  if (loadingTextShown()) return;
  chatText = text;
  if (m_system && chatBoxData) chatBoxData->setString(*m_system, text.c_str());
  sendSayAll();
}

}  // namespace orka::menus
