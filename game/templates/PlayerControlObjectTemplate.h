#pragma once
// PlayerControlObjectTemplate (class and family 50370): a vehicle, or a place
// in one that a player can take over (driver, gunner, periscope, sonar). It
// keeps the position's identity, how soldiers leave, the vehicle's kind, the
// submarine model, the camera and the HUD values; it writes back only the
// values that make the vehicle work, the HUD's GUI index among them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/BundleTemplate.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/IPlayerControlObjectTemplate.h"

namespace orka::ks {

// The submarine model; maxDepth -1 means the template describes no submarine.
struct SubmarineData {
  float oxygenUsageRate = 0.0f;
  float oxygenFillRate = 0.0f;
  float oxygenDamageRate = 0.0f;
  float periscopeMinDepth = 0.0f;
  float periscopeMaxDepth = 0.0f;
  float maxDepth = -1.0f;
  float maxDepthDamageRate = 0.0f;
};

class PlayerControlObjectTemplate final : public tes2::world::BundleTemplate, public IPlayerControlObjectTemplate {
 public:
  PlayerControlObjectTemplate() = default;

  uint32_t addRef() override { return BundleTemplate::addRef(); }
  uint32_t release() override { return BundleTemplate::release(); }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;
  tes2::ClassId getClassId() override { return CLSID_PlayerControlObjectTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  bool writeScript(tes2::io::IBasicStream* out) override;
  // A PlayerControlObject; null without its pool.
  tes2::world::IObject* createObject() override;

  void setPcoId(int32_t id) override { m_pcoId = id; }
  int32_t getPcoId() override { return m_pcoId; }
  void setPcoFlags(uint32_t flags) override { m_pcoFlags |= flags; }
  uint32_t getPcoFlags() override { return m_pcoFlags; }
  void setGUIIndex(int32_t index) override { m_guiIndex = index; }
  int32_t getGUIIndex() override { return m_guiIndex; }
  void setVehicleIcon(const std::string& texture) override { m_vehicleIcon = texture; }
  std::string getVehicleIcon() override { return m_vehicleIcon; }
  void setVehicleIconPos(const tes2::Vec2& position) override { m_vehicleIconPos = position; }
  tes2::Vec2 getVehicleIconPos() override { return m_vehicleIconPos; }
  void setNumberOfWeaponIcons(int32_t count) override { m_numberOfWeaponIcons = count; }
  int32_t getNumberOfWeaponIcons() override { return m_numberOfWeaponIcons; }
  void setPrimaryAmmoIcon(const std::string& texture) override { m_primaryAmmoIcon = texture; }
  std::string getPrimaryAmmoIcon() override { return m_primaryAmmoIcon; }
  void setPrimaryAmmoBar(tes2::world::AmmoBar bar) override { m_primaryAmmoBar = bar; }
  tes2::world::AmmoBar getPrimaryAmmoBar() override { return m_primaryAmmoBar; }
  void setSecondaryAmmoIcon(const std::string& texture) override { m_secondaryAmmoIcon = texture; }
  std::string getSecondaryAmmoIcon() override { return m_secondaryAmmoIcon; }
  void setSecondaryAmmoBar(tes2::world::AmmoBar bar) override { m_secondaryAmmoBar = bar; }
  tes2::world::AmmoBar getSecondaryAmmoBar() override { return m_secondaryAmmoBar; }
  void setHasTurretIcon(bool shown) override { m_hasTurretIcon = shown; }
  bool getHasTurretIcon() override { return m_hasTurretIcon; }
  void setCrossHairType(tes2::world::CrossHairType type) override { m_crossHairType = type; }
  tes2::world::CrossHairType getCrossHairType() override { return m_crossHairType; }
  void setCrossHairIcon(const std::string& texture) override { m_crossHairIcon = texture; }
  std::string getCrossHairIcon() override { return m_crossHairIcon; }
  void setVehicleCategory(tes2::world::VehicleCategory category) override { m_vehicleCategory = category; }
  tes2::world::VehicleCategory getVehicleCategory() override { return m_vehicleCategory; }
  void setVehicleType(tes2::world::VehicleType type) override { m_vehicleType = type; }
  tes2::world::VehicleType getVehicleType() override { return m_vehicleType; }
  void setToolTipType(tes2::world::ToolTipType type) override { m_toolTipType = type; }
  tes2::world::ToolTipType getToolTipType() override { return m_toolTipType; }
  void setMinimapIcon(const std::string& texture) override { m_minimapIcon = texture; }
  std::string getMinimapIcon() override { return m_minimapIcon; }
  void setMinimapIconSize(int32_t size) override { m_minimapIconSize = size; }
  int32_t getMinimapIconSize() override { return m_minimapIconSize; }
  void setSoldierExitLocation(const tes2::Vec3& position, const tes2::Vec3& rotation) override {
    m_exitPosition = position;
    m_exitRotation = rotation;
  }
  const tes2::Vec3& getExitPosition() const { return m_exitPosition; }
  const tes2::Vec3& getExitRotation() const { return m_exitRotation; }
  void setArtPos(bool on) override { m_artPos = on; }
  bool getArtPos() override { return m_artPos; }
  void setSubPos(bool on) override { m_subPos = on; }
  bool getSubPos() override { return m_subPos; }
  void setSonarPos(bool on) override { m_sonarPos = on; }
  bool getSonarPos() override { return m_sonarPos; }
  void setDirBarXScale(float scale) override { m_dirBarXScale = scale; }
  float getDirBarXScale() override { return m_dirBarXScale; }
  void setDirBarYScaleAbove(float scale) override { m_dirBarYScaleAbove = scale; }
  float getDirBarYScaleAbove() override { return m_dirBarYScaleAbove; }
  void setDirBarYScaleBelow(float scale) override { m_dirBarYScaleBelow = scale; }
  float getDirBarYScaleBelow() override { return m_dirBarYScaleBelow; }
  void setDirBarRotate(float rotation) override { m_dirBarRotate = rotation; }
  float getDirBarRotate() override { return m_dirBarRotate; }
  void setDirBarYScaleMin(float scale) override { m_dirBarYScaleMin = scale; }
  float getDirBarYScaleMin() override { return m_dirBarYScaleMin; }
  void setDirBarYScaleMax(float scale) override { m_dirBarYScaleMax = scale; }
  float getDirBarYScaleMax() override { return m_dirBarYScaleMax; }
  void setNameTagOffset(const tes2::Vec3& offset) override { m_nameTagOffset = offset; }
  tes2::Vec3 getNameTagOffset() override { return m_nameTagOffset; }
  void setSecondaryOffset(const tes2::Vec3& offset) override { m_secondaryOffset = offset; }
  tes2::Vec3 getSecondaryOffset() override { return m_secondaryOffset; }
  void setOffsetScale(float scale) override { m_offsetScale = scale; }
  float getOffsetScale() override { return m_offsetScale; }
  void setVehicleCameraShake(CameraShakeTriggers trigger) override { m_vehicleCameraShake = trigger; }
  CameraShakeTriggers getVehicleCameraShake() override { return m_vehicleCameraShake; }
  void setVehicleFov(float fov) override { m_vehicleFov = fov; }
  float getVehicleFov() override { return m_vehicleFov; }

  // Duplicates are kept.
  void addPcoPosId(int32_t id) { m_pcoPosIds.push_back(id); }
  const std::vector<int32_t>& getPcoPosIds() const { return m_pcoPosIds; }
  void setSubmarineData(const SubmarineData& data) { m_submarine = data; }
  const SubmarineData& getSubmarineData() const { return m_submarine; }
  void setSubmarineHudDepthModifier(float factor) { m_submarineHudDepthModifier = factor; }
  float getSubmarineHudDepthModifier() const { return m_submarineHudDepthModifier; }
  void setSubmarineHudDirModifier(float factor) { m_submarineHudDirModifier = factor; }
  float getSubmarineHudDirModifier() const { return m_submarineHudDirModifier; }

  bool hasRestrictedExit = false;
  tes2::Vec3 altSoldierExitPosition;
  float exitSpeedMod = 1.0f;
  bool disableSpawnPointsOnEnter = false;
  bool dontClearTeamOnExit = false;
  bool destroyOnExit = false;
  float damageForBeingOutSideWorld = 999999.0f;  // per second
  float cameraDelayTime = 0.0f;
  float cameraDelayDistance = 0.0f;
  float forwardMod = -1.0f;  // speed given on entering when above 0

 private:
  ~PlayerControlObjectTemplate() override = default;

  int32_t m_pcoId = -1;
  uint32_t m_pcoFlags = 0;
  int32_t m_guiIndex = 0;
  std::string m_vehicleIcon;
  tes2::Vec2 m_vehicleIconPos;
  int32_t m_numberOfWeaponIcons = 0;
  std::string m_primaryAmmoIcon;
  tes2::world::AmmoBar m_primaryAmmoBar = tes2::world::ABNone;
  std::string m_secondaryAmmoIcon;
  tes2::world::AmmoBar m_secondaryAmmoBar = tes2::world::ABNone;
  bool m_hasTurretIcon = false;
  tes2::world::CrossHairType m_crossHairType = tes2::world::CHTNone;
  std::string m_crossHairIcon = "hk.tga";
  tes2::world::VehicleCategory m_vehicleCategory = tes2::world::VCLand;
  tes2::world::VehicleType m_vehicleType = tes2::world::VTUnknown;
  tes2::world::ToolTipType m_toolTipType = tes2::world::TTUnknown;
  std::string m_minimapIcon = "Minimap/minimap_icon_common_16x16.tga";
  int32_t m_minimapIconSize = 16;
  tes2::Vec3 m_exitPosition;
  tes2::Vec3 m_exitRotation;
  bool m_artPos = false;
  bool m_subPos = false;
  bool m_sonarPos = false;
  float m_dirBarXScale = 100.0f;
  float m_dirBarYScaleAbove = 100.0f;
  float m_dirBarYScaleBelow = 100.0f;
  float m_dirBarRotate = 0.0f;
  float m_dirBarYScaleMin = 0.0f;
  float m_dirBarYScaleMax = 0.0f;
  tes2::Vec3 m_nameTagOffset;
  tes2::Vec3 m_secondaryOffset;
  float m_offsetScale = 1.0f;
  CameraShakeTriggers m_vehicleCameraShake = CstNoShake;
  float m_vehicleFov = 0.0f;
  std::vector<int32_t> m_pcoPosIds;
  SubmarineData m_submarine;
  float m_submarineHudDepthModifier = 0.0f;
  float m_submarineHudDirModifier = 0.0f;
};

}  // namespace orka::ks
