#pragma once
// The engine type bits and the class ids of the vehicle-part templates.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::world {

enum EngineType : int32_t {
  ETThrust = 1,
  ETWheels = 2,
  ETTracks = 4,
  ETWater = 8,
  ETRocket = 16,
};
constexpr int32_t c_maxEngineType = 26;

constexpr ClassId CLSID_EngineTemplate = 38006;
constexpr ClassId CLSID_FloatingBundleTemplate = 38008;
constexpr ClassId CLSID_SpringTemplate = 38017;
constexpr ClassId CLSID_WingTemplate = 38019;
constexpr ClassId CLSID_LandingGearTemplate = 38062;
constexpr InterfaceId IID_IEngineTemplate = 574000;

// The armor's events that the parts follow.
constexpr int32_t c_eventLeftCritical = 18;
constexpr int32_t c_eventCritical = 19;
constexpr int32_t c_eventDestroyed = 20;

// The constant name of a named engine type, or null.
const char* engineTypeName(int32_t type);

}  // namespace orka::tes2::world
