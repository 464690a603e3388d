#include "menus/KsOccupiedVehicle.h"

#include "glyx/FieldVisitor.h"
#include "glyx/System.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsOccupiedVehicleData, Data)
ORKA_GLYX_DEFINE_CLASS(KsOccupiedVehicleNode, Node)

KsOccupiedVehicleData::KsOccupiedVehicleData()
    : m_icons{{0, "empty.tga"},
              {1, "Icon_vehicledot_local.tga"},
              {2, "Icon_vehicledot_empty.tga"},
              {3, "Icon_vehicledot_friend.tga"},
              {4, "Icon_vehicledot_enemy.tga"}} {}

bool KsOccupiedVehicleData::setSeatState(int position, int state) {
  m_seats[position] = state;
  return true;
}

PictureHandle KsOccupiedVehicleData::getSeatPicture(System& system, int position) {
  auto seat = m_seats.find(position);
  if (seat == m_seats.end()) return nullptr;
  auto icon = m_icons.find(seat->second);
  return icon == m_icons.end() ? nullptr : system.loadPicture(icon->second.c_str());
}

bool KsOccupiedVehicleNode::describe(System& system, FieldVisitor& visitor) {
  return Node::describe(system, visitor) && visitor.visitInt(&position, "Position") &&
         visitor.visitBool(&drawDebugPicture, "Draw debug pic") &&
         visitor.visitData(system, &seats, "KsOccupiedVehicleData", &KsOccupiedVehicleData::staticClassInfo());
}

void KsOccupiedVehicleNode::paint(System& system, NodeState&, Area& area, const Area* clip, PaintState& paint) {
  if (!seats || !isDerivedFrom(seats->getClassInfo(), &KsOccupiedVehicleData::staticClassInfo())) return;
  PictureHandle icon = static_cast<KsOccupiedVehicleData*>(seats)->getSeatPicture(system, position);
  static const float white[4] = {1, 1, 1, 1};
  static const float clear[4] = {0, 0, 0, 0};
  passRectangle(&paint, system, icon, clip, area.x, area.y, area.x + area.width, area.y + area.height, area.z,
                icon ? white : clear);
}

}  // namespace orka::glyx
