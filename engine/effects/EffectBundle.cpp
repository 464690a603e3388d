#include "engine/effects/EffectBundle.h"

#include <algorithm>

#include "engine/effects/EffectBundleObject.h"
#include "engine/effects/EffectProperty.h"
#include "engine/world/BlockPool.h"
#include "engine/world/ISoundObject.h"

namespace orka::tes2::effects {

using world::IObject;
using world::IObjectTemplate;

namespace {
constexpr const char* P = "ObjectTemplate.";
}  // namespace

EffectBundle::EffectBundle() { setFlags(0x40, 0); }  // precache every effect bundle template

IBase* EffectBundle::queryInterface(InterfaceId iid) {
  if (iid == world::IID_IEffectBundleTemplate) return static_cast<world::IEffectBundleTemplate*>(this);
  return BundleTemplate::queryInterface(iid);
}

IObjectTemplate* EffectBundle::queryTemplateInterface(uint32_t family) {
  return family == CLSID_EffectBundleTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

IObject* EffectBundle::createObject() {
  return effectBundlePool().exists() ? new EffectBundleObject(this) : nullptr;
}

// Loads the bundle's own sounds once, so the first bundle of a level plays without a stall.
void EffectBundle::precache() {
  if (!world::g_createSoundObject) return;
  std::unique_ptr<world::ISoundObject> sounds = world::g_createSoundObject();
  if (!sounds) return;
  const auto& loaded = soundScripts.loadedScripts();
  const auto& paths = soundScripts.scriptPaths();
  const world::ScriptLines none;  // an unreadable script keeps its index
  for (size_t i = 0; i < loaded.size(); ++i)
    sounds->addScriptFrom(loaded[i] ? *loaded[i] : none, i < paths.size() ? paths[i] : std::string());
}

void EffectBundle::addTemplate(const std::string& name) {
  BundleTemplate::addTemplate(name);
  // The base list may have been cleared since: masks follow its length.
  m_masks.resize(static_cast<size_t>(getChildCount() - 1));
  m_masks.push_back({});
}

void EffectBundle::removeTemplate(int32_t index) {
  if (index >= 0 && index < getChildCount() && static_cast<size_t>(index) < m_masks.size())
    m_masks.erase(m_masks.begin() + index);
  BundleTemplate::removeTemplate(index);
}

EffectBundleMasks* EffectBundle::masks(int32_t index) {
  if (index < 0 || index >= getChildCount()) return nullptr;
  if (m_masks.size() < static_cast<size_t>(getChildCount())) m_masks.resize(static_cast<size_t>(getChildCount()));
  return &m_masks[static_cast<size_t>(index)];
}

bool EffectBundle::worksOnMaterial(int32_t material) {
  return std::find(workOnMaterials.begin(), workOnMaterials.end(), material) != workOnMaterials.end();
}

bool EffectBundle::writeChildEntry(const world::BundleChildEntry& entry, io::IBasicStream* out) {
  if (!BundleTemplate::writeChildEntry(entry, out)) return false;
  std::string text;
  const auto& list = children();
  const int64_t index = &entry - list.data();
  if (index >= 0 && index < static_cast<int64_t>(list.size())) {
    const EffectBundleMasks* m = masks(static_cast<int32_t>(index));
    if (m->startOnEffects) text += std::string(P) + "setStartOnEffects " + std::to_string(m->startOnEffects) + "\n";
    if (m->stopOnEffects) text += std::string(P) + "setStopOnEffects " + std::to_string(m->stopOnEffects) + "\n";
  }
  // Scripts read it back as the bundle's own, so every entry repeats it.
  text += std::string(P) + "timeToLive " + valueText(timeToLive) + "\n";
  return writeAll(out, text);
}

bool EffectBundle::writeScript(io::IBasicStream* out) {
  if (!BundleTemplate::writeScript(out)) return false;
  std::string text;
  if (minDistanceUnderWaterSurface != -1.0f)
    text += std::string(P) + "minDistanceUnderwaterSurface " + numberText(minDistanceUnderWaterSurface) + "\n";
  if (maxDistanceUnderWaterSurface != -1.0f)
    text += std::string(P) + "maxDistanceUnderwaterSurface " + numberText(maxDistanceUnderWaterSurface) + "\n";
  for (int32_t material : workOnMaterials) text += std::string(P) + "addWorkOnMaterial " + std::to_string(material) + "\n";
  return writeAll(out, text);
}

}  // namespace orka::tes2::effects
