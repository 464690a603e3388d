// Status reply datagrams read into a server record, then every way the
// browsers read values back.
#include <cstdint>
#include <string>

#include "matchmaking/gamespy/ServerRecord.h"
#include "matchmaking/gamespy/StringPool.h"

namespace gs = orka::matchmaking::gamespy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gs::StringPool pool;
  gs::ServerRecord record(0x0100007f, 23000, gs::GQueryStatus, &pool);
  // Two datagrams: the input's halves, as a split reply comes.
  const char* text = reinterpret_cast<const char*>(data);
  gs::ServerRecord::readKeys(&record, text, size / 2);
  gs::ServerRecord::readKeys(&record, text + size / 2, size - size / 2);
  for (const char* key : {"hostname", "numplayers", "HOSTNAME", "hostaddr", "ping", "gamename", ""}) {
    gs::ServerRecord::stringValue(&record, key, "");
    gs::ServerRecord::intValue(&record, key, 0);
    gs::ServerRecord::floatValue(&record, key, 0.0);
  }
  const int players = gs::ServerRecord::intValue(&record, "numplayers", 0);
  for (int i = 0; i < players && i < 64; ++i) gs::ServerRecord::playerValue(&record, i, "player", "(NONE)");
  record.keys.forEach([](gs::ServerKey& pair) {
    if (gs::ServerRecord::stringValue(nullptr, pair.key, pair.value) != pair.value) __builtin_trap();
  });
  return 0;
}
