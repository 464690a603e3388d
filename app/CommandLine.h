#pragma once
// The program's command line: "+name value" options, a value with blanks in
// double quotes. The table maps option ids to names; parse splits a text into
// (id, value) pairs in the order the options appear.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orka::ks {

class CommandLine {
 public:
  using Pairs = std::vector<std::pair<int, std::string>>;

  explicit CommandLine(char separator = '+') : m_separator(separator) {}

  // An id that is present keeps its first name.
  void addOption(int id, const std::string& name);
  // Empties out, then fills it; true when the text holds at least one
  // separator, recognised or not.
  bool parse(const std::string& text, Pairs& out) const;
  // The text after one separator; false when it starts with no known option
  // name and a blank, or when a quoted value is not closed.
  bool parseOption(std::string_view rest, int& id, std::string& value) const;

 private:
  std::map<int, std::string> m_options;
  char m_separator;
};

}  // namespace orka::ks
