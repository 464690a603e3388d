#pragma once
// The application object and the running game as the menu host, the host page
// and the join pages reach them. Each is a thin view over Setup and the game
// root; it keeps no state of its own beyond the typed characters it hands on.
#include <string>

#include "menus/HostPageHosts.h"
#include "menus/KsMenuHosts.h"
#include "menus/join/JoinPageHosts.h"

namespace orka::ks {

class Setup;

class SetupMenuApplication final : public menus::IMenuApplication {
 public:
  explicit SetupMenuApplication(Setup& setup) : m_setup(setup) {}

  // ---- IMenuApplication ----
  void setQuitRequest() override;
  bool isMenuActive() override;
  void setMenuActive(bool active) override;
  void resumeGame() override;
  void restartKestalexe(const std::string& options, const std::string& mod) override;
  bool isRestarted() override;
  int32_t getBuildNumber() override;
  std::string getVersionTitle() override;
  std::string getLanguageName() override;
  std::string getModPath() override;
  std::string getActiveModId() override;
  std::string getCurrentLevelName() override;
  bool reconnect(const std::string& address, const std::string& password) override;
  void startCampaignLevel(const std::string& level, const std::string& levelAgain, const std::string& profile,
                          const std::array<int32_t, 4>& values) override;
  void startSinglePlayerLevel(const std::string& level, const std::string& profile,
                              const std::array<int32_t, 4>& values) override;
  void togglePause(bool on) override;
  // The pause the game took asked for its message (a pause from the in-game menu shows none).
  bool pauseMessageRequested() override;
  float getFixedStepLength() override;
  bool hasRenderer() override;
  bool hasDisplay() override;
  bool isMoviePlaying() override;
  std::string getIntroMoviePath() override;
  // "PlayIntro": the display plays the movie; a key ends it at once.
  void playMovie(const std::string& path) override;
  std::string getRentAServerUrl() override;
  bool isDedicatedServer() override;
  // The window's typed characters, taken from the application's queue while
  // no console takes them.
  menus::MenuCharacterRing* getCharacterRing() override;
  bool takeEditKey(bool& home) override;
  bool getWindowPointer(float& x, float& y) override;
  void setMenuPointerShown(bool shown) override;
  void runMenuConsole() override {}
  std::string getReadableSettingsFile(const std::string& name) override;
  std::string getWritableSettingsFile(const std::string& name) override;
  std::string findWritableSettingsFolder() override;
  bool runScript(const std::string& path) override;
  void printToConsole(const std::string& text) override;
  void setChatInputActive(bool on) override;
  // Characters the game-input step took for the chat box, behind those not yet read.
  void addTypedCharacters(const std::u16string& typed);

 private:
  Setup& m_setup;
  menus::MenuCharacterRing m_ring;
};

// The create-game page's hosting: the server settings, the map list and the
// server start in place.
class SetupHostApplication final : public menus::IHostApplication {
 public:
  explicit SetupHostApplication(Setup& setup) : m_setup(setup) {}
  ServerSettings readServerSettings(const std::string& file) override;
  void saveServerSettings(const ServerSettings& settings, const std::string& file) override;
  bool gamePortFree(const std::string& address, int32_t port) override;
  void clearMapList() override;
  void addToMapList(const std::string& levelFolder) override;
  void saveMapList(const std::string& currentLevel) override;
  std::string mapListFile() override;
  void setCurrentLevel(const std::string& levelFolder) override;
  std::string getCurrentLevelName() override;
  std::string getNextLevelName(bool wrap) override;
  std::string getReadableSettingsFile(const std::string& name) override;
  void runScript(const std::string& path) override;
  void setDedicated(bool dedicated) override;
  void setServerGamePlayMode(int32_t mode) override;
  bool gameExists() override;
  void restartKestalexe(const std::string& options, const std::string& mod) override;
  void startServer(int32_t maxPlayers, int32_t scoreLimit, int32_t gameTime, float gameStartDelay,
                   float roundStartDelay, float soldierFriendlyFire, float vehicleFriendlyFire, float ticketRatio,
                   float attackerTicketRatio, int32_t numberOfRounds, int32_t spawnTime, const std::string& password,
                   bool freeCamera) override;
  void setMenuActive(bool active) override;

 private:
  Setup& m_setup;
};

// The game root as the menu host and its pages ask it; answers as without a
// game while there is none.
class SetupMenuGame final : public menus::IMenuGame {
 public:
  bool gameExists() override;
  // A listen server's host renamed himself in the options: his clients learn the name.
  void renameLocalPlayer(const std::string& name) override;
  void setConnectionType(int32_t type) override;
  bool isNetworkGame() override;
  bool isGameServer() override;
  void disconnectClient(int32_t reason) override;
  void clearClientErrorSuppression() override {}
  // The game's artillery camera choice becomes none.
  void clearCameraTarget() override;
  bool hasLocalPlayer() override;
  // The loaded level's folder, where its map picture lies.
  std::string getCurrentLevelFolder() override;
  bool playerExists(int32_t playerId) override;
  std::string getPlayerName(int32_t playerId) override;
  // The local player's team; 0 without one.
  int32_t getLocalPlayerTeam() override;
  // A soldier template's "radioLanguage"; false for another template or none.
  bool getTemplateVoiceLanguage(const std::string& templateName, std::string& language) override;
  // Each player's soldier reloads its sounds in his team's voice language.
  void reloadInGamePlayerSounds(const std::function<void(int32_t team)>& before) override;
  std::string getTeamSkin(int32_t team) override;
  bool getSkinPictures(const std::string& templateName, menus::SkinPictures& pictures) override;
  int32_t findTemplateId(const std::string& name) override;
  // The console's square "worldsize".
  void getWorldExtent(float& x, float& z) override;
  bool getActiveCombatArea(float& x0, float& z0, float& width, float& depth) override;
  // The chat box's lines: a client's request, a server's broadcast.
  void sendChat(const std::string& text, bool team) override;
  bool isGameClient() override;
  void broadcastChat(int32_t playerId, const std::string& text, bool teamOnly) override;
  int32_t getLocalPlayerId() override;
  bool isComputerPlayer(int32_t playerId) override;
  int32_t findPlayerByName(const std::string& name) override;
};

// The application's part in joining from the server lists.
class SetupJoinApplication final : public IJoinApplication {
 public:
  explicit SetupJoinApplication(Setup& setup) : m_setup(setup) {}
  bool gameExists() override;
  void clearDedicated() override;
  std::string findInstalledMod(const std::string& name) override;
  std::string getModId() override;
  bool isExpansionMod(const std::string& mod) override;
  std::string getReconnectPassword() override;
  bool startClient(const std::string& address, const std::string& playerName, int32_t flags,
                   const std::string& password) override;
  void setConnectionType(int32_t type) override;
  void setReturnToMenu(bool on) override;
  void resetInputSampler() override;

 private:
  Setup& m_setup;
};

}  // namespace orka::ks
