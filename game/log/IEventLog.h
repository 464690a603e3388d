#pragma once
// The part of the server's XML event log that game objects write to: begin an
// event for a player, add its parameters, end it. Null while no log is open.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks {

class IEventLog {
 public:
  virtual void beginEvent(const std::string& name, tes2::world::IPlayer* player) = 0;
  virtual void addIntParam(const std::string& name, int32_t value) = 0;
  virtual void writeStringParam(const std::string& name, const std::string& value) = 0;
  virtual void endEvent() = 0;
  // Logs that keep no positions may leave it out.
  virtual void addVec3Param(const std::string& /*name*/, const tes2::Vec3& /*value*/) {}

 protected:
  ~IEventLog() = default;
};

// The open log, or null; start-up sets it.
extern tes2::Hook<IEventLog*> g_eventLog;

}  // namespace orka::ks
