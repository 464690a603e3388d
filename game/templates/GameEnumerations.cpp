#include "game/templates/GameEnumerations.h"

#include <istream>
#include <ostream>

#include "engine/core/Debug.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/EnumNames.h"

namespace orka::ks {

namespace {

constexpr EnumSpelling c_ammoTypes[] = {
    {0, {"ATNone", "None"}},
    {1, {"ATAmmoBar", "AmmoBar"}},
    {2, {"ATIcon", "Icon"}},
    {3, {"ATIconAndStrengthBar", "IconAndStrengthBar"}},
    {4, {"ATIconAndReloadBar", "IconAndReloadBar"}},
    {5, {"ATIconNoText", "IconNoText"}},
    {6, {"ATIconAndHeatBar", "IconAndHeatBar"}},
};
constexpr EnumSpelling c_ammoBars[] = {
    {0, {"ABNone", "None"}},
    {1, {"ABAmmoBarOnly", "AmmoBarOnly"}},
    {2, {"ABAmmoBarHeatBar", "AmmoBarHeatBar"}},
    {3, {"ABAmmoBarReloadBar", "AmmoBarReloadBar"}},
    {4, {"ABHeatBarOnly", "HeatBarOnly"}},
    {5, {"ABReloadBarOnly", "ReloadBarOnly"}},
    {6, {"ABIconOnly", "IconOnly"}},
};
constexpr EnumSpelling c_crossHairTypes[] = {
    {0, {"CHTNone", "None"}},
    {1, {"CHTIcon", "Icon"}},
    {2, {"CHTCrossHair", "CrossHair"}},
};
constexpr EnumSpelling c_vehicleCategories[] = {
    {0, {"VCLand", "Land"}},
    {1, {"VCSea", "Sea"}},
    {2, {"VCAir", "Air"}},
};
constexpr EnumSpelling c_vehicleTypes[] = {
    {0, {"VTHeavyTank", "HeavyTank"}},
    {1, {"VTLightTank", "LightTank"}},
    {2, {"VTArtillery", "Artillery"}},
    {3, {"VTApc", "Apc"}},
    {4, {"VTScoutCar", "ScoutCar"}},
    {5, {"VTFighter", "Fighter"}},
    {6, {"VTDiveBomber", "DiveBomber"}},
    {7, {"VTBomber", "Bomber"}},
    {8, {"VTAAGun", "AAGun"}},
    {9, {"VTStationaryMG", "StationaryMG"}},
    {10, {"VTDestroyer", "Destroyer"}},
    {11, {"VTBattleship", "Battleship"}},
    {12, {"VTCarrier", "Carrier"}},
    {13, {"VTSubmarine", "Submarine"}},
    {14, {"VTLcvp", "Lcvp"}},
    {15, {"VTDefGun", "DefGun"}},
    {16, {"VTLevelBomber", "LevelBomber"}},
    {17, {"VTArmoredCar", "ArmoredCar"}},
    {18, {"VTTankHunter", "TankHunter"}},
    {19, {"VTATGun", "ATGun"}},
};
constexpr EnumSpelling c_toolTipTypes[] = {
    {0, {"TTHeavyTank", "HeavyTank"}},
    {1, {"TTLightTank", "LightTank"}},
    {2, {"TTArtillery", "Artillery"}},
    {3, {"TTApc", "Apc"}},
    {4, {"TTScoutCar", "ScoutCar"}},
    {5, {"TTFighter", "Fighter"}},
    {6, {"TTDiveBomber", "DiveBomber"}},
    {7, {"TTBomber", "Bomber"}},
    {8, {"TTAAGun", "AAGun"}},
    {9, {"TTStationaryMG", "StationaryMG"}},
    {10, {"TTDestroyer", "Destroyer"}},
    {11, {"TTBattleship", "Battleship"}},
    {12, {"TTCarrier", "Carrier"}},
    {13, {"TTSubmarine", "Submarine"}},
    {14, {"TTLcvp", "Lcvp"}},
    {15, {"TTDefGun", "DefGun"}},
    {16, {"TTBF110", "BF110"}},
    {17, {"TTMosquito", "Mosquito"}},
    {18, {"TTATGun", "ATGun"}},
    {19, {"TTArmoredCar", "ArmoredCar"}},
    {20, {"TTSturmGeschutz", "SturmGeschutz"}},
    {21, {"TTM3GMC", "M3GMC"}},
    {22, {"TTAW52", "AW52"}},
    {23, {"TTHO229", "HO229"}},
    {24, {"TTT95", "T95"}},
    {25, {"TTSturmTiger", "SturmTiger"}},
    {26, {"TTFlakPanzer", "FlakPanzer"}},
    {27, {"TTT34Calliope", "T34Calliope"}},
    {28, {"TTGoblin", "Goblin"}},
    {29, {"TTCommandoRaft", "CommandoRaft"}},
    {30, {"TTC47", "C47"}},
    {31, {"TTLVT4", "LVT4"}},
    {32, {"TTHD42", "HD42"}},
    {33, {"TTR75", "R75"}},
    {34, {"TTSchwimmwagen", "Schwimmwagen"}},
    {35, {"TTNatter", "Natter"}},
    {36, {"TTWasserfall", "Wasserfall"}},
    {37, {"TTRocketPack", "RocketPack"}},
};
constexpr EnumSpelling c_kitTypes[] = {
    {0, {"KTScout", "Scout", "0"}},       {1, {"KTAssault", "Assault", "1"}}, {2, {"KTAT", "AT", "2"}},
    {3, {"KTMedic", "Medic", "3"}},       {4, {"KTEngineer", "Engineer", "4"}},
    {5, {"KTRocketPack", "RocketPack", "5"}},
};
constexpr EnumSpelling c_asmFlags[] = {
    {2, {"HideWeapon", "1"}},
    {4, {"LockFreeLook", "2"}},
    {8, {"IsSwimming", "Swimming", "3"}},
    {16, {"IsClimbing", "Climbing", "4"}},
    {32, {"IsCrouching", "Crouching", "5"}},
    {64, {"IsLying", "Lying", "6"}},
    {128, {"IsJumping", "Jumping", "7"}},
};
constexpr EnumSpelling c_gamePlayModes[] = {
    {1, {"GPM_CTF"}}, {2, {"GPM_CQ"}}, {3, {"GPM_TDM"}}, {4, {"GPM_COOP"}}, {5, {"GPM_OBJECTIVEMODE"}},
};
constexpr EnumSpelling c_connectionTypes[] = {
    {0, {"CTConnecting"}},   {1, {"CTModem28Kbps"}}, {2, {"CTModem56Kbps"}},
    {3, {"CTCable128Kbps"}}, {4, {"CTCable256Kbps"}}, {5, {"CTLanT1"}},
};
constexpr EnumSpelling c_gameModes[] = {
    {0, {"GMSingle"}}, {1, {"GMClient"}}, {2, {"GMServer"}}, {3, {"GMClientServer"}},
};
constexpr const char* c_undefinedPlayMode = "The game type is not defined and is not defult(=GPM_CQ).";

constexpr EnumSpelling c_cameraShakes[] = {
    {-1, {"CstNoShake"}}, {0, {"CstExplosion"}}, {1, {"CstMachinegun"}}, {2, {"CstHitShake"}}, {3, {"CstDieShake"}},
};

template <size_t N>
constexpr EnumNames names(const char* typeName, const EnumSpelling (&rows)[N], bool hasFallback, bool ignoreCase,
                          bool hasWriter) {
  return {typeName, rows, N, hasFallback, static_cast<int32_t>(N), ignoreCase, hasWriter};
}

}  // namespace

const EnumNames c_ammoTypeNames = names("orka::tes2::world::AmmoType", c_ammoTypes, true, false, false);
const EnumNames c_ammoBarNames = names("orka::tes2::world::AmmoBar", c_ammoBars, true, false, false);
const EnumNames c_crossHairTypeNames =
    names("orka::tes2::world::CrossHairType", c_crossHairTypes, true, false, false);
const EnumNames c_vehicleCategoryNames =
    names("orka::tes2::world::VehicleCategory", c_vehicleCategories, true, false, true);
const EnumNames c_vehicleTypeNames = names("orka::tes2::world::VehicleType", c_vehicleTypes, true, false, true);
const EnumNames c_toolTipTypeNames = names("orka::tes2::world::ToolTipType", c_toolTipTypes, true, false, false);
const EnumNames c_kitTypeNames = names("ks::KitType", c_kitTypes, true, false, true);
const EnumNames c_asmFlagNames = names("KsSoldierTemplate::AsmFlags", c_asmFlags, false, false, false);
const EnumNames c_cameraShakeNames = names("CameraShakeTriggers", c_cameraShakes, false, true, true);

namespace {

// The fallback of each is its own: GPM_CQ, CTNumTypes, GMInvalid.
constexpr EnumNames c_gamePlayModeNames = {"GamePlayMode", c_gamePlayModes, 5, true, GPM_CQ, false, true};
constexpr EnumNames c_connectionTypeNames = {"ConnectionType", c_connectionTypes, 6, true, 6, false, true};
constexpr EnumNames c_gameModeNames = {"KsGameMode", c_gameModes, 4, true, GMInvalid, false, true};

}  // namespace

namespace {

template <class T>
std::istream& readInto(std::istream& in, const EnumNames& names, T& value) {
  int32_t number = value;
  readEnum(in, names, number);
  value = static_cast<T>(number);
  return in;
}

// The argument text's first whitespace-delimited word.
std::string firstWord(const std::string& text) {
  const char* blanks = " \t\n\r\v\f";
  size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return {};
  size_t end = text.find_first_of(blanks, begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

template <const EnumNames& Names>
bool readArgument(const std::string& text, tes2::ConsoleValue& value) {
  int32_t number = value.i;
  if (!readEnumWord(Names, firstWord(text), number) && !Names.hasFallback) return false;
  value.i = number;
  return true;
}

template <const EnumNames& Names>
void writeResult(const tes2::ConsoleValue& value, std::string& out) {
  out += enumName(Names, value.i);
}

template <const EnumNames& Names>
tes2::world::TemplateValueType valueType() {
  return {Names.typeName, tes2::ConsoleValue::Int, &readArgument<Names>,
          Names.hasWriter ? &writeResult<Names> : nullptr};
}

using tes2::world::TemplateValueTypeRegistration;
TemplateValueTypeRegistration s_ammoType(valueType<c_ammoTypeNames>());
TemplateValueTypeRegistration s_ammoBar(valueType<c_ammoBarNames>());
TemplateValueTypeRegistration s_crossHairType(valueType<c_crossHairTypeNames>());
TemplateValueTypeRegistration s_vehicleCategory(valueType<c_vehicleCategoryNames>());
TemplateValueTypeRegistration s_vehicleType(valueType<c_vehicleTypeNames>());
TemplateValueTypeRegistration s_toolTipType(valueType<c_toolTipTypeNames>());
TemplateValueTypeRegistration s_kitType(valueType<c_kitTypeNames>());
TemplateValueTypeRegistration s_asmFlags(valueType<c_asmFlagNames>());
TemplateValueTypeRegistration s_cameraShake(valueType<c_cameraShakeNames>());

}  // namespace

std::istream& operator>>(std::istream& in, KitType& value) { return readInto(in, c_kitTypeNames, value); }
std::istream& operator>>(std::istream& in, AsmFlags& value) { return readInto(in, c_asmFlagNames, value); }
std::istream& operator>>(std::istream& in, CameraShakeTriggers& value) {
  return readInto(in, c_cameraShakeNames, value);
}
std::ostream& operator<<(std::ostream& out, KitType value) { return writeEnum(out, c_kitTypeNames, value); }
std::ostream& operator<<(std::ostream& out, CameraShakeTriggers value) {
  return writeEnum(out, c_cameraShakeNames, value);
}

std::istream& operator>>(std::istream& in, GamePlayMode& value) {
  std::string word;
  in >> word;
  int32_t number = GPM_CQ;
  if (!readEnumWord(c_gamePlayModeNames, word, number)) ORKA_LOG(tes2::DTError) << c_undefinedPlayMode;
  value = static_cast<GamePlayMode>(number);
  return in;
}

std::ostream& operator<<(std::ostream& out, GamePlayMode value) {
  const char* name = enumName(c_gamePlayModeNames, value);
  if (!*name) ORKA_LOG(tes2::DTError) << c_undefinedPlayMode;
  return out << name;
}

std::istream& operator>>(std::istream& in, KsGameMode& value) { return readInto(in, c_gameModeNames, value); }

std::ostream& operator<<(std::ostream& out, KsGameMode value) {
  const char* name = enumName(c_gameModeNames, value);
  return out << (*name ? name : "GMInvalid");
}

}  // namespace orka::ks

namespace orka::tes2::world {

using ks::readInto;

std::istream& operator>>(std::istream& in, AmmoType& value) { return readInto(in, ks::c_ammoTypeNames, value); }
std::istream& operator>>(std::istream& in, AmmoBar& value) { return readInto(in, ks::c_ammoBarNames, value); }
std::istream& operator>>(std::istream& in, CrossHairType& value) {
  return readInto(in, ks::c_crossHairTypeNames, value);
}
std::istream& operator>>(std::istream& in, VehicleCategory& value) {
  return readInto(in, ks::c_vehicleCategoryNames, value);
}
std::istream& operator>>(std::istream& in, VehicleType& value) {
  return readInto(in, ks::c_vehicleTypeNames, value);
}
std::istream& operator>>(std::istream& in, ToolTipType& value) {
  return readInto(in, ks::c_toolTipTypeNames, value);
}
std::ostream& operator<<(std::ostream& out, VehicleCategory value) {
  return ks::writeEnum(out, ks::c_vehicleCategoryNames, value);
}
std::ostream& operator<<(std::ostream& out, VehicleType value) {
  return ks::writeEnum(out, ks::c_vehicleTypeNames, value);
}

}  // namespace orka::tes2::world

namespace orka::tes2::net {

std::istream& operator>>(std::istream& in, ConnectionType& value) {
  return ks::readInto(in, ks::c_connectionTypeNames, value);
}

std::ostream& operator<<(std::ostream& out, ConnectionType value) {
  const char* name = ks::enumName(ks::c_connectionTypeNames, value);
  return out << (*name ? name : "CTNumTypes");
}

}  // namespace orka::tes2::net
