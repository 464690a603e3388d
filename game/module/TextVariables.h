#pragma once
// The program-wide store of named texts behind the vars commands: separate
// from the console's own variables, kept until the program ends, never saved.
// Names compare byte by byte with case counting.
#include <string>
#include <utility>
#include <vector>

namespace orka::ks {

class TextVariables {
 public:
  // The variable's text; a missing name is created with the empty text.
  static std::string get(const std::string& name);
  static void set(const std::string& name, const std::string& text);
  // Sorts the store by name (byte order), then "name text\n" for each.
  static std::string list();
  // Empties the store (tests).
  static void clear();

 private:
  // Newest first; searched from the front.
  static std::vector<std::pair<std::string, std::string>>& store();
  static std::string* find(const std::string& name);
};

}  // namespace orka::ks
