#pragma once
// One reader and writer for every word type of the game templates, driven by
// a table of the type's names.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace orka::ks {

struct EnumSpelling {
  int32_t value;
  const char* names[3];  // the prefixed name first; unused entries are null
};

struct EnumNames {
  const char* typeName;  // as property commands register it
  const EnumSpelling* rows;
  size_t count;
  bool hasFallback;  // an unknown word stores fallback; otherwise it stores nothing
  int32_t fallback;
  bool ignoreCase;
  bool hasWriter;
};

// Matches word against the rows in order; false when nothing matches (value
// then takes the fallback where the type has one).
bool readEnumWord(const EnumNames& names, const std::string& word, int32_t& value);
// Reads one whitespace-delimited word as above.
std::istream& readEnum(std::istream& in, const EnumNames& names, int32_t& value);
// The prefixed name of value, or "" for a value without a row.
const char* enumName(const EnumNames& names, int32_t value);
std::ostream& writeEnum(std::ostream& out, const EnumNames& names, int32_t value);

}  // namespace orka::ks

namespace orka::ks {

// The game's word types, under the type names their property commands give.
extern const EnumNames c_ammoTypeNames;          // "orka::tes2::world::AmmoType"
extern const EnumNames c_ammoBarNames;           // "orka::tes2::world::AmmoBar"
extern const EnumNames c_crossHairTypeNames;     // "orka::tes2::world::CrossHairType"
extern const EnumNames c_vehicleCategoryNames;   // "orka::tes2::world::VehicleCategory"
extern const EnumNames c_vehicleTypeNames;       // "orka::tes2::world::VehicleType"
extern const EnumNames c_toolTipTypeNames;       // "orka::tes2::world::ToolTipType"
extern const EnumNames c_kitTypeNames;           // "ks::KitType"
extern const EnumNames c_asmFlagNames;           // "KsSoldierTemplate::AsmFlags"
extern const EnumNames c_cameraShakeNames;       // "CameraShakeTriggers"

}  // namespace orka::ks
