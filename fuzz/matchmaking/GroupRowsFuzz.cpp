// The "groups" and "info2" row text handed to the row parser as the reply
// loop does: from the header through the names into rows.
#include <cstdint>

#include "matchmaking/gamespy/ServerList.h"

namespace gs = orka::matchmaking::gamespy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  gs::ServerList* list = gs::ServerList::create("kestalgame2", "kestalgame2", "Kq7mT2", 5, nullptr, 1, nullptr);
  list->listKind = data[0] & 1 ? gs::GQueryInfo2 : gs::GQueryGroups;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const int length = static_cast<int>(size - 1);
  for (int at = 0; at < length;) {
    const int used = gs::ServerList::parseGroupRows(list, text + at, length - at);
    if (used <= 0) break;
    if (used > length - at) __builtin_trap();
    at += used;
  }
  gs::ServerList::destroy(list);
  return 0;
}
