#pragma once
// The word types of the game's template properties: each value is a 32-bit
// integer that templates store and the HUD, AI and networking compare against.
// Readers take one whitespace-delimited word; writers give the prefixed name,
// or nothing for a value without a name row.
#include <cstdint>
#include <iosfwd>

#include "engine/net/ConnectionRate.h"

namespace orka::tes2::world {

enum AmmoType : int32_t {
  ATNone = 0,
  ATAmmoBar = 1,
  ATIcon = 2,
  ATIconAndStrengthBar = 3,
  ATIconAndReloadBar = 4,
  ATIconNoText = 5,
  ATIconAndHeatBar = 6,
  ATUnknown = 7,
};

enum AmmoBar : int32_t {
  ABNone = 0,
  ABAmmoBarOnly = 1,
  ABAmmoBarHeatBar = 2,
  ABAmmoBarReloadBar = 3,
  ABHeatBarOnly = 4,
  ABReloadBarOnly = 5,
  ABIconOnly = 6,
  ABUnknown = 7,
};

enum CrossHairType : int32_t { CHTNone = 0, CHTIcon = 1, CHTCrossHair = 2, CHTUnknown = 3 };

enum VehicleCategory : int32_t { VCLand = 0, VCSea = 1, VCAir = 2, VCUnknown = 3 };

enum VehicleType : int32_t {
  VTHeavyTank = 0,
  VTLightTank,
  VTArtillery,
  VTApc,
  VTScoutCar,
  VTFighter,
  VTDiveBomber,
  VTBomber,
  VTAAGun,
  VTStationaryMG,
  VTDestroyer,
  VTBattleship,
  VTCarrier,
  VTSubmarine,
  VTLcvp,
  VTDefGun,
  VTLevelBomber,
  VTArmoredCar,
  VTTankHunter,
  VTATGun,
  VTUnknown,  // 20
};

// The vehicle class or model whose tool tip the HUD shows; the same numbers as
// VehicleType up to TTDefGun only.
enum ToolTipType : int32_t {
  TTHeavyTank = 0,
  TTLightTank,
  TTArtillery,
  TTApc,
  TTScoutCar,
  TTFighter,
  TTDiveBomber,
  TTBomber,
  TTAAGun,
  TTStationaryMG,
  TTDestroyer,
  TTBattleship,
  TTCarrier,
  TTSubmarine,
  TTLcvp,
  TTDefGun,
  TTBF110,
  TTMosquito,
  TTATGun,
  TTArmoredCar,
  TTSturmGeschutz,
  TTM3GMC,
  TTAW52,
  TTHO229,
  TTT95,
  TTSturmTiger,
  TTFlakPanzer,
  TTT34Calliope,
  TTGoblin,
  TTCommandoRaft,
  TTC47,
  TTLVT4,
  TTHD42,
  TTR75,
  TTSchwimmwagen,
  TTNatter,
  TTWasserfall,
  TTRocketPack,
  TTUnknown,  // 38
};

std::istream& operator>>(std::istream& in, AmmoType& value);
std::istream& operator>>(std::istream& in, AmmoBar& value);
std::istream& operator>>(std::istream& in, CrossHairType& value);
std::istream& operator>>(std::istream& in, VehicleCategory& value);
std::istream& operator>>(std::istream& in, VehicleType& value);
std::istream& operator>>(std::istream& in, ToolTipType& value);
std::ostream& operator<<(std::ostream& out, VehicleCategory value);
std::ostream& operator<<(std::ostream& out, VehicleType value);

}  // namespace orka::tes2::world

namespace orka::ks {

enum KitType : int32_t {
  KTScout = 0,
  KTAssault = 1,
  KTAT = 2,
  KTMedic = 3,
  KTEngineer = 4,
  KTRocketPack = 5,
  KTUnknown = 6,
};

// One bit of the soldier's animation-state flags (the soldier template's
// AsmFlags); bit 1 has no name.
enum AsmFlags : int32_t {
  AsmHideWeapon = 2,
  AsmLockFreeLook = 4,
  AsmIsSwimming = 8,
  AsmIsClimbing = 16,
  AsmIsCrouching = 32,
  AsmIsLying = 64,
  AsmIsJumping = 128,
};

enum CameraShakeTriggers : int32_t {
  CstNoShake = -1,
  CstExplosion = 0,
  CstMachinegun = 1,
  CstHitShake = 2,
  CstDieShake = 3,
};

std::istream& operator>>(std::istream& in, KitType& value);
std::istream& operator>>(std::istream& in, AsmFlags& value);
std::istream& operator>>(std::istream& in, CameraShakeTriggers& value);
std::ostream& operator<<(std::ostream& out, KitType value);
std::ostream& operator<<(std::ostream& out, CameraShakeTriggers value);

}  // namespace orka::ks

namespace orka::ks {

// The rules of a round; there is no 0, and an unknown name reads as GPM_CQ.
enum GamePlayMode : int32_t {
  GPM_CTF = 1,
  GPM_CQ = 2,
  GPM_TDM = 3,
  GPM_COOP = 4,
  GPM_OBJECTIVEMODE = 5,
};

// What the process runs; GMInvalid is what a name that is no mode reads as.
enum KsGameMode : int32_t {
  GMSingle = 0,
  GMClient = 1,
  GMServer = 2,
  GMClientServer = 3,
  GMInvalid = 4,
};

// Names match exactly, with regard to case. An unknown play mode name, and a
// play mode without a name written, log an error; the written one is nothing.
std::istream& operator>>(std::istream& in, GamePlayMode& value);
std::ostream& operator<<(std::ostream& out, GamePlayMode value);
std::istream& operator>>(std::istream& in, KsGameMode& value);
std::ostream& operator<<(std::ostream& out, KsGameMode value);

}  // namespace orka::ks

namespace orka::tes2::net {

// An unknown word reads as CTNumTypes and any value past CTLanT1 writes as it, silently.
std::istream& operator>>(std::istream& in, ConnectionType& value);
std::ostream& operator<<(std::ostream& out, ConnectionType value);

}  // namespace orka::tes2::net
