// The console object's modifier-set, personality and morale bodies.
#include <cstdio>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IAISettingsConfig.h"
#include "ai/bot/bots/MoraleAdmin.h"
#include "ai/bot/strategy/Strategy.h"

namespace orka::ks::ai {

namespace {

// The behaviour count, or -1 while it is not set (or there are no settings).
int behaviourCount() {
  IAISettings* settings = IAISettings::instance();
  return settings ? settings->getNBehaviours() : -1;
}

int behaviourId(const std::string& name) {
  BehaviourRegistry* registry = getBehaviourRegistry();
  return registry ? registry->getBehaviourId(name) : -1;
}

std::string behaviourName(int id) {
  BehaviourRegistry* registry = getBehaviourRegistry();
  return registry ? std::string(registry->getBehaviourName(id)) : std::string();
}

}  // namespace

void AIConsole::createBehaviourModifiers(const std::string& name) {
  int count = behaviourCount();
  if (count == -1 || m_modifierSets.count(name)) return;
  auto set = std::make_unique<BehaviourModifierSet>(count);
  m_activeSet = set.get();
  m_activeSetName = name;
  m_modifierSets.emplace(name, std::move(set));
}

void AIConsole::setActiveBehaviourModifiers(const std::string& name) {
  if (behaviourCount() == -1) return;
  if (BehaviourModifierSet* set = findBehaviourModifiers(name)) {
    m_activeSet = set;
    m_activeSetName = name;
  }
}

std::string AIConsole::getActiveBehaviourModifiers() const {
  if (behaviourCount() == -1 || !m_activeSet) return std::string();
  return m_activeSetName;
}

float AIConsole::getBehaviourModifier(const std::string& behaviourName) const {
  if (behaviourCount() == -1 || !m_activeSet) return 0.0f;
  return m_activeSet->get(behaviourId(behaviourName));
}

void AIConsole::setBehaviourModifier(const std::string& behaviourName, float value) {
  if (behaviourCount() == -1 || !m_activeSet) return;
  m_activeSet->set(behaviourId(behaviourName), value);
}

std::string AIConsole::listBehaviourModifiers() const {
  int count = behaviourCount();
  if (count == -1 || !m_activeSet) return std::string();
  std::string out;
  for (int id = 0; id < count; ++id) {
    std::string name = behaviourName(id);
    // The value goes through the name, as a script would read it: an unnamed
    // id lists 0.
    char value[64];
    std::snprintf(value, sizeof value, "%f\n", double(name.empty() ? 0.0f : getBehaviourModifier(name)));
    out += name;
    out += " = ";
    out += value;
  }
  return out;
}

void AIConsole::setBasicBotWeights(const std::string& setName) {
  IAISettingsConfig* config = IAISettingsConfig::instance();
  BehaviourModifierSet* set = findBehaviourModifiers(setName);
  if (config && set) config->setBasicBotWeights(set);
}

bool AIConsole::setStandardPersonality(const std::string& setName, int side) {
  IAISettingsConfig* config = IAISettingsConfig::instance();
  BehaviourModifierSet* set = findBehaviourModifiers(setName);
  return config && set ? config->setStandardPersonality(set, side) : false;
}

MoraleAdmin* AIConsole::getMoraleAdmin(const std::string& name) {
  MoraleAdmin*& filed = m_moraleAdmins[name];
  if (!filed && name == "default") return MoraleAdmin::createDefault(behaviourCount()).release();
  return filed;
}

void AIConsole::setStandardMoraleAdmin(const std::string& name, int side) {
  IAISettingsConfig* config = IAISettingsConfig::instance();
  if (!config) return;
  auto it = m_moraleAdmins.find(name);
  bool filed = it != m_moraleAdmins.end() && it->second;
  MoraleAdmin* admin = getMoraleAdmin(name);
  if (!admin) return;
  if (filed) {
    config->setStandardMoraleAdmin(admin, side);
    return;
  }
  // The settings only point at a newly built administrator: this object keeps
  // the one of each side so that it is freed with the tables.
  std::unique_ptr<MoraleAdmin> owned(admin);
  if (side < 1 || side > 2 || !config->setStandardMoraleAdmin(admin, side)) return;
  delete m_standardMoraleAdmins[side - 1];
  m_standardMoraleAdmins[side - 1] = owned.release();
}

bool AIConsole::clear() {
  // Settings that still point at an administrator of ours are cleared first.
  IAISettings* settings = IAISettings::instance();
  IAISettingsConfig* config = IAISettingsConfig::instance();
  for (int side = 1; side <= 2; ++side) {
    MoraleAdmin*& owned = m_standardMoraleAdmins[side - 1];
    if (owned && settings && config && settings->getStandardMoraleAdmin(side) == owned)
      config->setStandardMoraleAdmin(nullptr, side);
    delete owned;
    owned = nullptr;
  }
  for (auto& [name, admin] : m_moraleAdmins) delete admin;
  m_moraleAdmins.clear();
  // Weights and personalities handed on must not outlive their sets.
  for (auto& [name, set] : m_modifierSets) {
    if (Bot::s_basicWeights == set.get()) Bot::s_basicWeights = nullptr;
    for (int side = 1; side <= 2; ++side)
      if (settings && config && settings->getStandardPersonality(side) == set.get())
        config->setStandardPersonality(nullptr, side);
  }
  m_modifierSets.clear();
  m_activeSet = nullptr;
  m_activeSetName.clear();
  m_strategies.clear();
  if (m_aiMain) m_aiMain->reset();
  return true;
}

}  // namespace orka::ks::ai
