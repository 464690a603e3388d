#include "game/module/TextVariables.h"

#include <algorithm>

namespace orka::ks {

std::vector<std::pair<std::string, std::string>>& TextVariables::store() {
  static std::vector<std::pair<std::string, std::string>> variables;
  return variables;
}

std::string* TextVariables::find(const std::string& name) {
  for (auto& variable : store())
    if (variable.first == name) return &variable.second;
  return nullptr;
}

std::string TextVariables::get(const std::string& name) {
  if (std::string* text = find(name)) return *text;
  store().insert(store().begin(), {name, std::string()});
  return {};
}

void TextVariables::set(const std::string& name, const std::string& text) {
  if (std::string* existing = find(name)) {
    *existing = text;
    return;
  }
  store().insert(store().begin(), {name, text});
}

std::string TextVariables::list() {
  auto& variables = store();
  // std::string compares as unsigned bytes, so upper case sorts first.
  std::stable_sort(variables.begin(), variables.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [name, text] : variables) out += name + " " + text + "\n";
  return out;
}

void TextVariables::clear() { store().clear(); }

}  // namespace orka::ks
