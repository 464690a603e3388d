#pragma once
// The menu's sound faces over the engine: sound objects loaded by the sound
// scripts' preprocessor, music streams over the texture manager's video
// textures, and the voice manager's groups and master volume. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "menus/KsMenuHosts.h"

namespace orka::tes2 {
class ITextureManager;
}
namespace orka::tes2::sound {
class SoundObject;
}  // namespace orka::tes2::sound

namespace orka::menus {

// One menu sound object: the script's patches are the groups of its first
// entry, and trigger n starts group n.
class EngineMenuSoundObject final : public IMenuSoundObject {
 public:
  explicit EngineMenuSoundObject(tes2::sound::SoundObject* object);
  ~EngineMenuSoundObject() override;
  EngineMenuSoundObject(const EngineMenuSoundObject&) = delete;
  EngineMenuSoundObject& operator=(const EngineMenuSoundObject&) = delete;

  void fireTrigger(int32_t trigger) override;
  void startAll() override;
  void stopAll() override;
  void setParameter(int32_t index, float value) override;
  tes2::sound::SoundObject* object() const { return m_object; }

 private:
  tes2::sound::SoundObject* m_object;
};

class EngineMenuSoundScripts final : public IMenuSoundScripts {
 public:
  // Variables go to the process's preprocessor, the one scripts load through.
  // Null textures: the process's texture manager, looked up at each call.
  explicit EngineMenuSoundScripts(tes2::ITextureManager* textures = nullptr) : m_textures(textures) {}

  void setVariable(const std::string& name, const std::string& value) override;
  // The script's patches play at the listener; null only when the sound pool has no room.
  std::unique_ptr<IMenuSoundObject> createSoundObject(const std::string& script) override;
  std::unique_ptr<IMenuMusicStream> createMusicStream(const std::string& path) override;

 private:
  tes2::ITextureManager* m_textures;
};

// The voice manager's groups and master volume; the streams step through the
// given function (the application's sound update).
class EngineMenuSound final : public IMenuSound {
 public:
  explicit EngineMenuSound(std::function<void(float)> updateStreams = {})
      : m_updateStreams(std::move(updateStreams)) {}

  bool setSoundGroupVolume(const std::string& name, float volume) override;
  void setMasterVolume(float volume) override;
  void updateStreams(float seconds) override;

 private:
  std::function<void(float)> m_updateStreams;
};

}  // namespace orka::menus
