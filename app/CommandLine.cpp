#include "app/CommandLine.h"

#include <cctype>
#include <cstdlib>

namespace orka::ks {

void CommandLine::addOption(int id, const std::string& name) { m_options.emplace(id, name); }

bool CommandLine::parse(const std::string& text, Pairs& out) const {
  out.clear();
  int count = 0;
  for (size_t at = text.find(m_separator); at != std::string::npos; at = text.find(m_separator, at + 1)) {
    int id = -1;
    std::string value;
    if (parseOption(std::string_view(text).substr(at + 1), id, value)) out.emplace_back(id, std::move(value));
    ++count;
  }
  return count > 0;
}

bool CommandLine::parseOption(std::string_view rest, int& id, std::string& value) const {
  id = -1;
  size_t start = 0;
  for (const auto& [optionId, name] : m_options) {
    if (rest.size() > name.size() && rest.substr(0, name.size()) == name && rest[name.size()] == ' ') {
      id = optionId;
      start = name.size() + 1;
      break;
    }
  }
  if (id < 0) return false;
  // Values are read whole, whatever their length.
  if (start < rest.size() && rest[start] == '"') {
    size_t close = rest.find('"', start + 1);
    if (close == std::string::npos) return false;
    value.assign(rest.substr(start + 1, close - start - 1));
    return true;
  }
  size_t end = start;
  while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
  value.assign(rest.substr(start, end - start));
  return true;
}

bool CommandLine::isSecretOption(const std::string& name) { return name == "password" || name == "reconnectPassword"; }

std::string CommandLine::environmentName(const std::string& name) { return "KESTAL_OPTION_" + name; }

void CommandLine::addEnvironmentOptions(Pairs& out) const {
  for (const auto& [id, name] : m_options) {
    if (!isSecretOption(name)) continue;
    const std::string variable = environmentName(name);
    if (const char* value = std::getenv(variable.c_str())) {
      out.emplace_back(id, value);
      ::unsetenv(variable.c_str());
    }
  }
}

std::string CommandLine::joinArguments(const std::vector<std::string>& arguments, char separator) {
  std::string text;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (i > 0) text += ' ';
    const bool quote = !arg.empty() && arg.front() != separator && arg.find_first_of(" \t") != std::string::npos;
    text += quote ? '"' + arg + '"' : arg;
  }
  return text;
}

}  // namespace orka::ks
