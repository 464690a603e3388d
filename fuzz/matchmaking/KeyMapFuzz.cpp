// Key map files: every line read, every entry looked up again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "matchmaking/gamespy/KeyMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::FILE* file = ::fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!file) return 0;
  orka::matchmaking::gamespy::KeyMap map;
  map.load(file);
  std::fclose(file);
  for (const auto& entry : map.entries()) {
    if (entry.group.empty() || entry.key.empty() || entry.value.empty()) std::abort();
    if (entry.key.size() > map.c_maxPart || entry.value.size() > map.c_maxPart) std::abort();
    if (map.lookup(entry.key).empty()) std::abort();
  }
  return 0;
}
