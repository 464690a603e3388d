#pragma once
// The primary ammunition counters under "Ammo", which both the soldier's and
// the vehicle's ammunition pages write: for a hand weapon the current
// magazine and the magazine size, for a vehicle weapon the total over all
// magazines and its maximum; the spare magazines in both. Main thread only.
#include <cstdint>

#include "menus/HudPage.h"

namespace orka::ks {

class PrimaryAmmoPage : public HudPage {
 public:
  static constexpr const char* c_path = "Ammo";

  // "PrimaryAmmo", "MaxPrimaryAmmo", "PrimaryMag"; true.
  bool registerData() override;
  void show() override {}
  void hide() override {}

  void set(int32_t shots, int32_t maximum, int32_t magazines);

  int32_t getPrimaryAmmo() const { return m_primaryAmmo; }
  int32_t getMaxPrimaryAmmo() const { return m_maxPrimaryAmmo; }
  int32_t getPrimaryMag() const { return m_primaryMag; }

 private:
  int32_t m_primaryAmmo = 0;
  int32_t m_maxPrimaryAmmo = 0;
  int32_t m_primaryMag = 0;
};

}  // namespace orka::ks
