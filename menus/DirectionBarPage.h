#pragma once
// The artillery aiming aid under "DirectionBar": the gun's traverse and
// elevation on two bars of 256 units, the mark of the last shot, and two
// angles for the map. The vehicle page owns it; the status step shows it and
// the aiming aid writes the values. Main thread only.
#include "menus/HudPage.h"

namespace orka::ks {

class DirectionBarPage : public HudPage {
 public:
  static constexpr const char* c_path = "DirectionBar";
  // Outside both bars: no last-shot mark.
  static constexpr float c_noMark = 999.0f;

  // "ShowDirectionBar" and the seven values; true.
  bool registerData() override;

  void setBar(float x, float y, float yNormal);
  void setAngles(float dofAngle, float positionAngle);
  // The current bar position becomes the last-shot mark.
  void markLastShot();
  // Takes the mark off the bars (the gun was left).
  void clearLastShot();

  float getDirectionBarX() const { return m_x; }
  float getDirectionBarY() const { return m_y; }
  float getDirectionBarYNormal() const { return m_yNormal; }
  float getOldDirectionBarX() const { return m_oldX; }
  float getOldDirectionBarY() const { return m_oldY; }
  float getArtDofAngle() const { return m_dofAngle; }
  float getArtPosAngle() const { return m_positionAngle; }

 private:
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_yNormal = 0.0f;
  float m_oldX = c_noMark;
  float m_oldY = c_noMark;
  float m_dofAngle = 0.0f;
  float m_positionAngle = 0.0f;
};

}  // namespace orka::ks
