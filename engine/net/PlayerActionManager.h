#pragma once
// Stream 0: a client sends its newest three actions in every packet so that
// an action lost with one packet arrives with one of the next two; the
// server pushes only the actions newer than any it has seen.
#include <cstdint>

#include "engine/net/PlayerAction.h"
#include "engine/net/StreamManagerBase.h"

namespace orka::tes2 {
class KsPlayer;
}

namespace orka::tes2::net {

class PlayerActionBuffer;

class PlayerActionManager : public StreamManagerBase {
 public:
  static constexpr int c_windowSize = 3;
  // The most actions a section may announce; more is malformed.
  static constexpr int c_receiveSize = 6;

  bool readPacket(BitStream& stream) override;
  // Nothing to track: every packet repeats the window.
  void packetDelivered(const PacketRecord&, const bool&) override {}
  int32_t writePacket(BitStream& stream, PacketRecord& record, int32_t budget) override;

  // The game session hands over the player with its action buffer (the
  // buffer receives what the server reads).
  void setPlayer(KsPlayer* player, PlayerActionBuffer* buffer) {
    m_player = player;
    m_buffer = buffer;
  }
  bool queueAction(const PlayerAction& action);

  int32_t windowCount() const { return m_count; }
  int32_t lastReceived() const { return m_lastReceived; }
  uint32_t bitsRead() const { return m_bitsRead; }

 private:
  uint32_t m_bitsRead = 0;
  PlayerAction m_window[c_windowSize];
  int32_t m_count = 0;
  int32_t m_lastReceived = -1;
  PlayerAction m_received[c_receiveSize];
  KsPlayer* m_player = nullptr;
  PlayerActionBuffer* m_buffer = nullptr;
};

}  // namespace orka::tes2::net
