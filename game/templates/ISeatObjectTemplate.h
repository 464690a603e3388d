#pragma once
// The seat view of a seat object template: how a seated soldier is shown and
// how far he may turn while seated.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::ks {

constexpr tes2::InterfaceId IID_ISeatObjectTemplate = 50375;

// The seat flag bits (the c_Seat console constants).
enum SeatFlags : uint32_t {
  SeatShowHalfBodySoldier = 1,
  SeatShowFullBodySoldier = 2,
  SeatShowHeadOfSoldier = 4,
  SeatIsOutside = 8,
  SeatShowStandingSoldier = 16,
};

class ISeatObjectTemplate : public tes2::IBase {
 public:
  // Ors the bits in; none is ever cleared.
  virtual void setSeatFlags(uint32_t flags) = 0;
  virtual uint32_t getSeatFlags() = 0;
  virtual float getLeftAngleMultiplier() = 0;
  virtual float getRightAngleMultiplier() = 0;
  virtual float getHeadMaxAngleMultiplier() = 0;
};

}  // namespace orka::ks
