#pragma once
// One float per behaviour id: basic bot weights, standard personalities and
// the modifiers of constructed behaviours and behaviour orders. A set keeps the
// behaviour count of its creation; ids past it read 0 and are not written.
#include <cstddef>
#include <vector>

namespace orka::ks::ai {

class BehaviourModifierSet {
 public:
  explicit BehaviourModifierSet(int count) : m_values(count > 0 ? size_t(count) : 0, 0.0f) {}

  int size() const { return int(m_values.size()); }
  float get(int id) const { return valid(id) ? m_values[size_t(id)] : 0.0f; }
  void set(int id, float value) {
    if (valid(id)) m_values[size_t(id)] = value;
  }
  const float* data() const { return m_values.data(); }

 private:
  bool valid(int id) const { return id >= 0 && size_t(id) < m_values.size(); }
  std::vector<float> m_values;
};

}  // namespace orka::ks::ai
