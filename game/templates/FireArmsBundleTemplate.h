#pragma once
// FireArmsBundleTemplate (class and family 38041): a bundle whose fire-arms
// children one set of inputs fires in turn or all at once.
#include <cstdint>

#include "engine/world/BundleTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

class FireArmsBundleTemplate final : public tes2::world::BundleTemplate {
 public:
  FireArmsBundleTemplate() = default;

  tes2::ClassId getClassId() override { return CLSID_FireArmsBundleTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  bool writeScript(tes2::io::IBasicStream* out) override;
  // A FireArmsBundle from its pool; null ("mem err" logged) while the pool does not exist.
  tes2::world::IObject* createObject() override;

  // Kept as a float; a count beyond the int range reads as the nearest end.
  void setNumOfMag(int32_t count) { numOfMag = static_cast<float>(count); }
  int32_t getNumOfMag() const;

  int32_t inputFire = 8;    // c_PIFire
  int32_t inputReload = 9;  // c_PIAction
  float roundOfFire = 10.0f;
  float reloadTime = 1.0f;
  float numOfMag = 3.0f;
  bool fireAllAtOnce = false;

 private:
  ~FireArmsBundleTemplate() override = default;
};

}  // namespace orka::ks
