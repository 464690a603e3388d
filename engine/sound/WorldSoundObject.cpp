#include "engine/sound/WorldSoundObject.h"

#include <cstdint>
#include <map>

#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundObject.h"
#include "engine/sound/SoundPatchList.h"
#include "engine/sound/SoundPatchSet.h"

namespace orka::tes2::sound {

namespace {

// A script's patches, made once and shared by every object that plays it
// (each explosion would otherwise run the preprocessor and reopen its
// includes): a set copies what it needs from the list when it fills.
struct PreparedScript {
  world::ScriptLines lines;
  uint64_t generation = 0;
  std::unique_ptr<SoundPatchList> list;
};

std::map<std::string, PreparedScript>& preparedScripts() {
  static std::map<std::string, PreparedScript> scripts;
  return scripts;
}

// The patches of the lines, made again when the lines or the preprocessor's
// variables or template level changed since.
SoundPatchList* prepare(const world::ScriptLines& lines, const std::string& path) {
  ScriptPreprocessor& preprocessor = ScriptPreprocessor::instance();
  PreparedScript& script = preparedScripts()[path];
  if (script.list && script.generation == preprocessor.settingsGeneration() && script.lines == lines)
    return script.list.get();
  if (!script.list) script.list.reset(newScriptLineList());
  preprocessor.processLines(lines, script.list.get(), path);
  script.lines = lines;
  script.generation = preprocessor.settingsGeneration();
  return script.list.get();
}

}  // namespace

void forgetPreparedSoundScripts() { preparedScripts().clear(); }

// One entry of the player: its tracks are the groups of the entry's set.
class WorldSoundObject::Patch final : public world::ISoundPatch {
 public:
  Patch(SoundObject& player, uint32_t entry) : m_player(player), m_entry(entry) {}
  void startTrack(int index) override {
    if (SoundPatchSet* set = m_player.getPatchSet(m_entry); set && index >= 0) set->start(static_cast<uint32_t>(index));
  }
  void stopTrack(int index) override {
    if (SoundPatchSet* set = m_player.getPatchSet(m_entry); set && index >= 0) set->stop(static_cast<uint32_t>(index));
  }

  void trigger(int index) {
    SoundPatchSet* set = m_player.getPatchSet(m_entry);
    if (!set || index < 0) return;
    set->start(static_cast<uint32_t>(index));
    // A number past the script's patches played nothing, so it is no trigger.
    if (set->getGroup(static_cast<uint32_t>(index))) m_trigger = index;
  }
  void stopTrigger(int index) {
    stopTrack(index);
    if (index == m_trigger) m_trigger = -1;
  }
  int getTrigger() const { return m_trigger; }
  void play() {
    if (SoundPatchSet* set = m_player.getPatchSet(m_entry)) set->startAll();
  }
  void stop() {
    if (SoundPatchSet* set = m_player.getPatchSet(m_entry)) set->stopAll();
    m_trigger = -1;
  }

 private:
  SoundObject& m_player;
  uint32_t m_entry;
  int m_trigger = -1;
};

void WorldSoundObject::PlayerDeleter::operator()(SoundObject* player) const { delete player; }

WorldSoundObject::WorldSoundObject(SoundObject* player) : m_player(player) {}

WorldSoundObject::~WorldSoundObject() = default;

void WorldSoundObject::addScript(const world::ScriptLines& lines) { addScriptFrom(lines, std::string()); }

void WorldSoundObject::addScriptFrom(const world::ScriptLines& lines, const std::string& path) {
  if (!m_player) return;
  // An empty script (one that could not be read) still takes its index.
  SoundPatchSet* set = m_player->getPatchSet(m_player->addPatches(lines.empty() ? nullptr : prepare(lines, path)));
  // The player hands placement only to the sets it already has.
  if (!set) return;
  if (m_owner) set->setOwnerAll(m_owner);
  if (m_hasTransform) set->setTransformAll(&m_transform);
  if (m_atListener) set->setAttachedToListenerAll(true);
}

void WorldSoundObject::setOwner(world::IObject* owner) {
  m_owner = owner;
  if (m_player) m_player->setOwner(owner);
}

void WorldSoundObject::start() {
  if (m_player) m_player->playAll();
}

void WorldSoundObject::stop() {
  if (m_player) m_player->releaseAll();
}

void WorldSoundObject::setParameter(int index, float value) {
  if (m_player && index >= 0) m_player->setExtern(static_cast<uint32_t>(index), value);
}

void WorldSoundObject::setAttachedToListener(bool on) {
  m_atListener = on;
  if (m_player) m_player->setAtListener(on);
}

world::ISoundPatch* WorldSoundObject::getPatch(int index) { return patchAt(index); }

WorldSoundObject::Patch* WorldSoundObject::patchAt(int index) {
  if (!m_player || index < 0 || !m_player->getPatchSet(static_cast<uint32_t>(index))) return nullptr;
  const auto entry = static_cast<size_t>(index);
  if (m_patches.size() <= entry) m_patches.resize(entry + 1);
  if (!m_patches[entry]) m_patches[entry] = std::make_unique<Patch>(*m_player, static_cast<uint32_t>(entry));
  return m_patches[entry].get();
}

void WorldSoundObject::trigger(int player, int track) {
  if (Patch* patch = patchAt(player)) patch->trigger(track);
}

void WorldSoundObject::stopTrigger(int player, int track) {
  if (Patch* patch = patchAt(player)) patch->stopTrigger(track);
}

int WorldSoundObject::getTrigger(int player) {
  Patch* patch = patchAt(player);
  return patch ? patch->getTrigger() : -1;
}

void WorldSoundObject::playPlayer(int player) {
  if (Patch* patch = patchAt(player)) patch->play();
}

void WorldSoundObject::stopPlayer(int player) {
  if (Patch* patch = patchAt(player)) patch->stop();
}

void WorldSoundObject::resetPlayers() {
  if (!m_player) return;
  for (uint32_t i = 0; i < m_player->entryCount(); ++i) stopPlayer(static_cast<int>(i));
}

void WorldSoundObject::setTransform(const Mat4& matrix) {
  m_transform = matrix;
  if (!m_hasTransform && m_player) m_player->setTransform(&m_transform);
  m_hasTransform = true;
}

std::unique_ptr<world::ISoundObject> createWorldSoundObject() {
  SoundObject* player = SoundObject::create();
  if (!player) return nullptr;
  return std::make_unique<WorldSoundObject>(player);
}

}  // namespace orka::tes2::sound
