#include "engine/sound/SoundPatchSet.h"

#include <memory>
#include <vector>

#include "engine/sound/SoundPatchGroup.h"
#include "engine/sound/SoundPatchList.h"

namespace orka::tes2::sound {

namespace {

class SoundPatchSetImpl final : public SoundPatchSet {
 public:
  ~SoundPatchSetImpl() override {
    for (auto& group : m_groups) group->stop();
  }

  bool fill(SoundPatchList* list) override {
    if (!list) return false;
    list->rewind();
    while (SoundPatch* patch = list->next()) {
      std::unique_ptr<SoundPatchGroup> group(newSoundPatchGroup());
      if (group->init(patch)) m_groups.push_back(std::move(group));
    }
    return !m_groups.empty();
  }
  void startAll() override {
    for (auto& group : m_groups) group->start();
  }
  void start(uint32_t index) override {
    if (SoundPatchGroup* group = getGroup(index)) group->start();
  }
  void stopAll() override {
    for (auto& group : m_groups) group->stop();
  }
  void stop(uint32_t index) override {
    if (SoundPatchGroup* group = getGroup(index)) group->stop();
  }
  void updateAll(float seconds) override {
    for (auto& group : m_groups) group->update(seconds);
  }
  bool anyActive() override {
    for (auto& group : m_groups)
      if (group->isActive()) return true;
    return false;
  }
  void setExtern(uint32_t index, uint32_t externIndex, float value) override {
    if (SoundPatchGroup* group = getGroup(index)) group->setExtern(externIndex, value);
  }
  void setExternAll(uint32_t externIndex, float value) override {
    for (auto& group : m_groups) group->setExtern(externIndex, value);
  }
  void setPositionAll(const Vec3& position) override {
    for (auto& group : m_groups) group->setPosition(position);
  }
  void setTransformAll(const Mat4* matrix) override {
    for (auto& group : m_groups) group->setTransform(matrix);
  }
  void setOwnerAll(world::IObject* owner) override {
    for (auto& group : m_groups) group->setOwner(owner);
  }
  void setAttachedToListenerAll(bool on) override {
    for (auto& group : m_groups) group->setAttachedToListener(on);
  }
  SoundPatchGroup* getGroup(uint32_t index) override {
    return index < m_groups.size() ? m_groups[index].get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<SoundPatchGroup>> m_groups;
};

SoundPatchSet* makeSoundPatchSet() { return new SoundPatchSetImpl(); }

}  // namespace

Hook<SoundPatchSetFactory> g_soundPatchSetFactory{"g_soundPatchSetFactory", &makeSoundPatchSet};

SoundPatchSet* newSoundPatchSet() { return g_soundPatchSetFactory ? g_soundPatchSetFactory() : makeSoundPatchSet(); }

}  // namespace orka::tes2::sound
