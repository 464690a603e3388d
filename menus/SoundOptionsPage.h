#pragma once
// The page behind "Options/Sound": sound on or off, the voice count, master
// and menu music volume, music on or off, localized dialogue, quality, detail
// and hardware voices. It saves them as the current profile's "Sound.con",
// reads them back by running the pointer file through the console (the
// "game" sound commands write into it), and applies them to the sound system
// and the menu's sounds. The sound system reads its settings from here. One
// page in the program, main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"

namespace orka::menus {

class IMenuApplication;
class ISettingsProfileHost;

// The sound system as the page applies its settings to it.
class ISoundOptionsSystem {
 public:
  virtual ~ISoundOptionsSystem() = default;
  // Clamped to 0..1 by the sound system.
  virtual void setMasterVolume(float volume) = 0;
  // Rebuilds the voices.
  virtual void setVoiceSetting(int32_t count) = 0;
  virtual void useHardwareVoices() = 0;
  virtual void useSoftwareVoices() = 0;
  // The sound device's hardware voices.
  virtual int32_t getHardwareVoiceCount() = 0;
  // "LOW", "MEDIUM" or "HIGH": the "#templateLevel" sections later scripts keep.
  virtual void setTemplateLevel(const std::string& level) = 0;
  // The settings the voices read: detail 1..3, quality 0..2, voices in hardware.
  virtual void setSoundSettings(int32_t /*detail*/, int32_t /*quality*/, bool /*hardware*/) {}
};

// The process's sound system: the voice manager, the device's hardware voices,
// the script preprocessor and the shared sound settings.
class EngineSoundOptions final : public ISoundOptionsSystem {
 public:
  void setMasterVolume(float volume) override;
  void setVoiceSetting(int32_t count) override;
  void useHardwareVoices() override;
  void useSoftwareVoices() override;
  int32_t getHardwareVoiceCount() override;
  void setTemplateLevel(const std::string& level) override;
  void setSoundSettings(int32_t detail, int32_t quality, bool hardware) override;
};

// The menu host as the sound page reaches it.
class ISoundOptionsMenu {
 public:
  virtual ~ISoundOptionsMenu() = default;
  // Lets menu music start from now on.
  virtual void setMusicSettingsLoaded() = 0;
  virtual void showInfoText(const std::string& key) = 0;
  virtual void hideInfoText() = 0;
  virtual void showConfirmText(const std::string& key) = 0;
  virtual void reloadVoiceSounds() = 0;
  virtual void updatePlayersVoiceLanguage() = 0;
};

struct SoundOptionsLinks {
  ISoundOptionsMenu* menu = nullptr;
  ISoundOptionsSystem* sound = nullptr;
  IMenuApplication* application = nullptr;
  // The current profile and the confirmation; null: the process's front end and menu host.
  ISettingsProfileHost* profiles = nullptr;
};

class SoundOptionsPage final : public ISoundOptionsPage, public IOptionsSoundPage {
 public:
  static constexpr const char* c_path = "Options/Sound";
  static constexpr const char* c_fileName = "Sound.con";
  // pendingFlags bits.
  static constexpr int32_t c_applied = 1, c_applyPending = 2, c_qualityChanged = 4, c_detailChanged = 8,
                           c_channelsChanged = 16, c_firstApply = 32;

  SoundOptionsPage() = default;
  ~SoundOptionsPage() override = default;

  void setLinks(const SoundOptionsLinks& links) { m_links = links; }

  bool registerData() override;
  bool registerFunctions() override;

  // ---- the screen's functions ----
  // "LoadSoundOptions": the console run's result.
  bool loadSoundOptions();
  // "SaveSoundOptions".
  bool saveSoundOptions();
  // "DefaultSoundOptions".
  bool defaultSoundOptions();
  void saveSoundOptionsQuietly();
  void applySoundOptions();
  // The per-frame step: a pending apply, its notices.
  void update(int32_t value) override;

  // ---- setters of the console commands ----
  void setDisableSound(bool on) { disableSound = on; }
  void setChannels(int32_t count);
  void setLocalizedDialog(bool on) { localizedDialog = on; }
  void setMasterVolume(int32_t percent) { masterVolume = percent; }
  void setMenuMusicVolume(int32_t percent) { menuMusicVolume = percent; }
  void setMusicOnOff(int32_t value);
  // Only medium detail and 22 kHz are kept, whatever is asked.
  void setSoundDetail(int32_t value);
  void setQuality(int32_t value) override;
  void setHardware(bool on) { hardware = on; }

  // "LOW", "MEDIUM" or "HIGH".
  static std::string detailName(int32_t detail);
  // Everything "Sound.con" holds before its generated lines.
  static std::string fixedLines();

  // ---- the menu host's and the profile page's faces ----
  bool isSoundOff() override { return disableSound; }
  int32_t getMasterVolumePercent() override { return masterVolume; }
  // The menu host plays its own music.
  void playMenuMusic(int32_t) override {}
  void stopMenuMusic() override {}
  void updateMenuMusicVolume(float) override {}
  bool getLocalizedDialogue() override { return localizedDialog; }
  bool isMusicOn() override { return musicOnOff; }
  int32_t getMenuMusicVolumePercent() override { return menuMusicVolume; }
  int32_t getQuality() override { return quality; }
  std::string getVoiceLanguage() override { return voiceLanguage; }
  void setVoiceLanguage(const std::string& language) override { voiceLanguage = language; }
  int32_t getAppliedQuality() override { return appliedQuality; }
  int32_t getAppliedDetail() override { return appliedSoundDetail; }
  void setAppliedQuality(int32_t value) override { appliedQuality = value; }
  void setAppliedDetail(int32_t value) override { appliedSoundDetail = value; }
  void loadOptions() override { loadSoundOptions(); }
  void applyOptions() override { applySoundOptions(); }
  void saveWithoutConfirmation() override { saveSoundOptionsQuietly(); }

  // ---- bound values ----
  bool disableSound = false;
  int32_t channels = 32;
  int32_t appliedChannels = -1;
  int32_t masterVolume = 100;
  int32_t menuMusicVolume = -1;
  bool musicOnOff = true;
  bool localizedDialog = true;
  int32_t soundDetail = 2;
  int32_t appliedSoundDetail = 2;
  int32_t quality = 1;
  int32_t appliedQuality = -1;
  int32_t hardwareChannel = 0;
  bool hardwareSupport = false;
  bool hardware = false;
  // The language of the voice sounds loaded now; the menu host writes it.
  std::string voiceLanguage;
  int32_t pendingFlags = c_firstApply;
  bool restartNoticePending = false;

 private:
  // The links' menu, else the process's menu host.
  ISoundOptionsMenu* menu() const;
  IMenuApplication* application() const {
    return m_links.application ? m_links.application : processMenuApplication();
  }
  void readHardwareVoices();
  // The profile file's generated lines.
  std::string commandLines();
  void withProfiles(const std::function<void(ISettingsProfileHost&)>& what);

  SoundOptionsLinks m_links;
};

}  // namespace orka::menus
