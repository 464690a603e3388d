// Arbitrary ghost sections read by a client's ghost manager against a few
// test descriptors: the first byte sets the session's answers (alive, free
// camera, the prediction's result), the rest is split into sections read one
// after another by the same manager, so baselines saved by one section are
// read against by the next.
#include <cstdint>

#include "engine/net/BitStream.h"
#include "engine/net/GhostManager.h"
#include "fuzz/common/FuzzSupport.h"
#include "fuzz/net/DatagramFeed.h"
#include "fuzz/net/GhostFuzzFixture.h"

using namespace orka::tes2;
using namespace orka::tes2::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  static orka::fuzz::GhostFuzzFixture* fixture = new orka::fuzz::GhostFuzzFixture();
  if (size < 1) return 0;
  fixture->session.alive = data[0] & 1;
  fixture->session.freeCamera = data[0] & 2;
  fixture->session.predictResult = !(data[0] & 4);
  GhostManager* ghosts = test::makeGhostManager(fixture->descriptors, &fixture->session);
  BitStream stream(1500);
  for (const std::vector<uint8_t>& section : orka::fuzz::splitDatagrams(data + 1, size - 1)) {
    if (!stream.loadForReading(section.data(), uint32_t(section.size()))) continue;
    ghosts->readPacket(stream);
  }
  ghosts->release();
  return 0;
}
