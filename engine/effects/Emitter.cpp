#include "engine/effects/Emitter.h"

#include "engine/effects/EffectProperty.h"
#include "engine/effects/EmitterObject.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObject.h"

namespace orka::tes2::effects {

using world::IObject;
using world::IObjectTemplate;

namespace {

void distributionLine(std::string& text, const char* name, const RandomDistribution& d) {
  text += std::string("ObjectTemplate.") + name + " " + valueText(d) + "\n";
}

}  // namespace

Emitter::Emitter() { setFlags(0x40, 0); }  // precache every emitter template

IObjectTemplate* Emitter::queryTemplateInterface(uint32_t family) {
  return family == CLSID_EmitterTemplate ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

IObject* Emitter::createObject() { return emitterPool().exists() ? new EmitterObject(this) : nullptr; }

// Loads what the emitter emits by making one object of it and stopping it again.
void Emitter::precache() {
  if (childTemplateName.empty() || !world::g_objectTemplateManager) return;
  IObjectTemplate* child = world::g_objectTemplateManager->findTemplate(childTemplateName);
  if (!child) return;
  IObject* object = child->createObject();
  if (!object) return;
  object->start();
  if (child->getClassId() == CLSID_SpriteParticleTemplate) {
    if (ISpriteParticleObject* sprites = g_spriteParticleOf ? g_spriteParticleOf(object) : nullptr) sprites->finish();
    object->setFlags(world::OFHasUpdate, 0);
  }
  // The manager destroys stopped objects in its next batch; the creation reference is its.
  object->stop();
}

bool Emitter::writeScript(io::IBasicStream* out) {
  if (!SimpleObjectTemplate::writeScript(out)) return false;
  std::string text = "ObjectTemplate.template " + childTemplateName + "\n";
  auto flag = [&text](const char* name, bool on) {
    if (on) text += std::string("ObjectTemplate.") + name + " 1\n";
  };
  flag("looping", looping);
  flag("startAtCreation", startAtCreation);
  if (addEmitterSpeed)
    text += "ObjectTemplate.addEmitterSpeed 1\nObjectTemplate.emitterSpeedScale " + numberText(emitterSpeedScale) +
            "\n";
  if (startProbability != 1.0f) text += "ObjectTemplate.startProbability " + numberText(startProbability) + "\n";
  if (lodDistance != 300.0f) text += "ObjectTemplate.lodDistance " + numberText(lodDistance) + "\n";
  if (differsFromDefault(delay, 0.0f)) distributionLine(text, "delay", delay);
  if (differsFromDefault(timeToLive, 10.0f)) distributionLine(text, "timeToLive", timeToLive);
  if (differsFromDefault(intensity, 1.0f)) distributionLine(text, "intensity", intensity);
  const std::string curve = valueText(intensityOverTime);
  if (!curve.empty()) text += "ObjectTemplate.intensityOverTime " + curve + "\n";
  if (intensityAtSpeed != 0.0f) text += "ObjectTemplate.IntensityAtSpeed " + numberText(intensityAtSpeed) + "\n";
  flag("useCameraOrientation", useCameraOrientation);
  const struct {
    const char* name;
    const RandomDistribution& d;
    float first;
  } axes[] = {{"relativePositionInDof", relativePositionInDof, 0.0f},
              {"relativePositionInUp", relativePositionInUp, 0.0f},
              {"relativePositionInRight", relativePositionInRight, 0.0f},
              {"positionalSpeedInDof", positionalSpeedInDof, 0.0f},
              {"positionalSpeedInUp", positionalSpeedInUp, 0.0f},
              {"positionalSpeedInRight", positionalSpeedInRight, 0.0f},
              {"rotationalSpeedInDof", rotationalSpeedInDof, 1.0f},
              {"rotationalSpeedInUp", rotationalSpeedInUp, 1.0f},
              {"rotationalSpeedInRight", rotationalSpeedInRight, 1.0f}};
  for (const auto& axis : axes)
    if (differsFromDefault(axis.d, axis.first)) distributionLine(text, axis.name, axis.d);
  distributionLine(text, "startRotation", startRotation);
  flag("hasOverDamage", hasOverDamage);
  flag("noPhysics", noPhysics);
  flag("addChild", addChild);
  flag("showInFirstPerson", showInFirstPerson);
  flag("showInThirdPerson", showInThirdPerson);
  flag("moveToWaterSurface", moveToWaterSurface);
  flag("IsSpawnEffect", isSpawnEffect);
  return writeAll(out, text);
}

}  // namespace orka::tes2::effects
