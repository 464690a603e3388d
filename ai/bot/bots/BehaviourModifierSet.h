#pragma once
// A named weighting of the behaviours: one float per behaviour id, sized by
// the number of behaviours when the set was made. Reads past the end answer 0
// and writes past it are dropped, since the count may grow after creation.
#include <cstddef>
#include <vector>

namespace orka::ks::ai {

class BehaviourModifierSet {
 public:
  explicit BehaviourModifierSet(int nBehaviours) : m_values(nBehaviours > 0 ? size_t(nBehaviours) : 0, 0.0f) {}

  int size() const { return int(m_values.size()); }
  // One value per behaviour id; null for an empty set.
  const float* data() const { return m_values.empty() ? nullptr : m_values.data(); }
  float get(int id) const { return inRange(id) ? m_values[size_t(id)] : 0.0f; }
  void set(int id, float value) {
    if (inRange(id)) m_values[size_t(id)] = value;
  }

 private:
  bool inRange(int id) const { return id >= 0 && size_t(id) < m_values.size(); }

  std::vector<float> m_values;
};

}  // namespace orka::ks::ai
