#include "engine/sound/VoiceSettings.h"

#include "engine/sound/VoiceManager.h"

namespace orka::tes2::sound {

VoiceSettings::~VoiceSettings() = default;

void VoiceSettings::setVolumeGroup(const std::string& name) {
  VoiceManager& vm = voiceManager();
  m_volumeGroup = vm.getSoundGroupVolume(name);
  if (!m_volumeGroup) m_volumeGroup = vm.getSoundGroupVolume("Default");
}

void VoiceSettings::setController(int32_t destination, ControllerGroup* controller) {
  if (destination < 0 || destination >= c_destinationCount) {
    delete controller;
    return;
  }
  m_controllers[destination].reset(controller);
}

ControllerGroup* VoiceSettings::getController(int32_t destination) const {
  return destination >= 0 && destination < c_destinationCount ? m_controllers[destination].get() : nullptr;
}

}  // namespace orka::tes2::sound
