// Arbitrary bytes read as game events the way the event stream reads them:
// with the low bit of the first byte clear, a 7-bit type id and that type's
// read, again and again; with it set, sections fed to a game-event stream
// manager that knows every type. An event that reads must write again, and
// what it writes must read back to the same bits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/net/BitStream.h"
#include "engine/net/GameEvent.h"
#include "engine/net/GameEventManager.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/net/DatagramFeed.h"
#include "game/events/GameEventTypes.h"

using namespace orka::tes2;
using namespace orka::tes2::net;

namespace {

void setUp() {
  static bool done = [] {
    g_classManager->registerModule(createCoreModule());
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    orka::ks::registerAllTypes();
    return true;
  }();
  (void)done;
}

bool sameBits(const BitStream& a, const BitStream& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.sizeInBytes()) == 0;
}

// A read event writes again, and its bits read back to the same bits.
void checkRewrite(GameEvent& event) {
  BitStream first(1500), second(1500), in(1500);
  if (!event.write(first)) {
    std::fprintf(stderr, "type %u read but does not write\n", event.getType());
    std::abort();
  }
  in.loadForReading(first.data(), first.sizeInBytes());
  GameEvent* again = GameEventRegistry::instance().getCreator(in.readUInt(GameEvent::c_typeBits))->create();
  if (!again || !again->read(in) || !again->write(second) || !sameBits(first, second)) {
    std::fprintf(stderr, "type %u does not read back what it wrote\n", event.getType());
    std::abort();
  }
  again->destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  setUp();
  if (size < 1 || size > 1500) return 0;
  BitStream stream(1500);
  if (data[0] & 1) {
    GameEventManager manager;
    for (const std::vector<uint8_t>& section : orka::fuzz::splitDatagrams(data + 1, size - 1)) {
      if (!stream.loadForReading(section.data(), uint32_t(section.size()))) continue;
      manager.readPacket(stream);
    }
    while (GameEvent* event = manager.popReceivedEvent()) {
      checkRewrite(*event);
      event->destroy();
    }
    return 0;
  }
  if (!stream.loadForReading(data + 1, uint32_t(size - 1))) return 0;
  for (;;) {
    const uint32_t type = stream.readUInt(GameEvent::c_typeBits);
    GameEventCreator* creator = stream.hasError() ? nullptr : GameEventRegistry::instance().getCreator(type);
    GameEvent* event = creator ? creator->create() : nullptr;
    if (!event) break;
    const bool read = event->read(stream);
    if (read) checkRewrite(*event);
    event->destroy();
    if (!read) break;
  }
  return 0;
}
