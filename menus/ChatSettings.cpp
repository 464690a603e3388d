#include "menus/ChatSettings.h"

#include <algorithm>

namespace orka::menus {

namespace {

const std::string c_tooHigh = "Error: Value to high! Total number of lines may not be higher than: " +
                              std::to_string(ChatSettings::c_maxLines);
const char* const c_oldStyle = "Error: You are using the old chat list style!";

}  // namespace

void ChatSettings::print(const std::string& text) {
  if (m_host) m_host->print(text);
}

void ChatSettings::save() {
  // Without a game the profile is not loaded: nothing to write into.
  if (m_writer && m_host && m_host->gameExists()) m_writer->save();
}

bool ChatSettings::oldStyleRefusesSizes() const {
  if (!m_oldStyle || m_styleChanging) return false;
  return !(m_writer && m_writer->isSaving());
}

void ChatSettings::clearChatLists() {
  if (m_list) m_list->clearLines();
}

void ChatSettings::addToIgnoreList(int32_t playerId) {
  if (isOnIgnoreList(playerId)) {
    print("Error: Player is already ignored!");
    return;
  }
  std::string name;
  if (!m_host || !m_host->findPlayer(playerId, name)) {
    print("Error: Could not locate player: " + std::to_string(playerId));
    return;
  }
  m_ignore.push_back(playerId);
}

bool ChatSettings::isOnIgnoreList(int32_t playerId) const {
  return std::find(m_ignore.begin(), m_ignore.end(), playerId) != m_ignore.end();
}

void ChatSettings::removeFromIgnoreList(int32_t playerId) {
  m_ignore.erase(std::remove(m_ignore.begin(), m_ignore.end(), playerId), m_ignore.end());
}

std::string ChatSettings::getIgnoreList() {
  std::string out;
  for (auto it = m_ignore.begin(); it != m_ignore.end();) {
    std::string name;
    if (!m_host || !m_host->findPlayer(*it, name)) {
      it = m_ignore.erase(it);
      continue;
    }
    out += "id: " + std::to_string(*it) + " name: " + name + "\n";
    ++it;
  }
  return out;
}

void ChatSettings::setSize(Part part, int32_t lines, bool force) {
  if (oldStyleRefusesSizes()) {
    print(c_oldStyle);
    return;
  }
  if (lines < 1) {
    print("Error: Value must be at least 1!");
    return;
  }
  // 64-bit: huge script values must not wrap below the limit.
  const int64_t others = static_cast<int64_t>(totalMessageSize()) - m_sizes[part];
  if (others + lines > c_maxLines) {
    print(c_tooHigh);
    return;
  }
  if (lines == m_sizes[part] && !force) return;
  clearChatLists();
  m_sizes[part] = lines;
  if (m_list) {
    m_list->layOut(m_sizes[Chat], m_sizes[GameInfo], m_sizes[Kill]);
    m_list->setRenderCacheLines(totalMessageSize());
  }
  save();
}

void ChatSettings::setChatMessageSize(int32_t lines, bool force) { setSize(Chat, lines, force); }
void ChatSettings::setGameInfoMessageSize(int32_t lines, bool force) { setSize(GameInfo, lines, force); }
void ChatSettings::setKillMessageSize(int32_t lines, bool force) { setSize(Kill, lines, force); }

void ChatSettings::setChatHistory(int32_t chat, int32_t gameInfo, int32_t kill) {
  if (static_cast<int64_t>(chat) + gameInfo + kill > c_maxLines) {
    print(c_tooHigh);
    return;
  }
  if (chat < 1 || gameInfo < 1 || kill < 1) {
    print("Error: Each value must be at least 1!");
    return;
  }
  if (oldStyleRefusesSizes()) {
    print(c_oldStyle);
    return;
  }
  if (m_list) m_list->setRenderCacheLines(chat + gameInfo + kill);
  m_sizes[Chat] = chat;
  m_sizes[GameInfo] = gameInfo;
  m_sizes[Kill] = kill;
  setKillMessageSize(kill, true);
  setGameInfoMessageSize(gameInfo, true);
  setChatMessageSize(chat, true);
}

std::string ChatSettings::getChatInfo() const {
  return "number of lines used: " + std::to_string(totalMessageSize()) + "\nchat message history size: " +
         std::to_string(m_sizes[Chat]) + "\ngameInfo message history size: " + std::to_string(m_sizes[GameInfo]) +
         "\nkill message history size: " + std::to_string(m_sizes[Kill]) + "\n";
}

void ChatSettings::setIgnoreRadioText(bool on) {
  m_ignoreRadioText = on;
  save();
}

void ChatSettings::setIgnoreRadioAudio(bool on) {
  m_ignoreRadioAudio = on;
  save();
}

void ChatSettings::setIgnoreRadioAudioAndText(bool on) {
  m_ignoreRadioText = on;
  m_ignoreRadioAudio = on;
  save();
}

std::string ChatSettings::getIgnoreRadioAudioAndText() const {
  return "ignore radio text: " + std::to_string(m_ignoreRadioText ? 1 : 0) +
         "\nignore radio audio: " + std::to_string(m_ignoreRadioAudio ? 1 : 0) + "\n";
}

void ChatSettings::setOldChatListStyle(bool on) {
  m_styleChanging = true;
  if (on != m_oldStyle) {
    if (m_list) m_list->setRenderCacheLines(on ? m_oldHistory : totalMessageSize());
    print(on ? "Switching to old chatlist style!" : "Switching to new chatlist style!");
    clearChatLists();
  }
  m_oldStyle = on;
  save();
  m_styleChanging = false;
}

void ChatSettings::setOldChatListHistory(int32_t lines) {
  if (lines > c_maxLines) {
    print(c_tooHigh);
    return;
  }
  if (lines < 1) {
    print("Error: Value has to be at least 1!");
    return;
  }
  if (lines == m_oldHistory) return;
  if (!m_oldStyle) {
    print("Error: You are using the new chat list style! Please swicth first!");
    return;
  }
  clearChatLists();
  m_oldHistory = lines;
  if (m_list) m_list->setRenderCacheLines(lines);
  save();
}

void ChatSettings::setTimeUntilMessageRemoved(float seconds) {
  // A NaN from a script would pass a plain clamp unchanged.
  m_timeUntilRemoved = seconds >= 1.0f ? std::min(seconds, 10.0f) : 1.0f;
  save();
}

}  // namespace orka::menus
