// The menu host's sounds: the five sound objects, their play family, the
// seven music streams with their volume rule, and the voice language.
#include "menus/KsMenu.h"

namespace orka::menus {

namespace {

// Scripts of the sound objects, by index.
constexpr const char* c_soundScripts[KsMenu::c_soundObjects] = {
    "Menu/MenuSound.ssc", "Menu/MenuRadioSound.ssc", "kestal/Game/GamePlay.ssc", "kestal/Game/CTF.ssc",
    "kestal/Game/Heartbeats.ssc"};

// The music numbers of musicFileNames' entries.
constexpr int32_t c_namedMusic[6] = {KsMenu::c_menuMusic,        KsMenu::c_loadMusic,
                                     KsMenu::c_winMusic,         KsMenu::c_loseMusic,
                                     KsMenu::c_campaignLoseMusic, KsMenu::c_debriefingMusic};

std::string rateName(int32_t quality) {
  if (quality == 0) return "11kHz";
  if (quality == 2) return "44kHz";
  return "22kHz";
}

}  // namespace

void KsMenu::setSoundObject(int32_t index, std::unique_ptr<IMenuSoundObject> object) {
  if (index >= 0 && index < c_soundObjects) m_soundObjects[static_cast<size_t>(index)] = std::move(object);
}

IMenuSoundObject* KsMenu::getSoundObject(int32_t index) const {
  return index >= 0 && index < c_soundObjects ? m_soundObjects[static_cast<size_t>(index)].get() : nullptr;
}

void KsMenu::setMusicStream(int32_t index, std::unique_ptr<IMenuMusicStream> stream) {
  if (index >= 0 && index < c_musicStreams) m_musicStreams[static_cast<size_t>(index)] = std::move(stream);
}

IMenuMusicStream* KsMenu::getMusicStream(int32_t index) const {
  return index >= 0 && index < c_musicStreams ? m_musicStreams[static_cast<size_t>(index)].get() : nullptr;
}

// ---- sound objects ----

std::string KsMenu::getVoiceLanguageName() {
  const std::string name = m_links.application ? m_links.application->getLanguageName() : std::string();
  if (name == "Japanese" || name == "German") return name;
  return "UsEnglish";
}

void KsMenu::setUpSounds() {
  IMenuSoundOptionsPage* options = m_pages.soundOptions;
  const std::string page = options ? options->getVoiceLanguage() : std::string();
  const std::string language = page.empty() ? getVoiceLanguageName() : page;
  const std::string rate = rateName(options ? options->getQuality() : 1);
  if (options) options->setQuality(1);
  IMenuSoundScripts* scripts = m_links.soundScripts;
  if (scripts) {
    scripts->setVariable("RTD", rate);
    scripts->setVariable("Language", language);
  }
  for (int32_t i = 0; i < c_soundObjects; ++i) {
    m_soundObjects[static_cast<size_t>(i)].reset();
    if (scripts) m_soundObjects[static_cast<size_t>(i)] = scripts->createSoundObject(c_soundScripts[i]);
  }
}

void KsMenu::reloadVoiceSounds() {
  IMenuGame* game = m_links.game;
  IMenuSoundOptionsPage* options = m_pages.soundOptions;
  if (!game || !options || !game->hasLocalPlayer()) return;
  const std::string language =
      getVoiceLanguage(game->getLocalPlayerTeam() == 2 ? team2VoiceTemplate : team1VoiceTemplate);
  if (language == options->getVoiceLanguage()) return;
  IMenuSoundScripts* scripts = m_links.soundScripts;
  if (scripts) scripts->setVariable("Language", language);
  options->setVoiceLanguage(language);
  for (int32_t index : {c_radioSound, c_gamePlaySound, c_ctfSound}) {
    auto& object = m_soundObjects[static_cast<size_t>(index)];
    if (!object) continue;
    object.reset();
    if (scripts) object = scripts->createSoundObject(c_soundScripts[index]);
  }
}

void KsMenu::updatePlayersVoiceLanguage() {
  IMenuGame* game = m_links.game;
  if (!game) return;
  game->reloadInGamePlayerSounds([this](int32_t team) {
    const std::string language = getVoiceLanguage(team == 2 ? team2VoiceTemplate : team1VoiceTemplate);
    if (m_links.soundScripts) m_links.soundScripts->setVariable("Language", language);
  });
}

// ---- the play family ----

void KsMenu::fireTrigger(int32_t index, int32_t trigger) {
  if (IMenuSoundObject* sound = getSoundObject(index)) sound->fireTrigger(trigger);
}

void KsMenu::playHudSound4() {
  if (gameSoundsReady) fireTrigger(c_gamePlaySound, 4);
}

void KsMenu::playHudSound5() {
  if (gameSoundsReady) fireTrigger(c_gamePlaySound, 5);
}

void KsMenu::playRadioSound(int32_t trigger) {
  if (gameSoundsReady) fireTrigger(c_radioSound, trigger);
}

void KsMenu::playGamePlaySound(int32_t trigger) { fireTrigger(c_gamePlaySound, trigger); }

void KsMenu::playCtfSound(int32_t trigger) { fireTrigger(c_ctfSound, trigger); }

// ---- music ----

std::unique_ptr<IMenuMusicStream> KsMenu::createMusicStream(const std::string& path) {
  return m_links.soundScripts ? m_links.soundScripts->createMusicStream(path) : nullptr;
}

void KsMenu::createMenuMusic() {
  const std::string modPath = m_links.application ? m_links.application->getModPath() : std::string();
  for (size_t i = 0; i < musicFileNames.size(); ++i)
    setMusicStream(c_namedMusic[i] - 1, createMusicStream(modPath + musicFileNames[i]));
  musicReady = true;
}

bool KsMenu::musicAllowed() {
  movieRunning = m_links.application && m_links.application->isMoviePlaying();
  IMenuSoundOptionsPage* options = m_pages.soundOptions;
  // A volume below 0 is the page's mark for options not read yet.
  return musicReady && options && !options->isSoundOff() && options->isMusicOn() &&
         options->getMenuMusicVolumePercent() >= 0 && musicSettingsLoaded && !movieRunning;
}

float KsMenu::musicVolume() {
  IMenuSoundOptionsPage* options = m_pages.soundOptions;
  if (!options) return 0.0f;
  const float volume = static_cast<float>(options->getMasterVolumePercent()) * 0.01f *
                       static_cast<float>(options->getMenuMusicVolumePercent()) * 0.01f;
  // The slider's bottom is quiet, not off.
  return volume == 0.0f ? 0.01f : volume;
}

void KsMenu::playMenuMusic(int32_t music) {
  if (!musicAllowed()) {
    currentMusic = music;
    return;
  }
  const float volume = musicVolume();
  currentMusic = music;
  if (music < 1 || music > c_musicStreams) return;
  if (IMenuMusicStream* stream = getMusicStream(music - 1)) {
    stream->play(true);
    stream->setVolume(volume);
  }
  stopOtherMenuMusic(music);
}

void KsMenu::stopMenuMusic() {
  for (auto& stream : m_musicStreams)
    if (stream) stream->play(false);
}

void KsMenu::stopOtherMenuMusic(int32_t music) {
  for (int32_t i = 0; i < c_musicStreams; ++i)
    if (i != music - 1 && m_musicStreams[static_cast<size_t>(i)]) m_musicStreams[static_cast<size_t>(i)]->play(false);
}

void KsMenu::updateMenuMusicVolume(float seconds) {
  float volume = 0.0f;
  if (musicAllowed()) {
    playMenuMusic(currentMusic);
    volume = musicVolume();
  } else {
    stopMenuMusic();
  }
  for (auto& stream : m_musicStreams)
    if (stream) stream->setVolume(volume);
  if (m_pages.soundOptions) m_pages.soundOptions->updateMenuMusicVolume(seconds);
}

}  // namespace orka::menus
