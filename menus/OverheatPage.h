#pragma once
// Two bars under "Overheat": the heat of the weapon in use, and a recovery bar
// whose kind says what it measures (1 medic pack, 2 repair, 3 rocket pack
// charge, 4 to 6 a vehicle engine's heat in three colours; 0 nothing). The
// soldier and the vehicle pages write it. Main thread only.
#include <cstdint>

#include "menus/HudPage.h"

namespace orka::ks {

class IHudFireArm;

class OverheatPage : public HudPage {
 public:
  static constexpr const char* c_path = "Overheat";

  // "OverHeat", "ShowRecover", "Recover"; true.
  bool registerData() override;
  void show() override {}
  // Takes the recovery bar away; the values stay.
  void hide() override { m_showRecover = 0; }

  void setWeaponHeat(IHudFireArm& weapon);
  void setRecover(int32_t kind, float value);

  float getOverHeat() const { return m_overHeat; }
  int32_t getShowRecover() const { return m_showRecover; }
  float getRecover() const { return m_recover; }

 private:
  float m_overHeat = 0.0f;
  int32_t m_showRecover = 0;
  float m_recover = 0.0f;
};

}  // namespace orka::ks
