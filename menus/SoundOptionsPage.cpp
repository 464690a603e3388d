#include "menus/SoundOptionsPage.h"

#include <algorithm>

#include "menus/KsMenu.h"
#include "menus/KsMenuHosts.h"
#include "menus/SettingsFiles.h"

#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundSettings.h"
#include "engine/sound/VoiceManager.h"

namespace orka::menus {

namespace {

constexpr const char* c_generatedHead = "rem *** Generated ***\n\n";

// The process's menu host as the page reaches it.
class ProcessSoundMenu final : public ISoundOptionsMenu {
 public:
  void setMusicSettingsLoaded() override {
    if (KsMenu* host = orka::menus::menu()) host->musicSettingsLoaded = true;
  }
  void showInfoText(const std::string& key) override {
    if (KsMenu* host = orka::menus::menu()) host->showInfoText(key);
  }
  void hideInfoText() override {
    if (KsMenu* host = orka::menus::menu()) host->hideInfoText();
  }
  void showConfirmText(const std::string& key) override {
    if (KsMenu* host = orka::menus::menu()) host->showConfirmText(key);
  }
  void reloadVoiceSounds() override {
    if (KsMenu* host = orka::menus::menu()) host->reloadVoiceSounds();
  }
  void updatePlayersVoiceLanguage() override {
    if (KsMenu* host = orka::menus::menu()) host->updatePlayersVoiceLanguage();
  }
};

}  // namespace

ISoundOptionsMenu* SoundOptionsPage::menu() const {
  static ProcessSoundMenu s_process;
  return m_links.menu ? m_links.menu : &s_process;
}

std::string SoundOptionsPage::fixedLines() {
  return std::string(
             "rem *** 3D settings ***\nSound.setDopplerFactor 1\nSound.setRolloffFactor 1\n"
             "Sound.setDistanceFactor 1\n\n") +
         "rem *** Performance settings ***\nSound.setPitchChangeRate 15\n\n" +
         "rem *** Sound info settings ***\nSound.showSoundInfo 0\nSound.drawSoundObjects 0\n\n" + c_generatedHead;
}

std::string SoundOptionsPage::detailName(int32_t detail) {
  if (detail == 1) return "LOW";
  if (detail == 3) return "HIGH";
  return "MEDIUM";
}

// ---- registration ----

bool SoundOptionsPage::registerData() {
  glyx::System& system = *m_system;
  registerBoolData(system, &disableSound, "DisableSound", c_path);
  registerIntData(system, &channels, "Channel", c_path);
  registerBoolData(system, &localizedDialog, "LocalizedDialog", c_path);
  registerIntData(system, &masterVolume, "MasterVolume", c_path);
  registerIntData(system, &menuMusicVolume, "MusicVolume", c_path);
  registerBoolData(system, &musicOnOff, "MusicOnOff", c_path);
  registerIntData(system, &soundDetail, "SoundDetail", c_path);
  registerIntData(system, &quality, "Quality", c_path);
  registerIntData(system, &hardwareChannel, "HardwareChannel", c_path);
  registerBoolData(system, &hardwareSupport, "HardwareSupport", c_path);
  registerBoolData(system, &hardware, "Hardware", c_path);
  return true;
}

bool SoundOptionsPage::registerFunctions() {
  glyx::System& system = *m_system;
  registerPageFunction(system, "LoadSoundOptions", this, &SoundOptionsPage::loadSoundOptions, c_path);
  registerPageFunction(system, "SaveSoundOptions", this, &SoundOptionsPage::saveSoundOptions, c_path);
  registerPageFunction(system, "DefaultSoundOptions", this, &SoundOptionsPage::defaultSoundOptions, c_path);
  return true;
}

// ---- setters ----

void SoundOptionsPage::setChannels(int32_t count) {
  channels = count;
  appliedChannels = count;
}

void SoundOptionsPage::setMusicOnOff(int32_t value) {
  musicOnOff = value != 0;
  menu()->setMusicSettingsLoaded();
}

void SoundOptionsPage::setSoundDetail(int32_t) {
  soundDetail = 2;
  appliedSoundDetail = 2;
}

void SoundOptionsPage::setQuality(int32_t) {
  quality = 1;
  appliedQuality = 1;
}

// ---- the file ----

void SoundOptionsPage::withProfiles(const std::function<void(ISettingsProfileHost&)>& what) {
  if (m_links.profiles) {
    what(*m_links.profiles);
    return;
  }
  FrontEndProfileHost host = FrontEndProfileHost::current();
  what(host);
}

void SoundOptionsPage::readHardwareVoices() {
  const int32_t voices = m_links.sound ? m_links.sound->getHardwareVoiceCount() : 0;
  hardwareChannel = voices - 1;
  hardwareSupport = voices > 1;
}

bool SoundOptionsPage::loadSoundOptions() {
  const bool result = SettingsFiles(application()).runFile(SettingsFiles::pointerFile(SettingsKind::Sound));
  readHardwareVoices();
  return result;
}

std::string SoundOptionsPage::commandLines() {
  SettingsText out;
  out.format("game.setDisableSound %d", disableSound ? 1 : 0);
  if (channels != appliedChannels) pendingFlags |= c_channelsChanged;
  appliedChannels = channels;
  out.format("game.setChannels %d", channels);
  out.format("game.setMasterVolume %d", masterVolume);
  out.format("game.setMenuMusicVolume %d", menuMusicVolume);
  menu()->setMusicSettingsLoaded();
  out.format("game.setMusicOnOff %d", musicOnOff ? 1 : 0);
  out.format("game.setLocalizedDialog %d", localizedDialog ? 1 : 0);
  if (quality != appliedQuality) pendingFlags |= c_qualityChanged;
  if (soundDetail != appliedSoundDetail) pendingFlags |= c_detailChanged;
  quality = appliedQuality = 1;
  soundDetail = appliedSoundDetail = 2;
  out.format("game.setQuality %d", 1);
  out.format("game.setSoundDetail %d", 2);
  out.format("game.setHardware %d", hardware ? 1 : 0);
  return out.text();
}

bool SoundOptionsPage::saveSoundOptions() {
  const SettingsFiles files(application());
  withProfiles([&](ISettingsProfileHost& host) {
    // The file is complete and closed before it is run.
    const int32_t written =
        files.save(host, SettingsKind::Sound, c_fileName, fixedLines(), [this] { return commandLines(); }, false);
    int32_t outcome = written;
    if (written == c_confirmSaved) outcome = loadSoundOptions() ? c_confirmSaved : c_confirmFileNotOpened;
    if (!host.isProfileViewShown()) host.setConfirmation(outcome);
    if (written != c_confirmSaved) return;
    if (pendingFlags & c_applied) pendingFlags |= c_applyPending;
    if (pendingFlags & c_applyPending) menu()->showInfoText("INFO_MESSAGE_PLEASE_WAIT");
  });
  return true;
}

bool SoundOptionsPage::defaultSoundOptions() {
  SettingsFiles(application()).restoreDefaults(SettingsKind::Sound, [this] { loadSoundOptions(); },
                                               [this] { saveSoundOptions(); });
  return true;
}

void SoundOptionsPage::saveSoundOptionsQuietly() {
  saveSoundOptions();
  withProfiles([](ISettingsProfileHost& host) { host.setConfirmation(c_confirmNothing); });
}

// ---- applying ----

void SoundOptionsPage::update(int32_t) {
  if (!(pendingFlags & c_applyPending)) return;
  applySoundOptions();
  ISoundOptionsMenu* host = menu();
  host->hideInfoText();
  if (restartNoticePending) host->showConfirmText("CONFIRMATION_SAVE_RESTART_GAME");
  if (pendingFlags & (c_qualityChanged | c_detailChanged)) {
    host->showConfirmText("CONFIRMATION_SAVE_RESTART_GAME");
    restartNoticePending = true;
  }
  pendingFlags = c_applied;
}

void SoundOptionsPage::applySoundOptions() {
  ISoundOptionsSystem* sound = m_links.sound;
  if (sound && disableSound) sound->setMasterVolume(0.0f);
  if (pendingFlags & c_channelsChanged) {
    if (sound) sound->setVoiceSetting(channels);
  }
  if (pendingFlags & c_firstApply) {
    if (sound) sound->setVoiceSetting(channels);
    pendingFlags = c_applied;
  }
  if (sound && !disableSound) sound->setMasterVolume(static_cast<float>(masterVolume) * 0.01f);
  if (sound) sound->setTemplateLevel(detailName(soundDetail));
  readHardwareVoices();
  if (sound) sound->setSoundSettings(soundDetail, quality, hardware && hardwareSupport);
  if (sound) {
    if (hardware && hardwareSupport) {
      sound->useHardwareVoices();
      sound->setVoiceSetting(hardwareChannel);
    } else {
      sound->useSoftwareVoices();
    }
  }
  menu()->reloadVoiceSounds();
  menu()->updatePlayersVoiceLanguage();
}

// ---- the process's sound system ----

void EngineSoundOptions::setMasterVolume(float volume) {
  tes2::sound::voiceManager().setMasterVolume(std::clamp(volume, 0.0f, 1.0f));
}

void EngineSoundOptions::setVoiceSetting(int32_t count) {
  tes2::sound::voiceManager().setVoiceSetting(static_cast<uint32_t>(std::max(count, 0)));
}

// Each releases the voices, and does nothing in the mode it is in.
void EngineSoundOptions::useHardwareVoices() { tes2::sound::voiceManager().playInHardware(); }

void EngineSoundOptions::useSoftwareVoices() { tes2::sound::voiceManager().playInSoftware(); }

int32_t EngineSoundOptions::getHardwareVoiceCount() {
  tes2::sound::SoundDevice* device = tes2::sound::g_soundDevice;
  return device ? static_cast<int32_t>(device->getMaxHardwareVoices()) : 0;
}

void EngineSoundOptions::setTemplateLevel(const std::string& level) {
  tes2::sound::ScriptPreprocessor::instance().setTemplateLevel(level);
}

void EngineSoundOptions::setSoundSettings(int32_t detail, int32_t quality, bool hardware) {
  tes2::sound::SoundSettings& settings = tes2::sound::soundSettings();
  settings.detailLevel = detail;
  settings.outputQuality = quality;
  settings.playInHardware = hardware ? 1 : 0;
}

}  // namespace orka::menus
