#pragma once
// Stream 0: a client sends each action in three packets, so that an action
// lost with one packet arrives with one of the next two. A packet carries
// every action not yet sent three times: a slow frame that ran more steps
// than three sends them all, where a window of the newest three lost the
// rest (the server then applied steps without input). The server pushes only
// the actions newer than any it has seen.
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
  // The packets that carry each action.
  static constexpr int c_sends = 3;
  // The most actions a section carries (more is malformed): the steps of the
  // slowest frame a client catches up on. Beyond it the oldest, already sent,
  // give way. Ten take 135 bytes, within the smallest client packet's 160.
  static constexpr int c_windowSize = 10;

  bool readPacket(BitStream& stream) override;
  // Nothing to track: every action goes in three packets.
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
  void dropOldest(int32_t n);

  uint32_t m_bitsRead = 0;
  PlayerAction m_window[c_windowSize];
  // The packets each action of the window went in.
  uint8_t m_sent[c_windowSize] = {};
  int32_t m_count = 0;
  int32_t m_lastReceived = -1;
  PlayerAction m_received[c_windowSize];
  KsPlayer* m_player = nullptr;
  PlayerActionBuffer* m_buffer = nullptr;
};

}  // namespace orka::tes2::net
