#include "engine/sound/ControllerSet.h"

#include <algorithm>
#include <cstdlib>

#include "engine/sound/Controller.h"
#include "engine/sound/SoundLog.h"

namespace orka::tes2::sound {

ControllerSet::~ControllerSet() {
  delete m_open;
  for (auto& list : m_lists)
    for (ControllerDefinition* d : list) delete d;
}

void ControllerSet::beginEffect() {
  if (m_open) {
    std::erase_if(m_registry, [this](const auto& entry) { return entry.second == m_open; });
    delete m_open;
  }
  m_open = new ControllerDefinition();
}

void ControllerSet::setControlDestination(int32_t destination) {
  if (m_open && destination != CDController) m_open->destination = destination;
}

void ControllerSet::setControlSource(int32_t source, const char* numberText) {
  if (!m_open) return;
  m_open->source = source;
  m_open->sourceNumber = numberText ? std::atoi(numberText) : 0;
}

void ControllerSet::setEnvelope(int32_t kind) {
  if (m_open) m_open->envelope = kind;
}

void ControllerSet::addParam(float value) {
  if (m_open) m_open->params.push_back(value);
}

void ControllerSet::setParamController(uint32_t number) {
  if (!m_open) return;
  m_open->paramController = number;
  m_registry[number] = m_open;
}

void ControllerSet::endEffect() {
  if (!m_open) return;
  ControllerDefinition* block = m_open;
  m_open = nullptr;
  bool complete = block->destination && block->source && block->envelope;
  bool known = complete && *block->destination >= 0 && *block->destination < c_destinationCount &&
               (*block->envelope == Linear || *block->envelope == Ramp);
  if (!known) {
    ORKA_SOUND_LOG(DTError) << "Sound effect block dropped: "
                            << (complete ? "unknown destination or envelope" : "it needs a destination, a source and an envelope");
    std::erase_if(m_registry, [block](const auto& entry) { return entry.second == block; });
    delete block;
    return;
  }
  if (*block->destination == CDVolume && m_pendingVolumeTrigger) block->trigger = true;
  m_lists[*block->destination].push_back(block);
}

void ControllerSet::markVolumeTrigger() {
  auto& volume = m_lists[CDVolume];
  if (!volume.empty())
    volume.back()->trigger = true;
  else
    m_pendingVolumeTrigger = true;
}

const ControllerDefinition* ControllerSet::registered(uint32_t number) const {
  auto it = m_registry.find(number);
  return it == m_registry.end() ? nullptr : it->second;
}

ControllerGroup* ControllerSet::buildGroup(int32_t destination, const ControllerInputs& inputs) const {
  if (destination < 0 || destination >= c_destinationCount || m_lists[destination].empty()) return nullptr;
  auto* group = new ControllerGroup();
  for (const ControllerDefinition* d : m_lists[destination]) {
    Controller* c = *d->envelope == Linear ? static_cast<Controller*>(new LinearController(inputs))
                                           : static_cast<Controller*>(new RampController(inputs));
    c->setSource(*d->source, d->sourceNumber);
    c->setTrigger(d->trigger);
    for (size_t i = 0; i < d->params.size(); ++i) c->setParam(static_cast<uint32_t>(i), d->params[i]);
    group->add(c);
  }
  return group;
}

}  // namespace orka::tes2::sound
