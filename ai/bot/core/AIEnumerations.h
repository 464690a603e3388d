#pragma once
// The AI's shared vocabulary: the enumerations that AI scripts name, with the
// stream operators that read them from a console word and write their names.
// Readers compare case-sensitively, first match wins, and an unknown or empty
// word stores the table's undefined value. Writers write nothing for a value
// without a name unless said otherwise. The kit type's writer is the game's
// own (game/templates/GameEnumerations.h).
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

// Kinds of information an AI object offers (reader only).
enum InformationType : int32_t {
  ITUndefined = -1,
  ITProduction = 0,
  ITAmmunition,
  ITRepair,
  ITUnit,
  ITAir,
  ITGround,
  ITNaval,
  ITControlpoint,
  ITRadar,
  ITAirfield,
  ITTransportation,
  ITArtillery,
  ITFixed,
  ITCover,
  ITMobile,
  ITEditors,
  ITTopography,
  ITUnmanned,
  ITLowPriority,
  ITStructure,
  ITBiological,
  ITVegetation,
  ITSoldier,
  ITObstructedView,
  ITNoTemperature,
  ITNoRender,
  ITNoChildRender,
  ITScaleRender,
  ITSampling,
  ITTargetTemperature,  // 29
};

// An information type's bit in a set of types (the parts' type masks).
constexpr uint32_t typeBit(int type) { return 1u << uint32_t(type); }

// Nodes of the strategic temperature tree (reader only).
enum TemperatureTreeNode : int32_t {
  TTNUndefined = -1,
  TTNTop = 0,
  TTNDynamic,
  TTNStatic,
  TTNFriendly,
  TTNHostile,
  TTNTactical,
  TTNStrategic,
  TTNFriendGroundAndNaval,
  TTNHostileGroundAndNaval,
  TTNFriendArtillery,
  TTNHostileArtillery,
  TTNFriendGround,
  TTNFriendNaval,
  TTNFriendAir,
  TTNHostileGround,
  TTNHostileAir,
  TTNHostileNaval,
  TTNFriendGroundFixed,
  TTNFriendGroundMobile,
  TTNFriendNavalFixed,
  TTNFriendNavalMobile,
  TTNFriendAirFixed,
  TTNFriendAirMobile,
  TTNHostileGroundFixed,
  TTNHostileGroundMobile,
  TTNHostileNavalFixed,
  TTNHostileNavalMobile,
  TTNHostileAirFixed,
  TTNHostileAirMobile,
  TTNDefensivePos,
  TTNTopography,
  TTNEditors,
  TTNFixedWeapons,
  TTNAirfield,
  TTNProduction,
  TTNRadar,
  TTNTransportation,
  TTNControlPoint,
  TTNSupplies,
  TTNSuppliesRepair,
  TTNSuppliesAmmunition,  // 40
};
constexpr int c_temperatureTreeNodeCount = 41;

// Reader only; CSTNumberOfTypes doubles as "all" and as undefined.
enum CombatStrengthType : int32_t {
  CSTInfantry = 0,
  CSTLightArmour,
  CSTHeavyArmour,
  CSTNavalArmour,
  CSTSubmarine,
  CSTAir,
  CSTNumberOfTypes,  // 6
};

// The enumerations of a strategy condition; StrategyCondition derives from this
// so that they read as StrategyCondition::Compare and so on.
struct StrategyConditionTypes {
  // Reader and writer; undefined 6.
  enum ConditionStrength : int32_t {
    Required = 0,
    RequiredPositive,
    RequiredNegative,
    Advisory,
    AdvisoryPositive,
    AdvisoryNegative,
    ConditionStrengthUndefined,
  };
  // Reader only; undefined 3.
  enum CompareType : int32_t { Crisp = 0, Fuzzy, FuzzySqr, CompareTypeUndefined };
  // Reader only; undefined 3.
  enum ConditionSide : int32_t { Friendly = 0, Enemy, Both, ConditionSideUndefined };
  // Reader only, by word or symbol; undefined 9.
  enum Compare : int32_t {
    Equal = 0,
    EqualGreater,
    EqualSmaller,
    Quotient,
    QuotientGreater,
    QuotientSmaller,
    Difference,
    DifferenceGreater,
    DifferenceSmaller,
    CompareUndefined,
  };
  // The quantity a condition measures (reader only); undefined 48.
  enum Conditional : int32_t {
    Carrier = 0,
    HeavyNaval,
    LCVP,
    Naval,
    Bomber,
    Fighter,
    AntiAir,
    Air,
    Infantry,
    Artillery,
    AntiTank,
    HeavyAttack,
    FastAttack,
    Security,
    AverageStrategicStrength,
    AttackStrategicStrength,
    DefenceStrategicStrength,
    Ticket,
    ControlPoint,
    Time,
    StartTime,
    Attacks,
    Defences,
    NumberOfFriendlyAreas,
    NumberOfNeutralAreas,
    NumberOfHostileAreas,
    Flank,
    Base,
    Close,
    Centre,
    Remote,
    Route,
    Bridge,
    North,
    West,
    South,
    East,
    FrontFlank,
    FrontBase,
    FrontClose,
    FrontCentre,
    FrontRemote,
    FrontNeutral,
    Front,
    Safe,
    EnemyObject,
    UnReachable,
    UnitConstant,
    ConditionalUndefined,  // 48
  };
};

// The strategic role of an area or object (reader and writer); no value 0.
struct AIStrategicObject {
  enum StrategicObjectType : int32_t {
    Flank = 1,
    Centre = 2,
    Base = 3,
    Close = 4,
    Remote = 5,
    AirSpawner = 6,
    LandSpawner = 7,
    NavalSpawner = 8,
    SoldierSpawner = 9,
    StrongPoint = 10,
    ChokePoint = 11,
    Bridge = 12,
    AirField = 13,
    SupplyPoint = 14,
    Route = 15,
    ControlPoint = 16,
    North = 17,
    West = 18,
    South = 19,
    East = 20,
    Front = 22,
    Safe = 23,
    Enemy = 24,
    Neutral = 26,
    StrategicObjectTypeUndefined = 27,
  };
};
constexpr int c_strategicObjectTypeCount = 27;  // indices 0..26

// Ownership of a strategic area or object (reader and writer).
struct StatusMap {
  enum Status : int32_t { Owned = 0, Hostile, Neutral, Unknown };
};

// Reader only; BLLNone is also every undefined word.
enum BotLodLevel : int32_t { BLLFull = 0, BLLMedium, BLLLight, BLLNone };

// Plan statement types (reader and writer); undefined 31.
enum BAPStatementType : int32_t {
  BAPSTParallel = 0,
  BAPSTSerial,
  BAPSTPlanEnd,
  BAPSTIf,
  BAPSTWait,
  BAPSTWhile,
  BAPSTAimAt,
  BAPSTMoveTo,
  BAPSTMoveToDirection,
  BAPSTMoveToObject,
  BAPSTTrigger,
  BAPSTTriggerContinously,
  BAPSTIdle,
  BAPSTResetControls,
  BAPSTInfoWrapper,
  BAPSTAimingWrapper,
  BAPSTFinishedWrapper,
  BAPSTWeaponWrapper,
  BAPSTSense,
  BAPSTLookAt,
  BAPSTTurn,
  BAPSTRoll3d,
  BAPSTSoldierPose,
  BAPSTUpdateVehicle,
  BAPSTChangeWeapon,
  BAPSTICChangeVehicle,
  BAPSTICScout,
  BAPSTICTurnLock,
  BAPSTEvaluate,
  BAPSTNotifyBot,
  BAPSTPhysicsEnable,
  BAPSTUndefined,  // 31
};

// The beach edge of a landing zone (reader and writer).
enum LandingZoneDirection : int32_t { LZXMin = 0, LZZMin, LZXMax, LZZMax, LZUndefined };

// The game's radio message numbers (reader only); undefined 0.
enum RadioMessage : int32_t {
  RMNone = 0,
  RMRoger = 1,
  RMNegative = 2,
  RMPickup = 8,
  RMReinforcement = 9,
  RMAntitankSupport = 10,
  RMNavalSupport = 11,
  RMAirSupport = 12,
  RMArtilleryReady = 13,
  RMArmorSpotted = 15,
  RMInfantrySpotted = 16,
  RMUnitSpotted = 17,
  RMShipSpotted = 18,
  RMSubmarineSpotted = 19,
  RMAirplaneSpotted = 20,
  RMScoutSpotted = 21,
  RMControlPoint1 = 22,
  RMControlPoint2 = 23,
  RMControlPoint3 = 24,
  RMControlPoint4 = 25,
  RMControlPoint5 = 26,
  RMControlPoint6 = 27,
  RMControlPoint7 = 28,
  RMLocalDefending = 29,
  RMLocalAttacking = 30,
  RMLocalRoger = 31,
  RMLocalNegative = 32,
  RMLocalWait = 36,
  RMLocalFire = 37,
  RMLocalHoldFire = 38,
  RMLocalFireInHole = 39,
  RMLocalMedic = 40,
  RMLocalTakeCover = 41,
  RMLocalBailOut = 42,
  RMLocalCoverMe = 43,
  RMLocalHoldPosition = 44,
  RMLocalYouTakePoint = 45,
  RMLocalFallBack = 46,
  RMLocalStickTogether = 47,
  RMLocalFollowMe = 48,
  RMLocalGo = 49,
  RMControlPointAuto = 50,
  RMLocalGetIn = 51,
  RMLocalCheckYourSix = 52,
  RMLocalAbandonShip = 53,
  RMLocalNeedRepairs = 54,
  RMArtillerySupport = 59,
  RMNumberOfRadioMessages = 60,
};

// The argument type names the AI console shows for these enumerations.
inline constexpr const char* c_informationTypeName = "ai::InformationType";
inline constexpr const char* c_playerInputMapName = "io::PlayerInputMap";
inline constexpr const char* c_temperatureTreeNodeName = "TemperatureTreeNode";
inline constexpr const char* c_combatStrengthTypeName = "CombatStrengthType";
inline constexpr const char* c_conditionStrengthName = "StrategyCondition::ConditionStrength";
inline constexpr const char* c_compareTypeName = "StrategyCondition::CompareType";
inline constexpr const char* c_conditionSideName = "StrategyCondition::ConditionSide";
inline constexpr const char* c_compareName = "StrategyCondition::Compare";
inline constexpr const char* c_conditionalName = "StrategyCondition::Conditional";
inline constexpr const char* c_strategicObjectTypeName = "AIStrategicObject::StrategicObjectType";
inline constexpr const char* c_kitTypeName = "KitType";
inline constexpr const char* c_botLodLevelName = "BotLodLevel";
inline constexpr const char* c_statementTypeName = "BAPStatementType";
inline constexpr const char* c_landingZoneDirectionName = "LandingZoneDirection";
inline constexpr const char* c_radioMessageName = "RadioMessage";
inline constexpr const char* c_statusName = "StatusMap::Status";

std::istream& operator>>(std::istream& in, InformationType& value);
std::istream& operator>>(std::istream& in, TemperatureTreeNode& value);
std::istream& operator>>(std::istream& in, CombatStrengthType& value);
std::istream& operator>>(std::istream& in, StrategyConditionTypes::ConditionStrength& value);
std::istream& operator>>(std::istream& in, StrategyConditionTypes::CompareType& value);
std::istream& operator>>(std::istream& in, StrategyConditionTypes::ConditionSide& value);
std::istream& operator>>(std::istream& in, StrategyConditionTypes::Compare& value);
std::istream& operator>>(std::istream& in, StrategyConditionTypes::Conditional& value);
std::istream& operator>>(std::istream& in, AIStrategicObject::StrategicObjectType& value);
std::istream& operator>>(std::istream& in, StatusMap::Status& value);
std::istream& operator>>(std::istream& in, BotLodLevel& value);
std::istream& operator>>(std::istream& in, BAPStatementType& value);
std::istream& operator>>(std::istream& in, LandingZoneDirection& value);
std::istream& operator>>(std::istream& in, RadioMessage& value);

// The player inputs without their "c_" prefix.
std::ostream& operator<<(std::ostream& out, tes2::io::PlayerInputMap value);
std::ostream& operator<<(std::ostream& out, StrategyConditionTypes::ConditionStrength value);
std::ostream& operator<<(std::ostream& out, AIStrategicObject::StrategicObjectType value);
std::ostream& operator<<(std::ostream& out, BAPStatementType value);
std::ostream& operator<<(std::ostream& out, LandingZoneDirection value);
// "Unknown" for every value other than 0..2.
std::ostream& operator<<(std::ostream& out, StatusMap::Status value);

// The two list arguments of the AI console, read in the C locale. Each empties
// the list and reads items joined by one separator character each, stopping
// at the end of the input or at white space (which stays in the stream) and at
// the first item that does not parse.
// Unsigned integers: "4,5/6" gives 4, 5, 6.
std::istream& readUIntList(std::istream& in, std::vector<uint32_t>& list);
// Map points x<sep>z: "1.5/2,3/4" gives (1.5, 2), (3, 4).
std::istream& readMapPointList(std::istream& in, std::vector<tes2::Vec2>& list);

}  // namespace orka::ks::ai
