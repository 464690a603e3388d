#pragma once
// What the menu host tests share: a GUI system on the engine binding with its
// menu files in memory and a pointer that records the input handed to it,
// recording doubles of the application, the game, sound, the HUD node and the
// pages, and a fixture that builds a menu host over them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/menu/Tes2System.h"
#include "glyx/Event.h"
#include "glyx/IStream.h"
#include "menus/KsMenu.h"
#include "menus/KsMenuHosts.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::menus::testing {

// Presses and releases as "press 15", "release 15", "char 97", "unchar 97".
std::vector<std::string>& pointerInputs();

class RecordingPointer : public glyx::Pointer {
  ORKA_GLYX_CLASS(RecordingPointer)
 public:
  bool buttonPress(glyx::System& system, int button, int inputIndex, int repeatCount) override;
  bool buttonRelease(glyx::System& system, int button, int inputIndex) override;
  bool unicodePress(glyx::System& system, int character, int inputIndex, int repeatCount) override;
  bool unicodeRelease(glyx::System& system, int character, int inputIndex) override;
};

class TestSystem : public tes2::menu::Tes2System {
 public:
  TestSystem() : Tes2System(800, 600) {}
  glyx::IStream* openFile(const char* name) override {
    opened.push_back(name ? name : "");
    auto it = files.find(name ? name : "");
    return it == files.end() ? nullptr : new glyx::MemoryIStream(it->second);
  }
  glyx::ClassInfo* getPointerClass() const override { return &RecordingPointer::staticClassInfo(); }
  glyx::PictureHandle loadPicture(const char* name) override {
    pictures.push_back({name ? name : "", pictureGroup});
    return nullptr;
  }
  void unloadPictureGroup(int32_t group) override { unloaded.push_back(group); }
  // Every menu file load ends with an update of 0 seconds; the frames use the fixed step.
  bool preUpdate(float timeStep) override {
    if (timeStep == 0.0f) ++loads;
    return Tes2System::preUpdate(timeStep);
  }
  void beginPaint() override {}
  void endPaint() override {}

  std::map<std::string, std::vector<uint8_t>> files;
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, int32_t>> pictures;
  std::vector<int32_t> unloaded;
  int loads = 0;
};

// The three test menu files: "Fraymark" (the root, "Path" and "FraymarkMenu"),
// "InGame" (with "Map" and "MapPath") and "LoadMenu". withPath false leaves
// the path node out.
std::map<std::string, std::vector<uint8_t>> compileTestMenus(bool withPath = true);

class FakeApplication : public testing::MenuApplicationStub {
 public:
  void setQuitRequest() override { ++quitRequests; }
  bool isMenuActive() override { return menuActive; }
  void setMenuActive(bool active) override { menuActive = active; }
  void restartKestalexe(const std::string& options, const std::string& mod) override {
    restarts.push_back(options + "|" + mod);
  }
  int32_t getBuildNumber() override { return buildNumber; }
  std::string getVersionTitle() override { return "Kestal 1.45"; }
  std::string getLanguageName() override { return language; }
  std::string getCurrentLevelName() override { return currentLevel; }
  bool reconnect(const std::string& address, const std::string& password) override {
    calls.push_back("reconnect " + address + " " + password);
    return reconnectSucceeds;
  }
  void startCampaignLevel(const std::string& level, const std::string& levelAgain, const std::string& profile,
                          const std::array<int32_t, 4>& v) override {
    calls.push_back("campaign " + level + " " + levelAgain + " " + profile + " " + values(v));
  }
  void startSinglePlayerLevel(const std::string& level, const std::string& profile,
                              const std::array<int32_t, 4>& v) override {
    calls.push_back("single " + level + " " + profile + " " + values(v));
  }
  void togglePause(bool on) override { calls.push_back(on ? "pause on" : "pause off"); }
  float getFixedStepLength() override { return 0.1f; }
  bool hasRenderer() override { return renderer; }
  bool isMoviePlaying() override { return moviePlaying; }
  MenuCharacterRing* getCharacterRing() override { return &ring; }
  bool takeEditKey(bool& home) override {
    if (editKeys.empty()) return false;
    home = editKeys.front();
    editKeys.erase(editKeys.begin());
    return true;
  }
  bool getWindowPointer(float& x, float& y) override {
    if (!windowPointer) return false;
    x = windowPointerX;
    y = windowPointerY;
    return true;
  }
  void runMenuConsole() override { ++consoleRuns; }

  static std::string values(const std::array<int32_t, 4>& v) {
    return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," +
           std::to_string(v[3]);
  }

  int32_t buildNumber = 1450;
  std::string language = "English";
  std::string currentLevel;
  bool menuActive = false;
  bool renderer = false;
  bool moviePlaying = false;
  bool reconnectSucceeds = true;
  int quitRequests = 0;
  int consoleRuns = 0;
  std::vector<std::string> restarts;
  std::vector<std::string> calls;
  MenuCharacterRing ring;
  std::vector<bool> editKeys;  // Home (true) and End (false) pressed in the window
  bool windowPointer = false;  // the desktop pointer over the window, at these window pixels
  float windowPointerX = 0, windowPointerY = 0;
};

class FakeGame : public IMenuGame {
 public:
  bool gameExists() override { return false; }
  void setConnectionType(int32_t type) override { connectionTypes.push_back(type); }
  void disconnectClient(int32_t reason) override { disconnects.push_back(reason); }
  void clearClientErrorSuppression() override {}
  std::string getTeamSkin(int32_t team) override { return teamSkins.count(team) ? teamSkins[team] : std::string(); }
  bool getSkinPictures(const std::string& name, SkinPictures& pictures) override {
    steps.push_back("skin " + name);
    auto it = skins.find(name);
    if (it == skins.end()) return false;
    pictures = it->second;
    return true;
  }
  int32_t findTemplateId(const std::string& name) override {
    lookedUp.push_back(name);
    steps.push_back(name);
    auto it = templateIds.find(name);
    return it == templateIds.end() ? -1 : it->second;
  }
  std::vector<int32_t> connectionTypes;
  std::vector<int32_t> disconnects;
  std::map<int32_t, std::string> teamSkins;
  std::map<std::string, SkinPictures> skins;
  std::map<std::string, int32_t> templateIds;
  std::vector<std::string> lookedUp;

  // A local player on a team other than 0.
  bool hasLocalPlayer() override { return localPlayerTeam != 0; }
  int32_t getLocalPlayerTeam() override { return localPlayerTeam; }
  bool getTemplateVoiceLanguage(const std::string& name, std::string& language) override {
    steps.push_back("voice " + name);
    language = "German";
    return true;
  }
  void reloadInGamePlayerSounds(const std::function<void(int32_t team)>&) override { steps.push_back("players"); }
  int32_t localPlayerTeam = 0;
  // The skins, voice and template look-ups in their order.
  std::vector<std::string> steps;
};

class FakeSound : public IMenuSound {
 public:
  bool setSoundGroupVolume(const std::string& name, float volume) override {
    groupVolumes.push_back({name, volume});
    return true;
  }
  void setMasterVolume(float volume) override { masterVolume = volume; }
  void updateStreams(float seconds) override { streamTime += seconds; }
  std::vector<std::pair<std::string, float>> groupVolumes;
  float masterVolume = -1.0f;
  float streamTime = 0.0f;
};

class FakeSoundObject : public IMenuSoundObject {
 public:
  explicit FakeSoundObject(std::vector<int32_t>& fired) : m_fired(fired) {}
  void fireTrigger(int32_t trigger) override { m_fired.push_back(trigger); }

 private:
  std::vector<int32_t>& m_fired;
};

class FakeHud : public IKsHudNode {
 public:
  bool getDebugMap() override { return debugMap; }
  void setDebugMap(bool on) override { debugMap = on; }
  void setMapPicture(glyx::System&, const std::string& picture) override { mapPicture = picture; }
  bool isBuddy(int32_t) override { return false; }
  void removeBuddy(int32_t) override {}
  glyx::Node* getMapNode() override { return nullptr; }
  void setMapPartner(glyx::Node* mapPath) override { partners.push_back(mapPath); }
  void runLevelSetUp() override {}
  bool debugMap = false;
  std::string mapPicture;
  std::vector<glyx::Node*> partners;
};

class FakeJoinPage : public IMenuJoinPage {
 public:
  int32_t getLoadState() override { return loadState; }
  void setLoadState(int32_t state) override { loadState = state; }
  bool getShowPassword() override { return showPassword; }
  bool getShowFailedToJoin() override { return showFailedToJoin; }
  int32_t getLoadPhase() override { return loadPhase; }
  void setLoadPhase(int32_t phase) override { loadPhase = phase; }
  bool isPointerHidden() override { return pointerHidden; }
  bool isLoadingActive() override { return loadingActive; }
  bool hasPendingConnection() override { return pendingConnection; }
  void clearPendingConnection() override { pendingConnection = false; }
  std::string getServerAddress() override { return "10.0.0.7:14567"; }
  std::string getPassword() override { return "secret"; }
  void suppressNextConnectionError() override {}
  void setLoadingText(const std::u16string& text) override { loadingText = text; }
  bool isLoadingTextShown() override { return loadingTextShown; }
  int32_t loadState = 0;
  bool loadingTextShown = false;
  bool showPassword = false;
  bool showFailedToJoin = false;
  int32_t loadPhase = 0;
  bool pointerHidden = false;
  bool loadingActive = false;
  bool pendingConnection = false;
  std::u16string loadingText;
};

class FakeSinglePlayerPage : public IMenuSinglePlayerPage {
 public:
  std::array<int32_t, 4> getStartValues() override { return {1, 2, 3, 4}; }
  int32_t getSideSelection() override { return side; }
  bool getSelectedLevel(std::string& levelName, bool& isCampaign) override {
    levelName = "Midway";
    isCampaign = campaign;
    return true;
  }
  void step() override { ++steps; }
  int32_t side = 0;
  bool campaign = false;
  int steps = 0;
};

class FakeProfilePage : public IMenuProfilePage {
 public:
  void loadProfile() override { ++loads; }
  std::string getProfileName() override { return "Ann"; }
  int loads = 0;
};

class FakeGeneralOptions : public IMenuGeneralOptionsPage {
 public:
  int32_t getConnectionSetting() override { return setting; }
  void save() override {}
  bool isSaving() override { return false; }
  int32_t setting = 2;
};

class FakeInfoPage : public IMenuInfoPage {
 public:
  void updateBriefing() override { ++briefings; }
  int briefings = 0;
};

class FakeSoundOptions : public IMenuSoundOptionsPage {
 public:
  bool isSoundOff() override { return soundOff; }
  bool getLocalizedDialogue() override { return localizedDialogue; }
  int32_t getMasterVolumePercent() override { return 80; }
  void playMenuMusic(int32_t) override {}
  void stopMenuMusic() override {}
  void updateMenuMusicVolume(float seconds) override { musicTime += seconds; }
  bool soundOff = false;
  bool localizedDialogue = true;
  float musicTime = 0.0f;
};

class FakeLevelPage : public IMenuLevelPage {
 public:
  void show() override { ++shows; }
  void setListLineSpacing(int32_t spacing) override { spacings.push_back(spacing); }
  int shows = 0;
  std::vector<int32_t> spacings;
};

class FakeServerListPage : public IMenuServerListPage {
 public:
  void open() override { ++opens; }
  void step() override { ++steps; }
  void saveServerList() override { ++saves; }
  int opens = 0, steps = 0, saves = 0;
};

// DTError lines while it lives.
class ErrorLog {
 public:
  ErrorLog();
  ~ErrorLog();
  std::vector<std::string> lines() const;
  bool has(const std::string& line) const;
};

class MenuHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds the menu host over the doubles with the test menu files.
  void build(bool withPath = true);
  // The registered object at the full path, null when none.
  glyx::Object* find(const std::string& path) { return system->find(path.c_str()); }
  bool callFunction(const std::string& path);

  FakeApplication app;
  FakeGame game;
  FakeSound sound;
  FakeHud* hud = nullptr;
  FakeJoinPage join;
  FakeSinglePlayerPage singlePlayer;
  FakeProfilePage profile;
  FakeGeneralOptions generalOptions;
  FakeInfoPage info;
  FakeSoundOptions soundOptions;
  FakeLevelPage campaign, skirmish;
  FakeServerListPage internetJoin, lanJoin;
  std::vector<int32_t> fired;
  // The in-game pages' factory given to the host; none when null.
  IInGamePageFactory* inGamePages = nullptr;
  ErrorLog errors;
  TestSystem* system = nullptr;
  std::unique_ptr<KsMenu> host;
};

}  // namespace orka::menus::testing
