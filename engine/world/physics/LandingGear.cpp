#include "engine/world/physics/LandingGear.h"

#include <algorithm>

#include "engine/geom/ITerrain.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/ScriptText.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/OwnedNode.h"

namespace orka::tes2::world {

namespace {
constexpr const char* P = "ObjectTemplate.";
constexpr int c_retractTrack = 0;
constexpr int c_extendTrack = 1;
}  // namespace

IObjectTemplate* LandingGearTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_LandingGearTemplate ? this : RotationalBundleTemplate::queryTemplateInterface(family);
}

IObject* LandingGearTemplate::createObject() { return new LandingGear(this); }

bool LandingGearTemplate::writeScript(io::IBasicStream* out) {
  if (!RotationalBundleTemplate::writeScript(out)) return false;
  std::string text;
  auto line = [&](const char* name, float value, float byDefault) {
    if (value != byDefault) text += std::string(P) + name + " " + scriptNumber(value) + "\n";
  };
  line("setGearDownHeight", gearDownHeight, 30.0f);
  line("setGearUpHeight", gearUpHeight, 20.0f);
  line("setGearDownEngineInput", gearDownEngineInput, 0.65f);
  line("setGearUpEngineInput", gearUpEngineInput, 0.85f);
  return writeAll(out, text);
}

LandingGearImpl::LandingGearImpl(IObjectTemplate* objectTemplate) : RotationalBundleImpl(objectTemplate) {
  if (ISoundObject* sound = getSoundObject()) sound->stop();
  lastRotation = rotation;
}

const LandingGearTemplate* LandingGearImpl::gearTemplate() const {
  return m_template ? static_cast<const LandingGearTemplate*>(
                          m_template->queryTemplateInterface(CLSID_LandingGearTemplate))
                    : nullptr;
}

float LandingGearImpl::engineSpeed(const LandingGearTemplate& t) {
  for (IObject* node = this; node; node = node->getParent()) {
    if (templateClassOf(node) != CLSID_EngineTemplate) continue;
    auto* engine = dynamic_cast<EnginePhysicsNode*>(physicsNodeOf(node));
    return engine ? engine->getTrackInput(0.0f) : t.gearDownEngineInput;
  }
  // Without an engine the gear can still go down when low.
  return t.gearDownEngineInput;
}

void LandingGearImpl::update(float tickTime, uint32_t updateFlags) {
  const LandingGearTemplate* t = gearTemplate();
  if (!t) return;
  Vec3 p = getPosition();
  float height = p.y;
  if (geom::ITerrain* terrain = geom::gTerrain)
    height = std::min(p.y - terrain->getHeight(p.x, p.z), p.y - terrain->getWaterLevel(p.x, p.z));
  float e = engineSpeed(*t);
  if (height < t->gearDownHeight && e <= t->gearDownEngineInput) retracted = false;
  if (height > t->gearUpHeight && e >= t->gearUpEngineInput) retracted = true;
  // The gear drives its own axes; whatever the player gave is overwritten.
  float target = retracted ? 1.0f : -1.0f;
  input = Vec3(target, target, target);
  RotationalBundleImpl::update(tickTime, updateFlags);
  updateSound();
}

void LandingGearImpl::updateSound() {
  ISoundObject* sound = getSoundObject();
  ISoundPatch* patch = sound ? sound->getPatch(0) : nullptr;
  if (!patch) return;
  bool moving = rotation.x != lastRotation.x || rotation.y != lastRotation.y || rotation.z != lastRotation.z;
  int own = retracted ? c_retractTrack : c_extendTrack;
  int other = retracted ? c_extendTrack : c_retractTrack;
  if (moving) {
    patch->startTrack(own);
    patch->stopTrack(other);
  } else {
    patch->stopTrack(own);
  }
  lastRotation = rotation;
}

}  // namespace orka::tes2::world
