#include "engine/geom/RecentLines.h"

#include <algorithm>

namespace orka::tes2::geom {

RecentLines::RecentLines() { m_lines.resize(static_cast<size_t>(m_lineCount)); }

void RecentLines::add(const std::string& line, int32_t) {
  if (m_lines.empty()) return;
  std::rotate(m_lines.begin(), m_lines.begin() + 1, m_lines.end());
  m_lines.back() = line;
}

}  // namespace orka::tes2::geom
