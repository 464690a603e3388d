#include "game/templates/EnumNames.h"

#include <istream>
#include <ostream>

#include "engine/core/StringUtil.h"

namespace orka::ks {

bool readEnumWord(const EnumNames& names, const std::string& word, int32_t& value) {
  for (size_t row = 0; row < names.count; ++row)
    for (const char* name : names.rows[row].names) {
      if (!name) break;
      if (names.ignoreCase ? tes2::equalsNoCase(word, name) : word == name) {
        value = names.rows[row].value;
        return true;
      }
    }
  if (names.hasFallback) value = names.fallback;
  return false;
}

std::istream& readEnum(std::istream& in, const EnumNames& names, int32_t& value) {
  std::string word;
  in >> word;
  readEnumWord(names, word, value);
  return in;
}

const char* enumName(const EnumNames& names, int32_t value) {
  for (size_t row = 0; row < names.count; ++row)
    if (names.rows[row].value == value) return names.rows[row].names[0];
  return "";
}

std::ostream& writeEnum(std::ostream& out, const EnumNames& names, int32_t value) {
  return out << enumName(names, value);
}

}  // namespace orka::ks
