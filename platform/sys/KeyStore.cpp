#include "platform/sys/KeyStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace orka::platform {

namespace {

using Values = std::map<std::string, std::string>;

bool readValues(const std::string& file, Values& values) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;  // a broken line is skipped
    values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return true;
}

bool writeValues(const std::string& file, const Values& values) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  std::string temp = file + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return false;
    for (const auto& [name, value] : values) out << name << '=' << value << '\n';
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

// Names and values are single lines; a name holds no '='.
bool validName(const std::string& name) {
  return !name.empty() && name.find_first_of("=\n\r") == std::string::npos;
}

}  // namespace

std::string KeyStore::defaultRoot() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return std::string(config) + "/kestal/keys";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/kestal/keys";
  return {};
}

KeyStore::KeyStore(std::string root) : m_root(std::move(root)) {}

std::string KeyStore::keyFile(const std::string& key) const {
  if (m_root.empty() || key.empty()) return {};
  std::string path = m_root;
  std::stringstream parts(key);
  std::string part;
  while (std::getline(parts, part, '\\')) {
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return {};
    path += '/' + part;
  }
  if (key.back() == '\\') return {};
  return path + ".key";
}

bool KeyStore::getValue(const std::string& key, const std::string& name, std::string& value) const {
  std::string file = keyFile(key);
  Values values;
  if (file.empty() || !readValues(file, values)) return false;
  auto it = values.find(name);
  if (it == values.end()) return false;
  value = it->second;
  return true;
}

bool KeyStore::setValue(const std::string& key, const std::string& name, const std::string& value) {
  std::string file = keyFile(key);
  if (file.empty() || !validName(name) || value.find_first_of("\n\r") != std::string::npos)
    return false;
  Values values;
  readValues(file, values);
  values[name] = value;
  return writeValues(file, values);
}

bool KeyStore::deleteValue(const std::string& key, const std::string& name) {
  std::string file = keyFile(key);
  Values values;
  if (file.empty() || !readValues(file, values) || values.erase(name) == 0) return false;
  return writeValues(file, values);
}

bool KeyStore::deleteKey(const std::string& key) {
  std::string file = keyFile(key);
  if (file.empty()) return false;
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return !ec;
}

}  // namespace orka::platform
