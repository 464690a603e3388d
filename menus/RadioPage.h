#pragma once
// The controller behind the in-game radio menu under "Radio": the radio keys
// open the category list or a category, a key in an open category picks a
// team radio or a local voice message by the table of the game mode, and the
// page hands it to the game within a flood limit. It publishes the menu state,
// the names of the radio keys and of the capturable control points for the
// in-game menu file. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "menus/HudPage.h"

namespace orka::glyx {
class WstringData;
}

namespace orka::ks {

// What the display of a sent or received message knows of a player.
struct RadioSpeaker {
  bool alive = false;
  std::string name;
  int32_t team = 0;
  // He controls his own soldier.
  bool onFoot = false;
  // Where the object he controls is, when there is one.
  bool placed = false;
  tes2::Vec3 position;
};

// What the radio page reaches outside the menus: the local player and what he
// controls, the level's control points, the game that carries the messages,
// the lexicon and the controls page's key names.
class IRadioPageHost {
 public:
  enum GameRole : int32_t { NoGame = 0, Client = 1, Server = 2 };
  // The vehicle categories of a player control object's template.
  static constexpr int32_t c_land = 0, c_sea = 1, c_air = 2;

  virtual ~IRadioPageHost() = default;
  // The join and loading page shows its loading text.
  virtual bool isLoadingTextShown() = 0;
  virtual bool hasLocalPlayer() = 0;
  virtual bool isLocalPlayerAlive() = 0;
  virtual int32_t getLocalPlayerId() = 0;
  // The local player controls his own soldier.
  virtual bool isLocalPlayerOnFoot() = 0;
  // The template's vehicle category of the player control object the local
  // player controls; -1 when he controls nothing of the kind.
  virtual int32_t getControlledVehicleCategory() = 0;
  // Where the object the local player controls is; false without one.
  virtual bool getControlledPosition(tes2::Vec3& position) = 0;
  // The level's control points in the object manager's order.
  virtual std::vector<tes2::world::IObject*> getControlPoints() = 0;
  // The control point's template marks it as never changing hands.
  virtual bool isUnableToChangeTeam(tes2::world::IObject* controlPoint) = 0;
  // Its template's "controlPointName" (a lexicon key).
  virtual std::string getControlPointName(tes2::world::IObject* controlPoint) = 0;
  virtual bool getPosition(tes2::world::IObject* object, tes2::Vec3& position) = 0;
  virtual GameRole getGameRole() = 0;
  // The client's message to the server: team radio (radio) or the local voice.
  virtual void sendFromClient(int32_t message, bool radio) = 0;
  // The server's distribution of the local player's message.
  virtual void sendFromServer(int32_t playerId, int32_t message, bool radio) = 0;
  virtual std::u16string lookupWide(const std::string& key) = 0;
  // The controls page's key name of a player input.
  virtual std::u16string getInputKeyName(int32_t input) = 0;

  // ---- showing messages; the defaults know no player, so nothing shows ----
  // False when no player has the id.
  virtual bool findSpeaker(int32_t /*playerId*/, RadioSpeaker& /*speaker*/) { return false; }
  virtual int32_t getLocalPlayerTeam() { return 0; }
  // The kit (KitType) of the local player's soldier; -1 when he has none.
  virtual int32_t getLocalSoldierKit() { return -1; }
  // The chat settings: the ignore list and the two radio switches.
  virtual bool isIgnored(int32_t /*playerId*/) { return false; }
  virtual bool getIgnoreRadioText() { return false; }
  virtual bool getIgnoreRadioAudio() { return false; }
  // The voice language of the player's team ("German", ...); "" when none is set.
  virtual std::string getVoiceLanguage(int32_t /*playerId*/) { return {}; }
  // The control point's owner team (0 neutral).
  virtual int32_t getControlPointTeam(tes2::world::IObject* /*controlPoint*/) { return 0; }
  // The level's map grid reference of a position, such as "C4".
  virtual std::string getGridReference(const tes2::Vec3& /*position*/) { return {}; }
  // A line of the message list from the player in the team's colour, marked for a buddy.
  virtual void addTeamMessage(const std::u16string& /*text*/, int32_t /*playerId*/, int32_t /*team*/) {}
  // The minimap marks the speaker for the radio flash time.
  virtual void addRadioSender(int32_t /*playerId*/) {}
  // A sound of the menu's radio sound set.
  virtual void playRadioSound(int32_t /*number*/) {}
  // On the player's own soldier: a voice of its sound set; a hand sign
  // (0 to 6, any other none) and the mouth shapes queued for its face.
  virtual void playVoice(int32_t /*playerId*/, int32_t /*voice*/) {}
  virtual void speak(int32_t /*playerId*/, int32_t /*handSign*/, const std::string& /*letters*/) {}
  // The player's medic call (1) or repair call (2) marker.
  virtual void setCallMarker(int32_t /*playerId*/, int32_t /*which*/) {}
};

class RadioPage : public HudPage, public menus::IRadioPage {
 public:
  static constexpr const char* c_path = "Radio";
  static constexpr const char* c_keyPath = "Radio/Key";
  static constexpr const char* c_controlPointPath = "Radio/ControlPoint";
  static constexpr int32_t c_keys = 8, c_keyTexts = 10;
  static constexpr int32_t c_publishedPoints = 7, c_pointNames = 10;
  // RadioCategory: closed, and the category list open.
  static constexpr int32_t c_closed = 0, c_categoryList = 8;
  // The controls rows of radio keys 1 to 8 follow this one.
  static constexpr int32_t c_firstKeyInput = 68;
  // A burst of more than this many messages within c_floodWait is refused.
  static constexpr int32_t c_floodBurst = 6;
  static constexpr float c_floodWait = 4.0f;
  // The team radio's flag messages (go for the enemy flag ... protect the flag
  // carrier), which have no script name.
  static constexpr int32_t c_firstFlagMessage = 55, c_lastFlagMessage = 58;

  // host: not owned; null: no player, no game, no names.
  explicit RadioPage(IRadioPageHost* host = nullptr);
  ~RadioPage() override;

  void setHost(IRadioPageHost* host) { m_host = host; }

  bool registerData() override;
  bool registerFunctions() override;

  // One radio key, 1 to 8, newly pressed (the input step's, while the page shows).
  void handleRadioKey(int32_t key);
  // Send RadioMessage (also the menu file's functions); always true.
  bool sendRadioMessage();
  bool sendLocalMessage();
  bool sendRadioMessageId(int32_t message) override;
  // The menu's time-out: back to the list or closed.
  bool timeOut();
  // Every frame: the flood clock and, when dirty, the key texts.
  void advanceClock(float seconds);
  void refreshKeyTexts();

  // A message from the player (sent here or received) shown and heard on this
  // machine: a team radio call with its grid reference, radio sound and
  // minimap mark; a local message spoken by the player's soldier, with a line
  // for his team mates. Ids outside the tables, and control points the list
  // lacks, show nothing.
  void showRadioMessage(int32_t playerId, int32_t message) override;
  void showLocalMessage(int32_t playerId, int32_t message) override;

  // menus::IRadioPage
  void setRadioGameMode(int32_t mode) override { m_radioGameMode = mode; }
  int32_t getNumberOfControlPoints() override { return m_numberOfControlPoints; }
  void fillControlPoints() override;
  void setKeysDirty() override { m_keysDirty = true; }
  void setSpawnScreenActive(bool active) override;
  // The level is over: the list, the names and the count go back to unfilled,
  // so the next level's first frame fills them again.
  void clearControlPoints() override;

  // The status step's: what the local player controls (0 soldier, 1 land, 2 air, 3 sea).
  void setRadioIconType(int32_t type) override { m_radioIconType = type; }
  int32_t getRadioIconType() const { return m_radioIconType; }

  // The message a key in an open category picks under the current mode and
  // control points; 0 for none.
  int32_t chooseMessage(int32_t category, int32_t key) const;
  // Team radio (true) or local voice (false).
  static bool isRadioMessage(int32_t message);

  int32_t getRadioMessage() const { return m_radioMessage; }
  int32_t getRadioCategory() const { return m_radioCategory; }
  bool isOpenedDirectly() const { return m_openedDirectly; }
  int32_t getRadioGameMode() const { return m_radioGameMode; }
  float getCurrentTimeOut() const { return m_currentTimeOut; }
  void setCurrentTimeOut(float seconds) { m_currentTimeOut = seconds; }
  int32_t getSentCount() const { return m_sentCount; }
  bool areKeysDirty() const { return m_keysDirty; }
  // Entry k names message 22 + k; every capturable point of the level.
  const std::vector<tes2::world::IObject*>& getControlPointList() const { return m_controlPointList; }
  const std::u16string& getControlPointText(int32_t index) const;
  const std::u16string& getKeyText(int32_t index) const;

 private:
  void closeCategory() { m_radioCategory = m_openedDirectly ? c_closed : c_categoryList; }
  void sendChosen(int32_t message);
  void resolveAutoControlPoint();
  void adjustLocalMessage();
  bool localPlayerAlive() const;
  // The sender when a message from him may show (step 1 of both displays).
  bool findShownSender(int32_t playerId, RadioSpeaker& sender) const;
  // The flood check and the hand-over to the game; true.
  bool send(bool radio);

  IRadioPageHost* m_host;
  bool m_savedVisible = true;
  int32_t m_radioMessage = 0;
  int32_t m_radioCategory = c_closed;
  int32_t m_numberOfControlPoints = -1;
  float m_currentTimeOut = 0.0f;
  int32_t m_radioGameMode = 1;
  int32_t m_radioIconType = 0;
  std::array<std::u16string, c_pointNames> m_controlPointTexts;
  std::array<glyx::WstringData*, c_publishedPoints> m_controlPointData{};
  std::array<std::u16string, c_keyTexts> m_keyTexts;
  std::array<glyx::WstringData*, c_keys> m_keyData{};
  bool m_keysDirty = true;
  bool m_openedDirectly = true;
  int32_t m_sentCount = 0;
  float m_radioClock = 0.0f;
  float m_lastSentTime = 0.0f;
  int32_t m_textType = 1;
  std::vector<tes2::world::IObject*> m_controlPointList;
};

}  // namespace orka::ks
