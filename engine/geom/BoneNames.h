#pragma once
// The process-wide list of bone names. A name's position is its 16-bit bone id,
// shared by skeletons and bone animations; names compare without regard to
// case. The list only grows, so ids stay valid for the whole run. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orka::tes2::geom {

class BoneNames {
 public:
  static constexpr uint16_t c_none = 0xFFFF;

  static BoneNames& instance();

  // The id of the name; a new name is appended. c_none, logged once, when all
  // 65,535 ids are taken.
  uint16_t findOrAdd(const std::string& name);
  // The id of the name, -1 when it is not listed.
  int find(const std::string& name) const;
  // The name, or "Invalid bone name index" for an id outside the list.
  const std::string& getName(int16_t id) const;
  size_t size() const { return m_names.size(); }

 private:
  std::vector<std::string> m_names;
  std::unordered_map<std::string, uint16_t> m_byFoldedName;
  std::string m_invalidName = "Invalid bone name index";
  bool m_fullReported = false;
};

}  // namespace orka::tes2::geom
