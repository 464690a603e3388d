#pragma once
// Who sits where in the player's vehicle: the HUD's vehicle page sets a state
// per seat position, and one node per position draws that state's icon.
#include <map>
#include <string>

#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"

namespace orka::glyx {

class KsOccupiedVehicleData : public Data {
  ORKA_GLYX_CLASS(KsOccupiedVehicleData)
 public:
  // 0 nothing to show, 1 the local player, 2 empty, 3 a team mate, 4 an enemy.
  KsOccupiedVehicleData();
  bool setSeatState(int position, int state);
  // -1 when the position has no state.
  int getSeatState(int position) const {
    auto seat = m_seats.find(position);
    return seat == m_seats.end() ? -1 : seat->second;
  }
  // None when the position has no state or the state no icon.
  PictureHandle getSeatPicture(System& system, int position);

 private:
  std::map<int, int> m_seats;
  std::map<int, std::string> m_icons;
};

class KsOccupiedVehicleNode : public Node {
  ORKA_GLYX_CLASS(KsOccupiedVehicleNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  int32_t position = 0;
  bool drawDebugPicture = false;  // stored only
  Data* seats = nullptr;
};

}  // namespace orka::glyx
