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

  // Passwords travel to a restarted process in its environment (readable by
  // its owner only), never on its command line (readable by every user).
  static bool isSecretOption(const std::string& name);
  // The environment variable that carries the option's value.
  static std::string environmentName(const std::string& name);
  // Appends (id, value) for each declared secret option found in the
  // environment and removes the variable, so no later child inherits it.
  void addEnvironmentOptions(Pairs& out) const;

  // The program's arguments as one text: an argument with blanks is quoted as
  // a value, unless it starts with the separator (a whole option text).
  static std::string joinArguments(const std::vector<std::string>& arguments, char separator = '+');

 private:
  std::map<int, std::string> m_options;
  char m_separator;
};

}  // namespace orka::ks
