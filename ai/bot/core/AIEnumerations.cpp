#include "ai/bot/core/AIEnumerations.h"

#include <cctype>
#include <istream>
#include <locale>
#include <ostream>
#include <string>

#include "engine/world/PlayerInputNames.h"

namespace orka::ks::ai {

namespace {

using SC = StrategyConditionTypes;
using SOT = AIStrategicObject;

// A word and the value it reads as; tables are searched in order.
struct Word {
  const char* text;
  int32_t value;
};

template <size_t N>
int32_t findWord(const std::string& word, const Word (&words)[N], int32_t undefined) {
  for (const Word& w : words)
    if (word == w.text) return w.value;
  return undefined;
}

// Names of consecutive values from first; null where a value has no name.
template <size_t N>
int32_t findName(const std::string& word, const char* const (&names)[N], int32_t first, int32_t undefined) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] && word == names[i]) return first + static_cast<int32_t>(i);
  return undefined;
}

template <size_t N>
const char* nameOf(const char* const (&names)[N], int32_t first, int32_t value) {
  if (value < first || value - first >= static_cast<int32_t>(N)) return nullptr;
  return names[value - first];
}

std::string readWord(std::istream& in) {
  std::string word;
  in >> word;
  return word;
}

template <class E, size_t N>
std::istream& readWords(std::istream& in, E& value, const Word (&words)[N], int32_t undefined) {
  value = static_cast<E>(findWord(readWord(in), words, undefined));
  return in;
}

template <class E, size_t N>
std::istream& readNames(std::istream& in, E& value, const char* const (&names)[N], int32_t first, int32_t undefined) {
  value = static_cast<E>(findName(readWord(in), names, first, undefined));
  return in;
}

template <size_t N>
std::ostream& writeName(std::ostream& out, const char* const (&names)[N], int32_t first, int32_t value) {
  if (const char* name = nameOf(names, first, value)) out << name;
  return out;
}

const char* const c_informationTypes[] = {
    "ITProduction", "ITAmmunition",   "ITRepair",         "ITUnit",          "ITAir",           "ITGround",
    "ITNaval",      "ITControlpoint", "ITRadar",          "ITAirfield",      "ITTransportation", "ITArtillery",
    "ITFixed",      "ITCover",        "ITMobile",         "ITEditors",       "ITTopography",    "ITUnmanned",
    "ITLowPriority", "ITStructure",   "ITBiological",     "ITVegetation",    "ITSoldier",       "ITObstructedView",
    "ITNoTemperature", "ITNoRender",  "ITNoChildRender",  "ITScaleRender",   "ITSampling",      "ITTargetTemperature"};
static_assert(std::size(c_informationTypes) == ITTargetTemperature + 1);

const char* const c_treeNodes[] = {
    "TTNTop", "TTNDynamic", "TTNStatic", "TTNFriendly", "TTNHostile", "TTNTactical", "TTNStrategic",
    "TTNFriendGroundAndNaval", "TTNHostileGroundAndNaval", "TTNFriendArtillery", "TTNHostileArtillery",
    "TTNFriendGround", "TTNFriendNaval", "TTNFriendAir", "TTNHostileGround", "TTNHostileAir", "TTNHostileNaval",
    "TTNFriendGroundFixed", "TTNFriendGroundMobile", "TTNFriendNavalFixed", "TTNFriendNavalMobile",
    "TTNFriendAirFixed", "TTNFriendAirMobile", "TTNHostileGroundFixed", "TTNHostileGroundMobile",
    "TTNHostileNavalFixed", "TTNHostileNavalMobile", "TTNHostileAirFixed", "TTNHostileAirMobile",
    "TTNDefensivePos", "TTNTopography", "TTNEditors", "TTNFixedWeapons", "TTNAirfield", "TTNProduction",
    "TTNRadar", "TTNTransportation", "TTNControlPoint", "TTNSupplies", "TTNSuppliesRepair",
    "TTNSuppliesAmmunition"};
static_assert(std::size(c_treeNodes) == c_temperatureTreeNodeCount);

const Word c_combatStrengthTypes[] = {
    {"0", CSTInfantry},        {"CSTInfantry", CSTInfantry},       {"CSTInfantery", CSTInfantry},
    {"Infantry", CSTInfantry}, {"Infantery", CSTInfantry},         {"1", CSTLightArmour},
    {"CSTLightArmour", CSTLightArmour}, {"LightArmour", CSTLightArmour}, {"2", CSTHeavyArmour},
    {"CSTHeavyArmour", CSTHeavyArmour}, {"HeavyArmour", CSTHeavyArmour}, {"3", CSTNavalArmour},
    {"CSTNavalArmour", CSTNavalArmour}, {"NavalArmour", CSTNavalArmour}, {"4", CSTSubmarine},
    {"CSTSubmarine", CSTSubmarine}, {"Submarine", CSTSubmarine},   {"5", CSTAir},
    {"CSTAir", CSTAir},        {"Air", CSTAir},                     {"CSTNumberOfTypes", CSTNumberOfTypes},
    {"All", CSTNumberOfTypes}};

const char* const c_conditionStrengths[] = {"Required", "RequiredPositive", "RequiredNegative",
                                            "Advisory", "AdvisoryPositive", "AdvisoryNegative"};
const char* const c_compareTypes[] = {"Crisp", "Fuzzy", "FuzzySqr"};
const char* const c_conditionSides[] = {"Friendly", "Enemy", "Both"};

const Word c_compares[] = {
    {"Equal", SC::Equal},
    {"=", SC::Equal},
    {"EqualGreater", SC::EqualGreater},
    {">=", SC::EqualGreater},
    {"EqualSmaller", SC::EqualSmaller},
    {"<=", SC::EqualSmaller},
    {"Quotient", SC::Quotient},
    {"/", SC::Quotient},
    {"QuotientGreater", SC::QuotientGreater},
    {">/", SC::QuotientGreater},
    {"QuotientSmaller", SC::QuotientSmaller},
    {"</", SC::QuotientSmaller},
    {"Difference", SC::Difference},
    {"-", SC::Difference},
    {"DifferenceGreater", SC::DifferenceGreater},
    {">-", SC::DifferenceGreater},
    {"DifferenceSmaller", SC::DifferenceSmaller},
    {"<-", SC::DifferenceSmaller},
};

const char* const c_conditionals[] = {
    "Carrier", "HeavyNaval", "LCVP", "Naval", "Bomber", "Fighter", "AntiAir", "Air", "Infantry", "Artillery",
    "AntiTank", "HeavyAttack", "FastAttack", "Security", "AverageStrategicStrength", "AttackStrategicStrength",
    "DefenceStrategicStrength", "Ticket", "ControlPoint", "Time", "StartTime", "Attacks", "Defences",
    "NumberOfFriendlyAreas", "NumberOfNeutralAreas", "NumberOfHostileAreas", "Flank", "Base", "Close", "Centre",
    "Remote", "Route", "Bridge", "North", "West", "South", "East", "FrontFlank", "FrontBase", "FrontClose",
    "FrontCentre", "FrontRemote", "FrontNeutral", "Front", "Safe", "EnemyObject", "UnReachable", "UnitConstant"};
static_assert(std::size(c_conditionals) == SC::ConditionalUndefined);

// Indexed by value; 0, 21 and 25 have no name.
const char* const c_strategicObjectTypes[] = {
    nullptr,        "Flank",   "Centre",     "Base",      "Close",          "Remote",      "AirSpawner",
    "LandSpawner",  "NavalSpawner", "SoldierSpawner", "StrongPoint", "ChokePoint", "Bridge", "AirField",
    "SupplyPoint",  "Route",   "ControlPoint", "North",   "West",           "South",       "East",
    nullptr,        "Front",   "Safe",       "Enemy",     nullptr,          "Neutral"};
static_assert(std::size(c_strategicObjectTypes) == c_strategicObjectTypeCount);

const char* const c_statuses[] = {"Owned", "Hostile", "Neutral"};

const Word c_botLodLevels[] = {{"BLLFull", BLLFull},     {"Full", BLLFull},     {"0", BLLFull},
                               {"BLLMedium", BLLMedium}, {"Medium", BLLMedium}, {"1", BLLMedium},
                               {"BLLLight", BLLLight},   {"Light", BLLLight},   {"2", BLLLight}};

const char* const c_statementLongNames[] = {
    "BAPSTParallel", "BAPSTSerial", "BAPSTPlanEnd", "BAPSTIf", "BAPSTWait", "BAPSTWhile", "BAPSTAimAt",
    "BAPSTMoveTo", "BAPSTMoveToDirection", "BAPSTMoveToObject", "BAPSTTrigger", "BAPSTTriggerContinously",
    "BAPSTIdle", "BAPSTResetControls", "BAPSTInfoWrapper", "BAPSTAimingWrapper", "BAPSTFinishedWrapper",
    "BAPSTWeaponWrapper", "BAPSTSense", "BAPSTLookAt", "BAPSTTurn", "BAPSTRoll3d", "BAPSTSoldierPose",
    "BAPSTUpdateVehicle", "BAPSTChangeWeapon", "BAPSTICChangeVehicle", "BAPSTICScout", "BAPSTICTurnLock",
    "BAPSTEvaluate", "BAPSTNotifyBot", "BAPSTPhysicsEnable"};
// The short words; note the capital I of "AImAt".
const char* const c_statementShortWords[] = {
    "Parallel", "Serial", "PlanEnd", "If", "Wait", "While", "AImAt", "MoveTo", "MoveToDirection",
    "MoveToObject", "Trigger", "TriggerContinously", "Idle", "ResetControls", "InfoWrapper", "AimingWrapper",
    "FinishedWrapper", "WeaponWrapper", "Sense", "LookAt", "Turn", "Roll3d", "SoldierPose", "UpdateVehicle",
    "ChangeWeapon", "ChangeVehicle", "Scout", "TurnLock", "Evaluate", "NotifyBot", "PhysicsEnable"};
static_assert(std::size(c_statementLongNames) == BAPSTUndefined);
static_assert(std::size(c_statementShortWords) == BAPSTUndefined);

const char* const c_landingZoneDirections[] = {"LZXMin", "LZZMin", "LZXMax", "LZZMax", "LZUndefined"};
const Word c_landingZoneWords[] = {
    {"LZXMin", LZXMin}, {"XMin", LZXMin}, {"0", LZXMin}, {"LZZMin", LZZMin}, {"ZMin", LZZMin},
    {"1", LZZMin},      {"LZXMax", LZXMax}, {"XMax", LZXMax}, {"2", LZXMax}, {"LZZMax", LZZMax},
    {"ZMax", LZZMax},   {"3", LZZMax}};

const Word c_radioMessages[] = {
    {"RMRoger", RMRoger},
    {"RMNegative", RMNegative},
    {"RMPickup", RMPickup},
    {"RMReinforcement", RMReinforcement},
    {"RMAntitankSupport", RMAntitankSupport},
    {"RMNavalSupport", RMNavalSupport},
    {"RMAirSupport", RMAirSupport},
    {"RMArtilleryReady", RMArtilleryReady},
    {"RMArmorSpotted", RMArmorSpotted},
    {"RMInfantrySpotted", RMInfantrySpotted},
    {"RMUnitSpotted", RMUnitSpotted},
    // Read as the unit message: no name reads as 18.
    {"RMShipSpotted", RMUnitSpotted},
    {"RMSubmarineSpotted", RMSubmarineSpotted},
    {"RMAirplaneSpotted", RMAirplaneSpotted},
    {"RMScoutSpotted", RMScoutSpotted},
    {"RMControlPoint1", RMControlPoint1},
    {"RMControlPoint2", RMControlPoint2},
    {"RMControlPoint3", RMControlPoint3},
    {"RMControlPoint4", RMControlPoint4},
    {"RMControlPoint5", RMControlPoint5},
    {"RMControlPoint6", RMControlPoint6},
    {"RMControlPoint7", RMControlPoint7},
    {"RMLocalDefending", RMLocalDefending},
    {"RMLocalAttacking", RMLocalAttacking},
    {"RMLocalRoger", RMLocalRoger},
    {"RMLocalNegative", RMLocalNegative},
    {"RMLocalWait", RMLocalWait},
    {"RMLocalFire", RMLocalFire},
    {"RMLocalHoldFire", RMLocalHoldFire},
    {"RMLocalFireInHole", RMLocalFireInHole},
    {"RMLocalMedic", RMLocalMedic},
    {"RMLocalTakeCover", RMLocalTakeCover},
    {"RMLocalBailOut", RMLocalBailOut},
    {"RMLocalCoverMe", RMLocalCoverMe},
    {"RMLocalHoldPosition", RMLocalHoldPosition},
    {"RMLocalYouTakePoint", RMLocalYouTakePoint},
    {"RMLocalFallBack", RMLocalFallBack},
    {"RMLocalStickTogether", RMLocalStickTogether},
    {"RMLocalFollowMe", RMLocalFollowMe},
    {"RMLocalGo", RMLocalGo},
    {"RMControlPointAuto", RMControlPointAuto},
    {"RMLocalGetIn", RMLocalGetIn},
    {"RMLocalCheckYourSix", RMLocalCheckYourSix},
    {"RMLocalAbandonShip", RMLocalAbandonShip},
    {"RMLocalNeedRepairs", RMLocalNeedRepairs},
    {"RMArtillerySupport", RMArtillerySupport},
    {"RMNumberOfRadioMessages", RMNumberOfRadioMessages},
};

// Whether the list readers stop before the next character.
bool atListEnd(std::istream& in) {
  const int next = in.peek();
  return next == std::char_traits<char>::eof() || std::isspace(static_cast<unsigned char>(next));
}

// Parses numbers in the C locale whatever the stream was given, and restores it.
class ClassicLocale {
 public:
  explicit ClassicLocale(std::istream& in) : m_in(in), m_saved(in.imbue(std::locale::classic())) {}
  ~ClassicLocale() { m_in.imbue(m_saved); }

 private:
  std::istream& m_in;
  std::locale m_saved;
};

}  // namespace

std::istream& operator>>(std::istream& in, InformationType& value) {
  return readNames(in, value, c_informationTypes, 0, ITUndefined);
}
std::istream& operator>>(std::istream& in, TemperatureTreeNode& value) {
  return readNames(in, value, c_treeNodes, 0, TTNUndefined);
}
std::istream& operator>>(std::istream& in, CombatStrengthType& value) {
  return readWords(in, value, c_combatStrengthTypes, CSTNumberOfTypes);
}
std::istream& operator>>(std::istream& in, SC::ConditionStrength& value) {
  return readNames(in, value, c_conditionStrengths, 0, SC::ConditionStrengthUndefined);
}
std::istream& operator>>(std::istream& in, SC::CompareType& value) {
  return readNames(in, value, c_compareTypes, 0, SC::CompareTypeUndefined);
}
std::istream& operator>>(std::istream& in, SC::ConditionSide& value) {
  return readNames(in, value, c_conditionSides, 0, SC::ConditionSideUndefined);
}
std::istream& operator>>(std::istream& in, SC::Compare& value) {
  return readWords(in, value, c_compares, SC::CompareUndefined);
}
std::istream& operator>>(std::istream& in, SC::Conditional& value) {
  const std::string word = readWord(in);
  value = static_cast<SC::Conditional>(word == "Infantery" ? SC::Infantry
                                                           : findName(word, c_conditionals, 0, SC::ConditionalUndefined));
  return in;
}
std::istream& operator>>(std::istream& in, SOT::StrategicObjectType& value) {
  return readNames(in, value, c_strategicObjectTypes, 0, SOT::StrategicObjectTypeUndefined);
}
std::istream& operator>>(std::istream& in, StatusMap::Status& value) {
  return readNames(in, value, c_statuses, 0, StatusMap::Unknown);
}
std::istream& operator>>(std::istream& in, BotLodLevel& value) { return readWords(in, value, c_botLodLevels, BLLNone); }
std::istream& operator>>(std::istream& in, BAPStatementType& value) {
  const std::string word = readWord(in);
  int32_t found = findName(word, c_statementLongNames, 0, BAPSTUndefined);
  if (found == BAPSTUndefined) found = findName(word, c_statementShortWords, 0, BAPSTUndefined);
  value = static_cast<BAPStatementType>(found);
  return in;
}
std::istream& operator>>(std::istream& in, LandingZoneDirection& value) {
  // "LZUndefined", "Undefined", "-1" and "4" read as undefined like any other word.
  return readWords(in, value, c_landingZoneWords, LZUndefined);
}
std::istream& operator>>(std::istream& in, RadioMessage& value) { return readWords(in, value, c_radioMessages, RMNone); }

std::ostream& operator<<(std::ostream& out, tes2::io::PlayerInputMap value) {
  const char* text = tes2::world::playerInputText(value);
  // The console constants carry "c_"; the AI writes the bare name.
  if (text[0] == 'c' && text[1] == '_') text += 2;
  return out << text;
}
std::ostream& operator<<(std::ostream& out, SC::ConditionStrength value) {
  return writeName(out, c_conditionStrengths, 0, value);
}
std::ostream& operator<<(std::ostream& out, SOT::StrategicObjectType value) {
  return writeName(out, c_strategicObjectTypes, 0, value);
}
std::ostream& operator<<(std::ostream& out, BAPStatementType value) {
  return writeName(out, c_statementLongNames, 0, value);
}
std::ostream& operator<<(std::ostream& out, LandingZoneDirection value) {
  return writeName(out, c_landingZoneDirections, 0, value);
}
std::ostream& operator<<(std::ostream& out, StatusMap::Status value) {
  const char* name = nameOf(c_statuses, 0, value);
  return out << (name ? name : "Unknown");
}

std::istream& readUIntList(std::istream& in, std::vector<uint32_t>& list) {
  list.clear();
  ClassicLocale classic(in);
  in >> std::ws;
  for (;;) {
    // Digits only: the stream's own unsigned read would wrap "-1" round.
    if (!std::isdigit(in.peek())) break;
    unsigned long number = 0;
    if (!(in >> number) || number > UINT32_MAX) {
      in.setstate(std::ios::failbit);
      break;
    }
    list.push_back(static_cast<uint32_t>(number));
    if (atListEnd(in)) break;
    in.get();
  }
  return in;
}

std::istream& readMapPointList(std::istream& in, std::vector<tes2::Vec2>& list) {
  list.clear();
  ClassicLocale classic(in);
  for (;;) {
    float x = 0.0f, z = 0.0f;
    if (!(in >> x)) break;
    in.get();
    if (!(in >> z)) break;
    list.emplace_back(x, z);
    if (atListEnd(in)) break;
    in.get();
  }
  return in;
}

}  // namespace orka::ks::ai
