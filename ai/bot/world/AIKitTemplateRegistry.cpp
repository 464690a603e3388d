#include "ai/bot/world/AIKitTemplateRegistry.h"

#include <new>

namespace orka::ks::ai {

std::string AIKitTemplateRegistry::create(const std::string& name, int kitType) {
  if (kitType == KTUnknown) return "Error: Template '" + name + "' is of type 'KTNoKit'";
  if (kitType < 0 || kitType >= c_kitTypeCount)
    return "Error: Template '" + name + "' has an unknown kit type " + std::to_string(kitType);
  if (m_entries.count(name)) {
    m_active = m_entries.end();
    return "Error: Template '" + name + "' already exists";
  }
  std::unique_ptr<AIKitTemplate> kit(new (std::nothrow) AIKitTemplate(KitType(kitType)));
  if (!kit) {
    m_active = m_entries.end();
    return "Error: Template '" + name + "' could not be created";
  }
  AIKitTemplate* made = kit.get();
  m_active = m_entries.emplace(name, std::move(kit)).first;
  m_byKitType[size_t(kitType)] = made;
  m_sourceScripts.record(made);
  return "KitTemplate '" + name + "' successfully created";
}

void AIKitTemplateRegistry::setActive(const std::string& name) { m_active = m_entries.find(name); }

std::string AIKitTemplateRegistry::getActiveName() const {
  return m_active == m_entries.end() ? std::string() : m_active->first;
}

AIKitTemplate* AIKitTemplateRegistry::getActiveTemplate() const {
  return m_active == m_entries.end() ? nullptr : m_active->second.get();
}

AIKitTemplate* AIKitTemplateRegistry::find(const std::string& name) const {
  auto it = m_entries.find(name);
  return it == m_entries.end() ? nullptr : it->second.get();
}

AIKitTemplate* AIKitTemplateRegistry::getByKitType(int kitType) const {
  if (kitType < 0 || kitType >= c_kitTypeCount) return nullptr;
  return m_byKitType[size_t(kitType)];
}

bool AIKitTemplateRegistry::clear() {
  m_entries.clear();
  m_active = m_entries.end();
  m_byKitType = {};
  m_sourceScripts.clear();
  return true;
}

}  // namespace orka::ks::ai
