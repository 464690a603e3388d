#pragma once
// What a game connection shares with its stream managers: the per-packet
// record, the manager interface and the per-manager statistics.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::net {

class BitStream;

// The connection's record of one sent packet. Bits 25..30 of `tracking` are
// the stream mask; the managers keep their own bookkeeping in the rest.
struct PacketRecord {
  uint32_t packetNumber = 0;
  double sendTime = 0;
  uint32_t tracking = 0;
  uint32_t tracking2 = 0;

  static constexpr uint32_t c_maskShift = 25;
  uint32_t streamMask() const { return (tracking >> c_maskShift) & 0x3f; }
  bool hasStream(int id) const { return (streamMask() >> id) & 1; }
  void setStream(int id) { tracking |= 1u << (c_maskShift + id); }
};

struct StreamStatistics {
  uint32_t lastPacketBytes = 0;
  uint32_t totalBytes = 0;
  uint32_t spare[2] = {};
};

constexpr InterfaceId IID_IStreamManager = 120004;

class IStreamManager : public IBase {
 public:
  enum Error : int32_t { NoError = 0, WriteFailed = 1, ReadFailed = 2 };

  virtual int32_t getId() const = 0;
  // Takes the id only while it is still -1.
  virtual void setId(int32_t id) = 0;
  // False when the section is malformed (the manager then reports error 2).
  virtual bool readPacket(BitStream& stream) = 0;
  virtual void packetDelivered(const PacketRecord& record, const bool& delivered) = 0;
  // Whole bytes the stream grew by, 0 when nothing was written. A budget
  // above 0 limits the section to that many bytes.
  virtual int32_t writePacket(BitStream& stream, PacketRecord& record, int32_t budget) = 0;
  virtual void setConnection(int32_t connectionId) = 0;
  // Sticky: never cleared.
  virtual int32_t getError() const = 0;
};

}  // namespace orka::tes2::net
