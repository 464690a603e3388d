#include "ai/bot/StrategicAreaManager.h"

namespace orka::ks::ai {

StrategicArea* StrategicAreaManager::addArea(const std::string& name) {
  if (m_areasByName.count(name)) return nullptr;
  m_areas.push_back(std::make_unique<StrategicArea>(static_cast<int32_t>(m_areas.size()), name));
  StrategicArea* area = m_areas.back().get();
  m_areasByName[name] = area;
  return area;
}

void StrategicAreaManager::clear() {
  m_activeArea = nullptr;
  m_areasByName.clear();
  m_areas.clear();
  m_categories.clear();
}

bool StrategicAreaManager::restart() {
  m_activeArea = nullptr;
  return true;
}

bool StrategicAreaManager::setActiveArea(const std::string& name) {
  auto it = m_areasByName.find(name);
  m_activeArea = it == m_areasByName.end() ? nullptr : it->second;
  return m_activeArea != nullptr;
}

std::string StrategicAreaManager::getCategoryName(size_t index) const {
  return index < m_categories.size() ? m_categories[index] : std::string();
}

StrategicAreaManager& getStrategicAreaManager() {
  static StrategicAreaManager s_manager;
  return s_manager;
}

}  // namespace orka::ks::ai
