#pragma once
// What flags ask of the game's player beyond its team and alive values: the
// carries-flag byte. The player answers it by inheritance and is reached with
// dynamic_cast; a player without it never counts as a carrier.
namespace orka::ks {

class IFlagCarrier {
 public:
  virtual void setCarriesFlag(bool carries) = 0;
  virtual bool carriesFlag() = 0;

 protected:
  ~IFlagCarrier() = default;
};

}  // namespace orka::ks
