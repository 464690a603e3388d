#pragma once
// The menu host's chat settings for its message list: the line counts of the
// three areas (chat, game info, kills) or of the old single list, how long a
// line stays, the radio filters and the ignore list. The setters check the
// values, print refusals on the console and have the general options written
// again while a game runs. The menu host owns the one instance; the game's
// `chat` console commands reach it too. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::menus {

// The console the settings print on, the players of the game and the game itself.
class IChatSettingsHost {
 public:
  virtual ~IChatSettingsHost() = default;
  virtual void print(const std::string& text) = 0;
  // False when no player has this id; name is set otherwise.
  virtual bool findPlayer(int32_t playerId, std::string& name) = 0;
  // Without a game no profile is loaded, so there is nothing to write the options into.
  virtual bool gameExists() = 0;
};

// The menu's message list as the settings use it.
class IChatMessageList {
 public:
  virtual ~IChatMessageList() = default;
  // Prints every non-empty line on screen on the console, in order, then removes them.
  virtual void clearLines() = 0;
  virtual void setRenderCacheLines(int32_t lines) = 0;
  // The three areas placed anew for these sizes.
  virtual void layOut(int32_t chat, int32_t gameInfo, int32_t kill) = 0;
};

// The options menus' writer of the general options file.
class IGeneralOptionsWriter {
 public:
  virtual ~IGeneralOptionsWriter() = default;
  virtual void save() = 0;
  // True while the file is being written; its lines set every count, whatever the style.
  virtual bool isSaving() { return false; }
};

class ChatSettings {
 public:
  static constexpr int32_t c_maxLines = 12;

  // Any may be null: nothing is printed, found, cleared, laid out or written then.
  ChatSettings(IChatSettingsHost* host, IChatMessageList* list, IGeneralOptionsWriter* writer)
      : m_host(host), m_list(list), m_writer(writer) {}

  void addToIgnoreList(int32_t playerId);
  void removeFromIgnoreList(int32_t playerId);
  bool isOnIgnoreList(int32_t playerId) const;
  // "id: %d name: %s\n" per entry; entries whose player left are dropped on the way.
  std::string getIgnoreList();
  const std::vector<int32_t>& ignoreList() const { return m_ignore; }

  void setChatHistory(int32_t chat, int32_t gameInfo, int32_t kill);
  // The stored counts again, laid out with the setters' rule (once at start-up).
  void applyChatHistory() { setChatHistory(m_sizes[Chat], m_sizes[GameInfo], m_sizes[Kill]); }
  void setChatMessageSize(int32_t lines, bool force = false);
  void setGameInfoMessageSize(int32_t lines, bool force = false);
  void setKillMessageSize(int32_t lines, bool force = false);
  int32_t getChatMessageSize() const { return m_sizes[Chat]; }
  int32_t getGameInfoMessageSize() const { return m_sizes[GameInfo]; }
  int32_t getKillMessageSize() const { return m_sizes[Kill]; }
  int32_t totalMessageSize() const { return m_sizes[Chat] + m_sizes[GameInfo] + m_sizes[Kill]; }
  std::string getChatInfo() const;

  void setIgnoreRadioText(bool on);
  bool getIgnoreRadioText() const { return m_ignoreRadioText; }
  void setIgnoreRadioAudio(bool on);
  bool getIgnoreRadioAudio() const { return m_ignoreRadioAudio; }
  void setIgnoreRadioAudioAndText(bool on);
  std::string getIgnoreRadioAudioAndText() const;

  void setOldChatListStyle(bool on);
  bool getOldChatListStyle() const { return m_oldStyle; }
  void setOldChatListHistory(int32_t lines);
  int32_t getOldChatListHistory() const { return m_oldHistory; }
  // Clamped to 1 to 10 seconds.
  void setTimeUntilMessageRemoved(float seconds);
  float getTimeUntilMessageRemoved() const { return m_timeUntilRemoved; }

  // Empties the message list, printing what was on screen.
  void clearChatLists();

 private:
  enum Part { Chat, GameInfo, Kill };
  void setSize(Part part, int32_t lines, bool force);
  // In the old style the counts stay, except while the style changes or the general options are written.
  bool oldStyleRefusesSizes() const;
  void print(const std::string& text);
  void save();

  IChatSettingsHost* m_host;
  IChatMessageList* m_list;
  IGeneralOptionsWriter* m_writer;
  int32_t m_sizes[3] = {4, 2, 3};
  bool m_oldStyle = false;
  bool m_styleChanging = false;
  int32_t m_oldHistory = 8;
  float m_timeUntilRemoved = 5.0f;
  bool m_ignoreRadioText = false;
  bool m_ignoreRadioAudio = false;
  std::vector<int32_t> m_ignore;  // no id twice, in the order of adding
};

}  // namespace orka::menus
