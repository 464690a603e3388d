#pragma once
// A stream manager that carries nothing: it holds a stream id's place until
// that stream's own manager exists.
#include "engine/net/StreamManagerBase.h"

namespace orka::tes2::net {

class EmptyStreamManager : public StreamManagerBase {
 public:
  bool readPacket(BitStream&) override { return true; }
  void packetDelivered(const PacketRecord&, const bool&) override {}
  int32_t writePacket(BitStream&, PacketRecord&, int32_t) override { return 0; }
};

}  // namespace orka::tes2::net
