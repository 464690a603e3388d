#pragma once
// The per-group mouse and keyboard settings of the controls page, as the
// console's control commands and the in-game pages set and read them. The
// controls page forwards each to its group page. Main thread only.

namespace orka::menus {

class IControlSettings {
 public:
  virtual ~IControlSettings() = default;

  // A mouse sensitivity setter stores the value in effect and, while the
  // group's slider is still unset (-1.0), the slider's value too.
  virtual float getCommonMouseSensitivity() const = 0;
  virtual void setCommonMouseSensitivity(float value) = 0;

  virtual float getInfantryMouseSensitivity() const = 0;
  virtual void setInfantryMouseSensitivity(float value) = 0;
  virtual bool getInfantryMouseInvert() const = 0;
  virtual void setInfantryMouseInvert(bool invert) = 0;

  virtual float getLandSeaMouseSensitivity() const = 0;
  virtual void setLandSeaMouseSensitivity(float value) = 0;
  virtual bool getLandSeaMouseInvert() const = 0;
  virtual void setLandSeaMouseInvert(bool invert) = 0;
  virtual float getLandSeaKeyboardSensitivity() const = 0;
  virtual void setLandSeaKeyboardSensitivity(float value) = 0;

  virtual float getAirMouseSensitivity() const = 0;
  virtual void setAirMouseSensitivity(float value) = 0;
  virtual bool getAirMouseInvert() const = 0;
  virtual void setAirMouseInvert(bool invert) = 0;
  virtual float getAirKeyboardSensitivity() const = 0;
  virtual void setAirKeyboardSensitivity(float value) = 0;
};

}  // namespace orka::menus
