// The menu host's music and sounds with the real sound options page: the
// volume rule, the gate until the options are read, the movie queue, the music
// numbers, the rate and language variables and the voice language.
#include <map>

#include "menus/SoundOptionsPage.h"
#include "tests/menus/menuhost/KsMenuTestSupport.h"

namespace orka::menus::testing {

namespace {

struct StreamRecord {
  bool playing = false;
  float volume = -1.0f;
  int starts = 0;
};

class RecordingStream final : public IMenuMusicStream {
 public:
  explicit RecordingStream(StreamRecord& record) : m_record(record) {}
  void play(bool on) override {
    if (on && !m_record.playing) ++m_record.starts;
    m_record.playing = on;
  }
  void setVolume(float volume) override { m_record.volume = volume; }

 private:
  StreamRecord& m_record;
};

class RecordingScripts final : public IMenuSoundScripts {
 public:
  void setVariable(const std::string& name, const std::string& value) override {
    variables.push_back(name + "=" + value);
  }
  std::unique_ptr<IMenuSoundObject> createSoundObject(const std::string& script) override {
    created.push_back(script);
    return std::make_unique<FakeSoundObject>(fired[script]);
  }
  std::unique_ptr<IMenuMusicStream> createMusicStream(const std::string& path) override {
    return std::make_unique<RecordingStream>(streams[path]);
  }
  std::vector<std::string> variables;
  std::vector<std::string> created;
  std::map<std::string, std::vector<int32_t>> fired;
  std::map<std::string, StreamRecord> streams;
};

class VoiceGame final : public IMenuGame {
 public:
  bool gameExists() override { return true; }
  void setConnectionType(int32_t) override {}
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}
  bool hasLocalPlayer() override { return true; }
  int32_t getLocalPlayerTeam() override { return team; }
  bool getTemplateVoiceLanguage(const std::string& name, std::string& language) override {
    if (name != "AxisVoice") return false;
    language = "German";
    return true;
  }
  void reloadInGamePlayerSounds(const std::function<void(int32_t)>& before) override {
    for (int32_t t : {1, 2}) {
      before(t);
      ++reloads;
    }
  }
  int32_t team = 2;
  int reloads = 0;
};

}  // namespace

class MenuMusicTest : public MenuHostTest {
 protected:
  void SetUp() override {
    MenuHostTest::SetUp();
    build();
    KsMenuPages pages = host->getPages();
    pages.soundOptions = &page;
    host->setPages(pages);
    // Links of a menu host built with the sound scripts.
    const_cast<KsMenuLinks&>(host->getLinks()).soundScripts = &scripts;
    page.masterVolume = 100;
    host->musicFileNames = {"menu.bik", "load.bik", "win.bik", "lose.bik", "campaignLose.bik", "debrief.bik"};
    host->createMenuMusic();
  }
  StreamRecord& stream(const std::string& name) { return scripts.streams[name]; }
  void readOptions(int32_t musicVolume) {
    page.setMenuMusicVolume(musicVolume);
    page.setMusicOnOff(1);
    host->musicSettingsLoaded = true;
  }

  SoundOptionsPage page;
  RecordingScripts scripts;
};

TEST_F(MenuMusicTest, VolumeIsMasterTimesMusicAndNeverSilentWhenOn) {
  host->playMenuMusic(KsMenu::c_menuMusic);
  EXPECT_FALSE(stream("menu.bik").playing);  // options not read yet
  EXPECT_EQ(host->currentMusic, KsMenu::c_menuMusic);

  readOptions(50);
  host->playMenuMusic(KsMenu::c_menuMusic);
  EXPECT_TRUE(stream("menu.bik").playing);
  EXPECT_FLOAT_EQ(stream("menu.bik").volume, 0.5f);

  page.setMenuMusicVolume(0);
  host->updateMenuMusicVolume(0.1f);
  EXPECT_TRUE(stream("menu.bik").playing);
  EXPECT_FLOAT_EQ(stream("menu.bik").volume, 0.01f);
}

TEST_F(MenuMusicTest, NothingPlaysBeforeTheOptionsAreRead) {
  // The page's volume stays -1 until the file sets it, even with the flag set.
  host->musicSettingsLoaded = true;
  host->playMenuMusic(KsMenu::c_menuMusic);
  host->updateMenuMusicVolume(0.1f);
  EXPECT_EQ(stream("menu.bik").starts, 0);
  EXPECT_FLOAT_EQ(stream("menu.bik").volume, 0.0f);
  // The remembered music starts with the first step after the read.
  page.setMenuMusicVolume(80);
  host->updateMenuMusicVolume(0.1f);
  EXPECT_TRUE(stream("menu.bik").playing);
  EXPECT_FLOAT_EQ(stream("menu.bik").volume, 0.8f);
}

TEST_F(MenuMusicTest, MusicNumbersPickTheirStreamsAndStopTheOthers) {
  readOptions(100);
  host->playMenuMusic(KsMenu::c_menuMusic);
  host->playMenuMusic(4);
  EXPECT_TRUE(stream("campaignLose.bik").playing);
  EXPECT_FALSE(stream("menu.bik").playing);
  host->playMenuMusic(5);
  EXPECT_TRUE(stream("lose.bik").playing);
  EXPECT_FALSE(stream("campaignLose.bik").playing);
  host->playMenuMusic(9);
  EXPECT_TRUE(stream("lose.bik").playing);  // no such music: nothing changes
}

TEST_F(MenuMusicTest, SoundOffOrMusicOffSilencesTheStreams) {
  readOptions(100);
  host->playMenuMusic(KsMenu::c_winMusic);
  page.disableSound = true;
  host->updateMenuMusicVolume(0.1f);
  EXPECT_FALSE(stream("win.bik").playing);
  EXPECT_FLOAT_EQ(stream("win.bik").volume, 0.0f);
  page.disableSound = false;
  page.musicOnOff = false;
  host->updateMenuMusicVolume(0.1f);
  EXPECT_FALSE(stream("win.bik").playing);
  page.musicOnOff = true;
  host->updateMenuMusicVolume(0.1f);
  EXPECT_TRUE(stream("win.bik").playing);
}

TEST_F(MenuMusicTest, AQueuedMovieHoldsSoundsAndMusicBack) {
  readOptions(100);
  app.moviePlaying = true;
  host->requestedMode = KsMenu::c_frontEnd;
  host->menuStep(0.1f, 1.0f);
  fired.clear();
  callFunction("Sound/PlayMenuOk");
  EXPECT_TRUE(fired.empty());
  host->playMenuMusic(KsMenu::c_debriefingMusic);
  host->updateMenuMusicVolume(0.1f);
  EXPECT_FALSE(stream("debrief.bik").playing);
  EXPECT_FLOAT_EQ(stream("debrief.bik").volume, 0.0f);

  app.moviePlaying = false;
  host->menuStep(0.1f, 1.0f);
  EXPECT_TRUE(stream("debrief.bik").playing);
  EXPECT_FLOAT_EQ(stream("debrief.bik").volume, 1.0f);
  callFunction("Sound/PlayMenuOk");
  EXPECT_EQ(fired, std::vector<int32_t>{5});
}

TEST_F(MenuMusicTest, InputStepAppliesTheMasterVolumeWithoutASave) {
  page.masterVolume = 40;
  host->menuStep(0.1f, 1.0f);
  EXPECT_FLOAT_EQ(sound.masterVolume, 0.4f);
  page.disableSound = true;
  host->menuStep(0.1f, 1.0f);
  EXPECT_FLOAT_EQ(sound.masterVolume, 0.0f);
  EXPECT_EQ(page.masterVolume, 40);
}

TEST_F(MenuMusicTest, SetUpDefinesRateAndLanguageAndLoadsTheFiveObjects) {
  app.language = "German";
  page.quality = 2;
  host->setUpSounds();
  EXPECT_EQ(scripts.variables, (std::vector<std::string>{"RTD=44kHz", "Language=German"}));
  EXPECT_EQ(page.quality, 1);
  EXPECT_EQ(scripts.created,
            (std::vector<std::string>{"Menu/MenuSound.ssc", "Menu/MenuRadioSound.ssc", "kestal/Game/GamePlay.ssc",
                                      "kestal/Game/CTF.ssc", "kestal/Game/Heartbeats.ssc"}));
  host->playCtfSound(3);
  host->playGamePlaySound(7);
  host->playRadioSound(2);  // game sounds not ready
  EXPECT_EQ(scripts.fired["kestal/Game/CTF.ssc"], std::vector<int32_t>{3});
  EXPECT_EQ(scripts.fired["kestal/Game/GamePlay.ssc"], std::vector<int32_t>{7});
  EXPECT_TRUE(scripts.fired["Menu/MenuRadioSound.ssc"].empty());
  host->gameSoundsReady = true;
  host->playRadioSound(2);
  EXPECT_EQ(scripts.fired["Menu/MenuRadioSound.ssc"], std::vector<int32_t>{2});

  // The language already loaded wins over the game's.
  scripts.variables.clear();
  page.voiceLanguage = "Japanese";
  page.quality = 0;
  host->setUpSounds();
  EXPECT_EQ(scripts.variables, (std::vector<std::string>{"RTD=11kHz", "Language=Japanese"}));
}

TEST_F(MenuMusicTest, VoiceLanguageFollowsTheGameUnlessDialogueIsNotLocalized) {
  const std::pair<const char*, const char*> cases[] = {
      {"German", "German"}, {"Japanese", "Japanese"}, {"French", "UsEnglish"}, {"English", "UsEnglish"}};
  for (const auto& [game, voice] : cases) {
    app.language = game;
    EXPECT_EQ(host->getVoiceLanguageName(), voice) << game;
  }
  VoiceGame voiceGame;
  const_cast<KsMenuLinks&>(host->getLinks()).game = &voiceGame;
  host->team2VoiceTemplate = "AxisVoice";
  host->team1VoiceTemplate = "AlliedVoice";
  app.language = "English";
  page.localizedDialog = true;
  EXPECT_EQ(host->getVoiceLanguage("AxisVoice"), "UsEnglish");
  page.localizedDialog = false;
  EXPECT_EQ(host->getVoiceLanguage("AxisVoice"), "German");
  EXPECT_EQ(host->getVoiceLanguage("AlliedVoice"), "UsEnglish");

  // Team 2's voices come in German: only the three voice objects are made again.
  host->setUpSounds();
  scripts.created.clear();
  scripts.variables.clear();
  host->reloadVoiceSounds();
  EXPECT_EQ(page.voiceLanguage, "German");
  EXPECT_EQ(scripts.variables, std::vector<std::string>{"Language=German"});
  EXPECT_EQ(scripts.created, (std::vector<std::string>{"Menu/MenuRadioSound.ssc", "kestal/Game/GamePlay.ssc",
                                                       "kestal/Game/CTF.ssc"}));
  scripts.created.clear();
  host->reloadVoiceSounds();  // same language: nothing again
  EXPECT_TRUE(scripts.created.empty());

  scripts.variables.clear();
  host->updatePlayersVoiceLanguage();
  EXPECT_EQ(scripts.variables, (std::vector<std::string>{"Language=UsEnglish", "Language=German"}));
  EXPECT_EQ(voiceGame.reloads, 2);
  const_cast<KsMenuLinks&>(host->getLinks()).game = &game;
}

}  // namespace orka::menus::testing
