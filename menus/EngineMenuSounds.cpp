#include "menus/EngineMenuSounds.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/rend/ITextureManager.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundObject.h"
#include "engine/sound/SoundPatchSet.h"
#include "engine/sound/VoiceManager.h"
#include "menus/VideoMusicStream.h"

namespace orka::menus {

EngineMenuSoundObject::EngineMenuSoundObject(tes2::sound::SoundObject* object) : m_object(object) {}

EngineMenuSoundObject::~EngineMenuSoundObject() {
  if (!m_object) return;
  m_object->releaseAll();
  delete m_object;
}

void EngineMenuSoundObject::fireTrigger(int32_t trigger) {
  if (!m_object || trigger < 0) return;
  // The first entry is the menu script; a script that loaded nothing leaves it empty.
  if (tes2::sound::SoundPatchSet* patch = m_object->getPatchSet(0)) patch->start(static_cast<uint32_t>(trigger));
}

void EngineMenuSoundObject::startAll() {
  if (m_object) m_object->playAll();
}

void EngineMenuSoundObject::stopAll() {
  if (m_object) m_object->releaseAll();
}

void EngineMenuSoundObject::setParameter(int32_t index, float value) {
  if (m_object && index >= 0) m_object->setExtern(static_cast<uint32_t>(index), value);
}

void EngineMenuSoundScripts::setVariable(const std::string& name, const std::string& value) {
  tes2::sound::ScriptPreprocessor::instance().setVariable(name, value);
}

std::unique_ptr<IMenuSoundObject> EngineMenuSoundScripts::createSoundObject(const std::string& script) {
  tes2::sound::SoundObject* object = tes2::sound::SoundObject::create();
  if (!object) return nullptr;
  object->loadScript(script);
  if (!object->getPatchSet(0)) ORKA_LOG(tes2::DTWarning) << "Menu sound script loads no sound: " << script;
  // Menu sounds are heard where the listener is.
  object->setAtListener(true);
  return std::make_unique<EngineMenuSoundObject>(object);
}

std::unique_ptr<IMenuMusicStream> EngineMenuSoundScripts::createMusicStream(const std::string& path) {
  tes2::ITextureManager* textures = m_textures ? m_textures : tes2::gTextureManager;
  return textures ? VideoMusicStream::open(*textures, path) : nullptr;
}

bool EngineMenuSound::setSoundGroupVolume(const std::string& name, float volume) {
  return tes2::sound::voiceManager().setSoundGroupVolume(name, volume);
}

void EngineMenuSound::setMasterVolume(float volume) {
  tes2::sound::voiceManager().setMasterVolume(std::clamp(volume, 0.0f, 1.0f));
}

void EngineMenuSound::updateStreams(float seconds) {
  if (m_updateStreams) m_updateStreams(seconds);
}

}  // namespace orka::menus
