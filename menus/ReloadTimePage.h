#pragma once
// The vehicle's two reload bars under "Ammo": 0 just fired .. 1 ready. The
// vehicle page owns it and writes both every frame. Main thread only.
#include "menus/HudPage.h"

namespace orka::ks {

class ReloadTimePage : public HudPage {
 public:
  static constexpr const char* c_path = "Ammo";

  // "ReloadTime", "ReloadTimeSecondary"; true.
  bool registerData() override;
  void show() override {}
  // Both bars empty.
  void hide() override;

  void setReloadTimes(float primary, float secondary);
  float getReloadTime() const { return m_reloadTime; }
  float getReloadTimeSecondary() const { return m_reloadTimeSecondary; }

 private:
  float m_reloadTime = 0.0f;
  float m_reloadTimeSecondary = 0.0f;
};

}  // namespace orka::ks
