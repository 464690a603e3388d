// Arbitrary sections fed to one stream manager's readPacket: the first byte
// picks the manager, the rest is split into sections read one after another
// by the same manager, so that group reordering and downloads are reached.
#include <cstdint>

#include "engine/core/StandardMemoryPool.h"
#include "engine/net/BitStream.h"
#include "engine/net/DataTransferManager.h"
#include "engine/net/GameEvent.h"
#include "engine/net/GameEventManager.h"
#include "engine/net/MessageManager.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/PlayerActionManager.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/net/DatagramFeed.h"

using namespace orka::tes2;
using namespace orka::tes2::net;

namespace {

// An event with a 9-bit field, so that reads can fail part way.
class FuzzEvent : public GameEvent {
 public:
  uint32_t getType() const override { return 9; }
  bool read(BitStream& stream) override {
    uint8_t bytes[2] = {};
    if (stream.readBits(bytes, 9)) return true;
    stream.clearError();
    return false;
  }
  bool write(BitStream&) override { return false; }
};

void setUp() {
  static bool done = [] {
    static GameEventCreatorOf<FuzzEvent> creator;
    GameEventRegistry::instance().registerType(9, &creator);
    auto* pool = new StandardMemoryPool();
    pool->init(c_gameEventBlockSize, c_gameEventPoolBytes, false);
    setGameEventPool(pool);
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  setUp();
  if (size < 1) return 0;
  PlayerActionBuffer buffer;
  PlayerActionManager actions;
  actions.setPlayer(nullptr, &buffer);
  GameEventManager events;
  MessageManager messages;
  DataTransferManager transfers;
  transfers.setFileWriter([](const std::string&, const std::vector<uint8_t>&) { return true; });
  IStreamManager* managers[] = {&actions, &events, &messages, &transfers};
  IStreamManager* manager = managers[data[0] % 4];
  BitStream stream(1500);
  for (const std::vector<uint8_t>& section : orka::fuzz::splitDatagrams(data + 1, size - 1)) {
    if (!stream.loadForReading(section.data(), uint32_t(section.size()))) continue;
    manager->readPacket(stream);
  }
  while (GameEvent* event = events.popReceivedEvent()) event->destroy();
  while (MessageEvent* message = messages.popReceivedMessage()) message->destroy();
  while (CompletedItem* item = transfers.popCompletedItem()) item->destroy();
  return 0;
}
