#pragma once
// A patch set double that records every call as a line of text into a shared
// log, and a factory hook that hands such sets out.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/sound/SoundPatchList.h"
#include "engine/sound/SoundPatchSet.h"

namespace orka::test {

class RecordingPatchSet final : public tes2::sound::SoundPatchSet {
 public:
  // What each set was last given to follow, by set number.
  struct Placement {
    std::map<int, const tes2::Mat4*> matrices;
    std::map<int, tes2::world::IObject*> owners;
  };
  explicit RecordingPatchSet(std::vector<std::string>& log, int id, Placement* placement = nullptr)
      : m_log(log), m_id(id), m_placement(placement) {}
  ~RecordingPatchSet() override { say("destroyed"); }

  // Fills (true) when the list holds at least one patch, as the real set does
  // when every patch makes a group.
  bool fill(tes2::sound::SoundPatchList* list) override {
    uint32_t patches = 0;
    if (list) {
      list->rewind();
      while (list->next()) ++patches;
    }
    say("fill " + std::to_string(patches));
    return patches > 0;
  }
  void startAll() override { say("startAll"); }
  void start(uint32_t group) override { say("start " + std::to_string(group)); }
  void stopAll() override { say("stopAll"); }
  void stop(uint32_t group) override { say("stop " + std::to_string(group)); }
  void updateAll(float) override { say("updateAll"); }
  bool anyActive() override { return false; }
  void setExtern(uint32_t group, uint32_t index, float value) override {
    say("setExtern " + std::to_string(group) + " " + std::to_string(index) + " " + number(value));
  }
  void setExternAll(uint32_t index, float value) override {
    say("setExternAll " + std::to_string(index) + " " + number(value));
  }
  void setPositionAll(const tes2::Vec3&) override { say("setPositionAll"); }
  void setTransformAll(const tes2::Mat4* matrix) override {
    if (m_placement) m_placement->matrices[m_id] = matrix;
    say(matrix ? "setTransformAll matrix" : "setTransformAll null");
  }
  void setOwnerAll(tes2::world::IObject* owner) override {
    if (m_placement) m_placement->owners[m_id] = owner;
    say(owner ? "setOwnerAll object" : "setOwnerAll null");
  }
  void setAttachedToListenerAll(bool on) override { say(on ? "setAttachedToListenerAll 1" : "setAttachedToListenerAll 0"); }
  tes2::sound::SoundPatchGroup* getGroup(uint32_t) override { return nullptr; }

 private:
  static std::string number(float value) {
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  void say(const std::string& line) { m_log.push_back("set" + std::to_string(m_id) + " " + line); }
  std::vector<std::string>& m_log;
  int m_id;
  Placement* m_placement;
};

// Installs a factory of recording sets while it lives; sets are numbered from 0.
class RecordingPatchSetFactory {
 public:
  RecordingPatchSetFactory() : m_previous(tes2::sound::g_soundPatchSetFactory) {
    s_current = this;
    tes2::sound::g_soundPatchSetFactory = &make;
  }
  ~RecordingPatchSetFactory() {
    tes2::sound::g_soundPatchSetFactory = m_previous;
    s_current = nullptr;
  }
  RecordingPatchSetFactory(const RecordingPatchSetFactory&) = delete;
  RecordingPatchSetFactory& operator=(const RecordingPatchSetFactory&) = delete;

  std::vector<std::string> log;
  RecordingPatchSet::Placement placement;

 private:
  static tes2::sound::SoundPatchSet* make() {
    return new RecordingPatchSet(s_current->log, s_current->m_next++, &s_current->placement);
  }
  static inline RecordingPatchSetFactory* s_current = nullptr;
  tes2::sound::SoundPatchSetFactory m_previous;
  int m_next = 0;
};

}  // namespace orka::test
