#pragma once
// The HUD's aiming mark under "CrossHair": its kind (none, a picture or the
// drawn cross-hair), its picture, the scope and sight pictures of zoomed
// weapons, and the radius that widens with the weapon's deviation. The soldier
// and the vehicle pages fill it from the weapon in use; the drawn cross-hair
// node reads "Radius" and "Deviation". Main thread only.
#include <cstdint>
#include <string>

#include "menus/HudPage.h"

namespace orka::glyx {
class StringData;
}

namespace orka::ks {

struct HudFireArmTemplate;

class CrossHairPage : public HudPage, public menus::ICrossHairPage {
 public:
  static constexpr const char* c_path = "CrossHair";
  static constexpr float c_defaultScale = 5.0f;

  CrossHairPage();

  // False, without a box, when one of its three pictures cannot be made; the
  // items before it stay registered.
  bool registerData() override;

  // Kind, the three pictures and the sniper sight of the weapon in hand.
  void setFromTemplate(const HudFireArmTemplate& weaponTemplate);
  // A vehicle's picture (its kind goes through setCrossHairType).
  void setIcon(const std::string& name);
  void setCrossHairType(int32_t type) { m_crossHairType = type; }
  // "Radius" and "Deviation" from the weapon's current total deviation.
  void setDeviation(float deviation);
  // 1 while the local firearm is zoomed in through its scope, else 0.
  void setScopeIndex(int32_t index) { m_scopeIndex = index; }
  int32_t getScopeIndex() const { return m_scopeIndex; }
  void setShowCenterPoint(bool on) { m_showCenterPoint = on; }
  // The status step writes "ShowCrossHair" every frame.
  void setVisible(bool on) { m_visible = on; }

  // ---- the managers' face: the cross-hair value is "ScopeIndex" ----
  void setCrossHairValue(int32_t value) override { setScopeIndex(value); }
  int32_t getCrossHairValue() override { return m_scopeIndex; }
  float getRadiusScale() override { return m_radiusScale; }
  void setRadiusScale(float scale) override { m_radiusScale = scale; }
  float getDeviationScale() override { return m_deviationScale; }
  void setDeviationScale(float scale) override { m_deviationScale = scale; }

  int32_t getCrossHairType() const { return m_crossHairType; }
  float getRadius() const { return m_radius; }
  float getDeviation() const { return m_deviation; }
  bool isSniperSight() const { return m_sniperSight; }
  const std::string& getIcon() const { return m_icon; }
  const std::string& getScopeIcon() const { return m_scopeIcon; }
  const std::string& getSightIcon() const { return m_sightIcon; }

 private:
  void setPicture(glyx::StringData* data, std::string& copy, const std::string& name);

  int32_t m_crossHairType = 0;
  std::string m_icon;
  std::string m_scopeIcon;
  std::string m_sightIcon;
  glyx::StringData* m_iconData = nullptr;
  glyx::StringData* m_scopeIconData = nullptr;
  glyx::StringData* m_sightIconData = nullptr;
  int32_t m_scopeIndex = 0;
  float m_radius = 0.0f;
  float m_deviation = 0.0f;
  float m_radiusScale = c_defaultScale;
  float m_deviationScale = c_defaultScale;
  bool m_sniperSight = false;
  bool m_showCenterPoint = true;
};

}  // namespace orka::ks
