#include "engine/geom/BoneNames.h"

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"

namespace orka::tes2::geom {

BoneNames& BoneNames::instance() {
  static BoneNames s_names;
  return s_names;
}

uint16_t BoneNames::findOrAdd(const std::string& name) {
  std::string key = toLowerCopy(name);
  auto it = m_byFoldedName.find(key);
  if (it != m_byFoldedName.end()) return it->second;
  if (m_names.size() >= c_none) {
    if (!m_fullReported) ORKA_LOG(DTError) << "BoneNames: no id left for bone " << name;
    m_fullReported = true;
    return c_none;
  }
  auto id = static_cast<uint16_t>(m_names.size());
  m_names.push_back(name);
  m_byFoldedName.emplace(std::move(key), id);
  return id;
}

int BoneNames::find(const std::string& name) const {
  auto it = m_byFoldedName.find(toLowerCopy(name));
  return it == m_byFoldedName.end() ? -1 : it->second;
}

const std::string& BoneNames::getName(int16_t id) const {
  if (id < 0 || static_cast<size_t>(id) >= m_names.size()) return m_invalidName;
  return m_names[static_cast<size_t>(id)];
}

}  // namespace orka::tes2::geom
