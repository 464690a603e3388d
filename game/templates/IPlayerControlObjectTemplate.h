#pragma once
// The vehicle view of a player control object template: what the screen code,
// menus and sonar read of a vehicle or one of its positions.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks {

constexpr tes2::InterfaceId IID_IPlayerControlObjectTemplate = 50372;

class IPlayerControlObjectTemplate : public tes2::IBase {
 public:
  // -1: no position id.
  virtual void setPcoId(int32_t id) = 0;
  virtual int32_t getPcoId() = 0;
  // Ors the bits in; none is ever cleared.
  virtual void setPcoFlags(uint32_t flags) = 0;
  virtual uint32_t getPcoFlags() = 0;
  virtual void setGUIIndex(int32_t index) = 0;
  virtual int32_t getGUIIndex() = 0;
  virtual void setVehicleIcon(const std::string& texture) = 0;
  virtual std::string getVehicleIcon() = 0;
  // (0,0): the vehicle icon shows no symbol for this position.
  virtual void setVehicleIconPos(const tes2::Vec2& position) = 0;
  virtual tes2::Vec2 getVehicleIconPos() = 0;
  virtual void setNumberOfWeaponIcons(int32_t count) = 0;
  virtual int32_t getNumberOfWeaponIcons() = 0;
  virtual void setPrimaryAmmoIcon(const std::string& texture) = 0;
  virtual std::string getPrimaryAmmoIcon() = 0;
  virtual void setPrimaryAmmoBar(tes2::world::AmmoBar bar) = 0;
  virtual tes2::world::AmmoBar getPrimaryAmmoBar() = 0;
  virtual void setSecondaryAmmoIcon(const std::string& texture) = 0;
  virtual std::string getSecondaryAmmoIcon() = 0;
  virtual void setSecondaryAmmoBar(tes2::world::AmmoBar bar) = 0;
  virtual tes2::world::AmmoBar getSecondaryAmmoBar() = 0;
  virtual void setHasTurretIcon(bool shown) = 0;
  virtual bool getHasTurretIcon() = 0;
  virtual void setCrossHairType(tes2::world::CrossHairType type) = 0;
  virtual tes2::world::CrossHairType getCrossHairType() = 0;
  virtual void setCrossHairIcon(const std::string& texture) = 0;
  virtual std::string getCrossHairIcon() = 0;
  virtual void setVehicleCategory(tes2::world::VehicleCategory category) = 0;
  virtual tes2::world::VehicleCategory getVehicleCategory() = 0;
  virtual void setVehicleType(tes2::world::VehicleType type) = 0;
  virtual tes2::world::VehicleType getVehicleType() = 0;
  virtual void setToolTipType(tes2::world::ToolTipType type) = 0;
  virtual tes2::world::ToolTipType getToolTipType() = 0;
  virtual void setMinimapIcon(const std::string& texture) = 0;
  virtual std::string getMinimapIcon() = 0;
  virtual void setMinimapIconSize(int32_t size) = 0;
  virtual int32_t getMinimapIconSize() = 0;
  // Where a leaving soldier is put and how he is turned, relative to the object.
  virtual void setSoldierExitLocation(const tes2::Vec3& position, const tes2::Vec3& rotation) = 0;
  virtual void setArtPos(bool on) = 0;
  virtual bool getArtPos() = 0;
  virtual void setSubPos(bool on) = 0;
  virtual bool getSubPos() = 0;
  virtual void setSonarPos(bool on) = 0;
  virtual bool getSonarPos() = 0;
  virtual void setDirBarXScale(float scale) = 0;
  virtual float getDirBarXScale() = 0;
  virtual void setDirBarYScaleAbove(float scale) = 0;
  virtual float getDirBarYScaleAbove() = 0;
  virtual void setDirBarYScaleBelow(float scale) = 0;
  virtual float getDirBarYScaleBelow() = 0;
  virtual void setDirBarRotate(float rotation) = 0;
  virtual float getDirBarRotate() = 0;
  virtual void setDirBarYScaleMin(float scale) = 0;
  virtual float getDirBarYScaleMin() = 0;
  virtual void setDirBarYScaleMax(float scale) = 0;
  virtual float getDirBarYScaleMax() = 0;
  virtual void setNameTagOffset(const tes2::Vec3& offset) = 0;
  virtual tes2::Vec3 getNameTagOffset() = 0;
  // Where a free camera following the vehicle sits, and how it scales the
  // vehicle's radius; no script sets them.
  virtual void setSecondaryOffset(const tes2::Vec3& offset) = 0;
  virtual tes2::Vec3 getSecondaryOffset() = 0;
  virtual void setOffsetScale(float scale) = 0;
  virtual float getOffsetScale() = 0;
  // CstNoShake: none.
  virtual void setVehicleCameraShake(CameraShakeTriggers trigger) = 0;
  virtual CameraShakeTriggers getVehicleCameraShake() = 0;
  // 0: the view keeps its own field of view.
  virtual void setVehicleFov(float fov) = 0;
  virtual float getVehicleFov() = 0;
};

}  // namespace orka::ks
