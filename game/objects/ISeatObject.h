#pragma once
// The seat view of a seat object: a vehicle position hands its player's
// soldier to the seat on entry and takes him back on exit.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks {

constexpr tes2::InterfaceId IID_ISeatObject = 50376;

class ISeatObject : public tes2::IBase {
 public:
  // The player's controlled object becomes the seat's child in the seat pose;
  // nothing happens while the player controls nothing.
  virtual void seatSoldier(tes2::world::IPlayer* player) = 0;
  // Lets the seated soldier go and enables him again.
  virtual void releaseSoldier() = 0;
  // The template's seat flags.
  virtual uint32_t getSeatFlags() = 0;

 protected:
  ~ISeatObject() override = default;
};

}  // namespace orka::ks
