#pragma once
// A stream manager that carries nothing: it holds a stream id's place until
// that stream's own manager exists.
#include "engine/core/RefCounted.h"
#include "engine/net/StreamManager.h"

namespace orka::tes2::net {

class EmptyStreamManager : public RefCounted<IStreamManager> {
 public:
  IBase* queryInterface(InterfaceId iid) override {
    return iid == IID_IBase || iid == IID_IStreamManager ? this : nullptr;
  }
  int32_t getId() const override { return m_id; }
  void setId(int32_t id) override {
    if (m_id == -1) m_id = id;
  }
  bool readPacket(BitStream&) override { return true; }
  void packetDelivered(const PacketRecord&, const bool&) override {}
  int32_t writePacket(BitStream&, PacketRecord&, int32_t) override { return 0; }
  void setConnection(int32_t id) override { m_connection = id; }
  int32_t getError() const override { return 0; }

 private:
  int32_t m_id = -1;
  int32_t m_connection = -1;
};

}  // namespace orka::tes2::net
