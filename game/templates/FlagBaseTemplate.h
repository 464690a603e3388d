#pragma once
// FlagBaseTemplate (class and family 38050): where a team's flag stands and
// where enemy flags are captured. The base makes its flag from flagTemplate,
// placed and turned by the flag location. It writes only the simple-object
// lines: a script that needs these values sets them again.
#include <cstdint>
#include <string>

#include "engine/core/Vec.h"
#include "engine/world/ObjectTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

class FlagBaseTemplate : public tes2::world::SimpleObjectTemplate {
 public:
  FlagBaseTemplate() = default;

  ClassId getClassId() override { return CLSID_FlagBaseTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  // A FlagBase from the flag base pool; null ("mem err") without it.
  tes2::world::IObject* createObject() override;

  void setFlagLocation(const tes2::Vec3& position, const tes2::Vec3& rotation) {
    flagPosition = position;
    flagRotation = rotation;
  }

  // Relative to the base.
  tes2::Vec3 flagPosition;
  // Degrees.
  tes2::Vec3 flagRotation;
  int32_t team = 0;
  float radius = 0.0f;
  std::string flagTemplate;

 protected:
  ~FlagBaseTemplate() override = default;
};

}  // namespace orka::ks
