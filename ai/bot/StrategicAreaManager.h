#pragma once
// The strategic areas of a level, by index and by name; one of them can be
// made "active" by name so that the lines that follow address it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/StrategicAreaView.h"

namespace orka::ks::ai {

// One named region the strategic AI reasons about.
class StrategicArea {
 public:
  StrategicArea(int32_t index, const std::string& name) : m_index(index), m_name(name) {}
  int32_t getIndex() const { return m_index; }
  const std::string& getName() const { return m_name; }

  // --- Debug views. ---
  StrategicAreaView& view() { return m_view; }
  const StrategicAreaView& view() const { return m_view; }
  // --- end of debug views ---

 private:
  int32_t m_index;
  std::string m_name;
  StrategicAreaView m_view;  // debug views
};

class StrategicAreaManager {
 public:
  StrategicAreaManager() = default;
  StrategicAreaManager(const StrategicAreaManager&) = delete;
  StrategicAreaManager& operator=(const StrategicAreaManager&) = delete;

  // Appends an area with the next index; null (and nothing added) when an
  // area of that name exists.
  StrategicArea* addArea(const std::string& name);
  // Empties all areas; none is active afterwards.
  void clear();
  bool restart();

  size_t getAreaCount() const { return m_areas.size(); }
  StrategicArea* getArea(size_t index) const { return index < m_areas.size() ? m_areas[index].get() : nullptr; }
  // Makes the named area active, or none, and answers whether it exists.
  bool setActiveArea(const std::string& name);
  StrategicArea* getActiveArea() const { return m_activeArea; }

  size_t getCategoryCount() const { return m_categories.size(); }
  // Empty outside the categories.
  std::string getCategoryName(size_t index) const;
  void addCategory(const std::string& name) { m_categories.push_back(name); }

  // --- Debug views: circles of the areas' radius values. ---
  bool getShowAreaRadius() const { return m_showAreaRadius; }
  void setShowAreaRadius(bool on) { m_showAreaRadius = on; }
  // --- end of debug views ---

 private:
  std::vector<std::unique_ptr<StrategicArea>> m_areas;
  std::map<std::string, StrategicArea*> m_areasByName;
  StrategicArea* m_activeArea = nullptr;
  std::vector<std::string> m_categories;
  bool m_showAreaRadius = false;  // debug views
};

// The program's one manager, made on first use.
StrategicAreaManager& getStrategicAreaManager();

}  // namespace orka::ks::ai
