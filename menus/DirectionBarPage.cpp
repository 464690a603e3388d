#include "menus/DirectionBarPage.h"

namespace orka::ks {

bool DirectionBarPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  registerVisible("ShowDirectionBar", c_path);
  registerFloatData(system, &m_x, "DirectionBarX", c_path);
  registerFloatData(system, &m_y, "DirectionBarY", c_path);
  registerFloatData(system, &m_yNormal, "DirectionBarYNormal", c_path);
  registerFloatData(system, &m_oldX, "OldDirectionBarX", c_path);
  registerFloatData(system, &m_oldY, "OldDirectionBarY", c_path);
  registerFloatData(system, &m_dofAngle, "ArtDofAngle", c_path);
  registerFloatData(system, &m_positionAngle, "ArtPosAngle", c_path);
  return true;
}

void DirectionBarPage::setBar(float x, float y, float yNormal) {
  m_x = x;
  m_y = y;
  m_yNormal = yNormal;
}

void DirectionBarPage::setAngles(float dofAngle, float positionAngle) {
  m_dofAngle = dofAngle;
  m_positionAngle = positionAngle;
}

void DirectionBarPage::markLastShot() {
  m_oldX = m_x;
  m_oldY = m_y;
}

void DirectionBarPage::clearLastShot() {
  m_oldX = c_noMark;
  m_oldY = c_noMark;
}

}  // namespace orka::ks
