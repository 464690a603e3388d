#pragma once
// The operations that the server's and the client's game tables share (after
// IBase's three). The bodies are neutral answers so that stand-ins of tests
// and tools only override what they use.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"

namespace orka::tes2::world {

class INetworkGame : public IBase {
 public:
  virtual void setConnectionType(int32_t /*type*/) {}
  virtual int32_t getConnectionType() { return 5; }
  virtual float getPacketDropRatio() { return 0.0f; }
  virtual void setPacketDropRatio(float /*ratio*/) {}
  virtual uint32_t getNetworkTime() { return 0; }
  virtual bool isSimulationRunning() { return false; }
  virtual void suicide(int32_t /*playerId*/) {}
  virtual void setTeam(int32_t /*team*/) {}
  virtual bool voteMap(int32_t /*mapIndex*/) { return false; }
  virtual bool voteKickPlayerByName(const std::string& /*name*/) { return false; }
  virtual bool voteKickPlayer(int32_t /*playerId*/) { return false; }
  virtual bool voteKickTeamPlayerByName(const std::string& /*name*/) { return false; }
  virtual bool voteKickTeamPlayer(int32_t /*playerId*/) { return false; }
  virtual void TKForgive(int32_t /*playerId*/) {}
  virtual void TKPunish(int32_t /*playerId*/) {}
};

}  // namespace orka::tes2::world
