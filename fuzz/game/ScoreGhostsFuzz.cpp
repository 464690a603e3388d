// Arbitrary bits read by a client as ghost updates of a player and of the
// score manager: the first byte picks which face reads each datagram (bit n
// for datagram n, cycling), the second whether the first read restarts the
// history; the rest are length-prefixed datagrams. Reads must not crash, tickets must
// stay at or above 0 and the snapshot rings within 16.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/ClassManager.h"
#include "engine/net/BitStream.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/net/DatagramFeed.h"
#include "game/players/KsPlayer.h"
#include "game/players/PlayerNetworkable.h"
#include "game/score/ScoreManager.h"
#include "game/score/ScoreNetworkable.h"

using namespace orka;

namespace {

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogs();
  fuzz::ByteReader reader(data, size);
  const uint8_t choice = reader.byte();
  bool reset = (reader.byte() & 1) != 0;

  auto* player = static_cast<ks::KsPlayer*>(ks::createKsPlayer(tes2::world::IID_IPlayer, nullptr));
  auto* scores = static_cast<ks::ScoreManager*>(tes2::createObject<ks::ScoreManager>(ks::IID_IScoreManager, nullptr));
  if (player && scores && player->networkable() && scores->networkable()) {
    const std::string_view rest = reader.rest();
    uint32_t n = 0;
    for (const auto& datagram : fuzz::splitDatagrams(reinterpret_cast<const uint8_t*>(rest.data()), rest.size())) {
      tes2::net::BitStream stream(1500);
      if (!stream.loadForReading(datagram.data(), static_cast<uint32_t>(datagram.size()))) continue;
      tes2::net::Networkable* face = (choice >> (n++ % 8)) & 1
                                         ? static_cast<tes2::net::Networkable*>(scores->networkable())
                                         : static_cast<tes2::net::Networkable*>(player->networkable());
      face->read(stream, static_cast<float>(n), reset, nullptr);
      reset = false;
      if (stream.hasError()) finding("stream error left set");
      if (face->snapshotCount() < 1 || face->snapshotCount() > 16) finding("snapshot count out of range");
      if (scores->getTeam(1).tickets < 0 || scores->getTeam(2).tickets < 0) finding("negative tickets");
      if (player->getPing() < 0 || player->getPing() > 1023) finding("ping out of range");
    }
  }
  if (player) player->release();
  if (scores) scores->release();
  return 0;
}
