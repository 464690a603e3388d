// Command-line texts as a user, a shortcut or a restart may write them: every
// pair must come from a separator, name a known option and be shorter than the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const orka::ks::CommandLine options = [] {
    orka::ks::CommandLine line;
    const char* names[] = {"restart", "dedicated", "playerName", "password", "game", "level", "config", "g"};
    int id = 0;
    for (const char* name : names) line.addOption(id++, name);
    return line;
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  orka::ks::CommandLine::Pairs pairs;
  bool any = options.parse(text, pairs);
  size_t separators = 0;
  for (char c : text) separators += c == '+';
  if (any != (separators > 0) || pairs.size() > separators) std::abort();
  for (const auto& [id, value] : pairs) {
    if (id < 0 || id > 7 || value.size() >= size) std::abort();
  }
  return 0;
}
