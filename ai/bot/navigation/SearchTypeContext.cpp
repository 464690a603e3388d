#include "ai/bot/navigation/SearchTypeContext.h"

#include <algorithm>

namespace orka::ks::ai {

SearchTypeContext::SearchTypeContext(SearchMap& searchMap, int32_t id, int32_t baseLevel)
    : m_id(id), m_searchMap(&searchMap), m_baseLevel(baseLevel), m_highestLevel(searchMap.getMaxLevel()) {
  for (int32_t level = 0; level <= m_highestLevel; ++level) m_levelCost.push_back(m_highestLevel - level);
}

void SearchTypeContext::setLevelCost(const std::vector<int32_t>& values) {
  const size_t n = std::min(values.size(), m_levelCost.size());
  std::copy_n(values.begin(), n, m_levelCost.begin());
}

}  // namespace orka::ks::ai
