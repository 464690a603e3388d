#pragma once
// A weapon as the HUD pages read it: the game's fire arms object and its
// template stay in the game library, which hands the pages these views.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::ks {

// The template values the cross-hair and ammunition pages show. The
// enumerations are the game's (CrossHairType, AmmoType) as plain numbers.
struct HudFireArmTemplate {
  int32_t magSize = 0;
  int32_t numOfMag = 0;  // -1: unlimited
  int32_t crossHairType = 0;
  std::string crossHairIcon;
  std::string scopeIcon;
  std::string sightIcon;
  bool sniperSight = false;
  int32_t hudAmmoType = 0;
  std::string ammoIcon;
  std::string ammoBar;
  std::string ammoBarFill;
  int32_t ammoBarSize = 0;
  int32_t ammoBarPosX = 0;
  int32_t ammoBarPosY = 0;
  int32_t ammoBarTextPosX = 0;
  int32_t ammoBarTextPosY = 0;
  bool hasMag = true;
};

class IHudFireArm {
 public:
  virtual ~IHudFireArm() = default;
  // Shots per magazine, the current one first; -1 is an unlimited magazine.
  virtual std::vector<int32_t> getMagazines() = 0;
  // The current total deviation.
  virtual float getDeviation() = 0;
  virtual float getHeat() = 0;
  // Null for a weapon without a fire arms template.
  virtual const HudFireArmTemplate* getHudTemplate() = 0;
};

}  // namespace orka::ks
