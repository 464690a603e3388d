// The sound options page: its file, read back through the game commands, the
// values a save turns back, the pending apply with its notices, the hardware
// voices and the sound switch.
#include <fstream>
#include <sstream>

#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundSettings.h"
#include "tests/menus/sound/SoundWorld.h"
#include "tests/common/BuildPaths.h"

namespace orka::menus::testing {

namespace {

std::string golden(const std::string& name) {
  std::ifstream in(std::string(ORKA_SOUND_GOLDEN) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string run(tes2::io::OldConsole& console, const std::string& line) {
  std::string output;
  console.executeText(line + "\n", output, false, false, false, true, true);
  return output;
}

}  // namespace

TEST_F(SoundWorld, SaveWritesTheFileAndItsPointerAndReadsThemBack) {
  page->disableSound = true;
  page->channels = 24;
  page->masterVolume = 80;
  page->menuMusicVolume = 60;
  page->localizedDialog = false;
  page->hardware = true;
  page->quality = 2;
  page->soundDetail = 3;
  run(console, "game.setMusicOnOff 5");
  EXPECT_TRUE(page->musicOnOff);
  EXPECT_TRUE(menu.musicSettingsLoaded);

  EXPECT_TRUE(page->saveSoundOptions());
  EXPECT_EQ(read("Settings/Profiles/Custom/Sound.con"), golden("Sound.con"));
  EXPECT_EQ(read("Settings/Sound.con"), "rem ** Custom **\nrun Profiles/Custom/Sound.con\n");
  EXPECT_EQ(profiles.confirmation, c_confirmSaved);

  // Read back through the commands: the page's values come from the file.
  page->channels = 8;
  page->masterVolume = 1;
  page->disableSound = false;
  EXPECT_TRUE(page->loadSoundOptions());
  EXPECT_EQ(page->channels, 24);
  EXPECT_EQ(page->appliedChannels, 24);
  EXPECT_EQ(page->masterVolume, 80);
  EXPECT_EQ(page->menuMusicVolume, 60);
  EXPECT_TRUE(page->disableSound);
  EXPECT_FALSE(page->localizedDialog);
  EXPECT_TRUE(page->hardware);
}

TEST_F(SoundWorld, DefaultProfileSavesIntoCustom) {
  profiles.profile = "Default";
  page->saveSoundOptions();
  EXPECT_EQ(profiles.profile, "Custom");
  EXPECT_EQ(read("Settings/Sound.con"), "rem ** Custom **\nrun Profiles/Custom/Sound.con\n");
  EXPECT_EQ(read("Settings/Profiles/Default/Sound.con"), "<missing>");
}

TEST_F(SoundWorld, CommandsKeepOnlyMediumDetailAndMiddleQuality) {
  run(console, "game.setSoundDetail 0\ngame.setQuality 2\ngame.setChannels 16");
  EXPECT_EQ(page->soundDetail, 2);
  EXPECT_EQ(page->appliedSoundDetail, 2);
  EXPECT_EQ(page->quality, 1);
  EXPECT_EQ(page->appliedQuality, 1);
  EXPECT_EQ(page->channels, 16);
  EXPECT_EQ(page->appliedChannels, 16);
}

TEST_F(SoundWorld, ChangedQualityAndDetailAskForARestartAfterTheSave) {
  // The start-up's first apply.
  page->applySoundOptions();
  EXPECT_EQ(page->pendingFlags, SoundOptionsPage::c_applied);
  menu.texts.clear();

  page->quality = 2;
  page->soundDetail = 3;
  page->saveSoundOptions();
  EXPECT_EQ(page->quality, 1);
  EXPECT_EQ(page->soundDetail, 2);
  EXPECT_EQ(menu.texts, std::vector<std::string>{"info INFO_MESSAGE_PLEASE_WAIT"});
  sound.calls.clear();
  page->update(0);
  EXPECT_EQ(menu.texts.back(), "confirm CONFIRMATION_SAVE_RESTART_GAME");
  EXPECT_EQ(menu.texts[1], "hide");
  EXPECT_TRUE(page->restartNoticePending);
  EXPECT_EQ(page->pendingFlags, SoundOptionsPage::c_applied);
  EXPECT_FALSE(sound.calls.empty());

  // Nothing pending: the next frame does nothing.
  menu.texts.clear();
  page->update(0);
  EXPECT_TRUE(menu.texts.empty());
  // Once shown, the notice comes with every later pending apply.
  page->saveSoundOptions();
  page->update(0);
  EXPECT_EQ(menu.texts.back(), "confirm CONFIRMATION_SAVE_RESTART_GAME");
}

TEST_F(SoundWorld, OneHardwareVoiceMeansSoftwareVoices) {
  sound.hardwareVoices = 1;
  page->hardware = true;
  page->applySoundOptions();
  EXPECT_EQ(page->hardwareChannel, 0);
  EXPECT_FALSE(page->hardwareSupport);
  EXPECT_EQ(sound.calls.back(), "software");

  sound.hardwareVoices = 16;
  sound.calls.clear();
  page->applySoundOptions();
  EXPECT_EQ(page->hardwareChannel, 15);
  EXPECT_TRUE(page->hardwareSupport);
  const std::vector<std::string> tail(sound.calls.end() - 2, sound.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"hardware", "voices 15"}));
}

TEST_F(SoundWorld, ApplySetsVolumeVoicesAndDetailLevel) {
  page->channels = 24;
  page->masterVolume = 50;
  page->applySoundOptions();
  EXPECT_EQ(sound.calls[0], "voices 24");
  EXPECT_EQ(sound.calls[1], "master " + std::to_string(0.5f));
  EXPECT_EQ(sound.calls[2], "level MEDIUM");
  EXPECT_EQ(menu.voiceReloads, 1);
  EXPECT_EQ(menu.playerUpdates, 1);
  EXPECT_EQ(SoundOptionsPage::detailName(1), "LOW");
  EXPECT_EQ(SoundOptionsPage::detailName(3), "HIGH");
  EXPECT_EQ(SoundOptionsPage::detailName(7), "MEDIUM");
}

TEST_F(SoundWorld, DisabledSoundIsSilentButKeepsTheMasterVolume) {
  page->disableSound = true;
  page->masterVolume = 70;
  page->applySoundOptions();
  EXPECT_EQ(sound.calls[0], "master " + std::to_string(0.0f));
  for (const std::string& call : sound.calls) EXPECT_NE(call, "master " + std::to_string(0.7f));
  EXPECT_EQ(page->masterVolume, 70);
  page->saveSoundOptions();
  EXPECT_NE(read("Settings/Profiles/Custom/Sound.con").find("game.setMasterVolume 70\n"), std::string::npos);
}

TEST_F(SoundWorld, LoadReadsTheHardwareVoicesAndPassesTheRunOn) {
  sound.hardwareVoices = 4;
  EXPECT_FALSE(page->loadSoundOptions());  // no pointer file yet
  EXPECT_EQ(page->hardwareChannel, 3);
  EXPECT_TRUE(page->hardwareSupport);
}

TEST_F(SoundWorld, UnwritableProfileGivesNotSavedAndKeepsTheValues) {
  std::filesystem::remove_all(path("Settings/Profiles/Custom"));
  std::filesystem::create_directories(path("Settings/Profiles/Custom/Sound.con"));  // a folder: no file opens
  page->masterVolume = 33;
  page->saveSoundOptions();
  EXPECT_EQ(profiles.confirmation, c_confirmFileNotOpened);
  EXPECT_EQ(page->masterVolume, 33);
  profiles.viewShown = true;
  profiles.confirmation = -1;
  page->saveSoundOptions();
  EXPECT_EQ(profiles.confirmation, -1);
}

TEST_F(SoundWorld, DefaultsComeFromTheDefaultProfile) {
  std::ofstream(path("Settings/Profiles/Default/Sound.con")) << "game.setMasterVolume 42\ngame.setChannels 12\n";
  page->defaultSoundOptions();
  EXPECT_EQ(page->masterVolume, 42);
  EXPECT_EQ(page->channels, 12);
  EXPECT_EQ(read("Settings/Sound.con"), "rem ** Custom **\nrun Profiles/Custom/Sound.con\n");
  EXPECT_NE(read("Settings/Profiles/Custom/Sound.con").find("game.setMasterVolume 42\n"), std::string::npos);
}

TEST_F(SoundWorld, CommandsNeedThePage) {
  std::string result;
  const int found = console.execute("game.setMasterVolume 5", result, tes2::c_fullAccess);
  EXPECT_EQ(page->masterVolume, 5);
  frontEnd.reset();
  EXPECT_NE(console.execute("game.setMasterVolume 6", result, tes2::c_fullAccess), found);
}

TEST(EngineSoundOptions, TheSoundSystemReadsThePagesSettings) {
  tes2::sound::SoundSettings& settings = tes2::sound::soundSettings();
  const tes2::sound::SoundSettings saved = settings;
  tes2::sound::ScriptPreprocessor& scripts = tes2::sound::ScriptPreprocessor::instance();
  const std::string savedLevel = scripts.getTemplateLevel();

  SoundOptionsPage page;
  EngineSoundOptions engine;
  page.setLinks({nullptr, &engine, nullptr, nullptr});
  page.soundDetail = 3;
  page.hardware = true;
  page.applySoundOptions();
  EXPECT_EQ(scripts.getTemplateLevel(), "HIGH");
  EXPECT_EQ(settings.detailLevel, 3);
  EXPECT_EQ(settings.outputQuality, 1);
  // No sound device: no hardware voices, so none are used.
  EXPECT_EQ(engine.getHardwareVoiceCount(), 0);
  EXPECT_EQ(settings.playInHardware, 0);

  settings = saved;
  scripts.setTemplateLevel(savedLevel);
}

}  // namespace orka::menus::testing
