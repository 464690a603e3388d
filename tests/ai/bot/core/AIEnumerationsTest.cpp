#include "ai/bot/core/AIEnumerations.h"

#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <sstream>
#include <string>

using namespace orka::ks::ai;
using orka::tes2::Vec2;
namespace io = orka::tes2::io;

namespace {

template <class E>
int32_t readAs(const std::string& text) {
  std::istringstream in(text);
  E value{};
  in >> value;
  return value;
}

template <class E>
std::string writeOf(int32_t value) {
  std::ostringstream out;
  out << static_cast<E>(value);
  return out.str();
}

using Reader = int32_t (*)(const std::string&);
const std::map<std::string, Reader> c_readers = {
    {"InformationType", readAs<InformationType>},
    {"TemperatureTreeNode", readAs<TemperatureTreeNode>},
    {"CombatStrengthType", readAs<CombatStrengthType>},
    {"ConditionStrength", readAs<StrategyConditionTypes::ConditionStrength>},
    {"CompareType", readAs<StrategyConditionTypes::CompareType>},
    {"ConditionSide", readAs<StrategyConditionTypes::ConditionSide>},
    {"Compare", readAs<StrategyConditionTypes::Compare>},
    {"Conditional", readAs<StrategyConditionTypes::Conditional>},
    {"StrategicObjectType", readAs<AIStrategicObject::StrategicObjectType>},
    {"Status", readAs<StatusMap::Status>},
    {"BotLodLevel", readAs<BotLodLevel>},
    {"BAPStatementType", readAs<BAPStatementType>},
    {"LandingZoneDirection", readAs<LandingZoneDirection>},
    {"RadioMessage", readAs<RadioMessage>},
};

TEST(AIEnumerations, UnknownAndEmptyWordsGiveEachTablesUndefinedValue) {
  const std::map<std::string, int32_t> undefined = {
      {"InformationType", -1}, {"TemperatureTreeNode", -1}, {"CombatStrengthType", 6}, {"ConditionStrength", 6},
      {"CompareType", 3},      {"ConditionSide", 3},        {"Compare", 9},            {"Conditional", 48},
      {"StrategicObjectType", 27}, {"Status", 3},           {"BotLodLevel", 3},        {"BAPStatementType", 31},
      {"LandingZoneDirection", 4}, {"RadioMessage", 0}};
  ASSERT_EQ(undefined.size(), c_readers.size());
  for (const auto& [type, read] : c_readers) {
    EXPECT_EQ(read("Misspelt"), undefined.at(type)) << type;
    EXPECT_EQ(read(""), undefined.at(type)) << type << " (empty)";
  }
}

TEST(AIEnumerations, WordsReadCaseSensitivelyPerTable) {
  struct Case {
    const char* type;
    const char* word;
    int32_t value;
  };
  const Case cases[] = {
      {"CombatStrengthType", "Infantery", 0},   {"Conditional", "Infantery", 8},
      {"CombatStrengthType", "Air", 5},         {"Conditional", "Air", 7},
      {"ConditionSide", "Enemy", 1},            {"StrategicObjectType", "Enemy", 24},
      {"Conditional", "Front", 43},             {"StrategicObjectType", "Front", 22},
      {"BAPStatementType", "AImAt", 6},         {"BAPStatementType", "AimAt", 31},
      {"BAPStatementType", "BAPSTAimAt", 6},    {"BAPStatementType", "ChangeVehicle", 25},
      {"InformationType", "ITControlpoint", 7}, {"InformationType", "ITControlPoint", -1},
      {"InformationType", "ITTargetTemperature", 29},
      {"LandingZoneDirection", "-1", 4},        {"LandingZoneDirection", "ZMin", 1},
      {"LandingZoneDirection", "3", 3},         {"CombatStrengthType", "All", 6},
      {"CombatStrengthType", "cstair", 6},      {"Compare", ">/", 4},
      {"Compare", "<-", 8},                     {"Conditional", "UnitConstant", 47},
      {"TemperatureTreeNode", "TTNSuppliesAmmunition", 40},
      {"BotLodLevel", "Medium", 1},             {"BotLodLevel", "2", 2},
      {"Status", "Neutral", 2},                 {"ConditionStrength", "AdvisoryNegative", 5},
      {"CompareType", "FuzzySqr", 2},           {"StrategicObjectType", "Neutral", 26},
      {"RadioMessage", "RMUnitSpotted", 17},    {"RadioMessage", "RMShipSpotted", 17},
      {"RadioMessage", "RMArtillerySupport", 59},
  };
  for (const Case& c : cases) EXPECT_EQ(c_readers.at(c.type)("  " + std::string(c.word)), c.value) << c.type << " " << c.word;
}

TEST(AIEnumerations, ReaderTakesOneWordAndLeavesTheRest) {
  std::istringstream in("Enemy Front");
  StrategyConditionTypes::ConditionSide side{};
  StrategyConditionTypes::Conditional conditional{};
  in >> side >> conditional;
  EXPECT_EQ(side, StrategyConditionTypes::Enemy);
  EXPECT_EQ(conditional, StrategyConditionTypes::Front);
}

TEST(AIEnumerations, WritersGiveNamesAndNothingOutsideTheirTables) {
  EXPECT_EQ(writeOf<AIStrategicObject::StrategicObjectType>(24), "Enemy");
  for (int32_t none : {0, 21, 25, 27, -1}) EXPECT_EQ(writeOf<AIStrategicObject::StrategicObjectType>(none), "") << none;
  EXPECT_EQ(writeOf<StatusMap::Status>(1), "Hostile");
  EXPECT_EQ(writeOf<StatusMap::Status>(7), "Unknown");
  EXPECT_EQ(writeOf<StatusMap::Status>(-1), "Unknown");
  EXPECT_EQ(writeOf<BAPStatementType>(25), "BAPSTICChangeVehicle");
  EXPECT_EQ(writeOf<BAPStatementType>(31), "");
  EXPECT_EQ(writeOf<StrategyConditionTypes::ConditionStrength>(3), "Advisory");
  EXPECT_EQ(writeOf<StrategyConditionTypes::ConditionStrength>(6), "");
  EXPECT_EQ(writeOf<LandingZoneDirection>(2), "LZXMax");
  EXPECT_EQ(writeOf<LandingZoneDirection>(4), "LZUndefined");
  EXPECT_EQ(writeOf<LandingZoneDirection>(5), "");
  EXPECT_EQ(writeOf<io::PlayerInputMap>(io::c_PIFire), "PIFire");
  EXPECT_EQ(writeOf<io::PlayerInputMap>(52), "PINone");
  for (int32_t none : {30, 43, 49, 53, -1}) EXPECT_EQ(writeOf<io::PlayerInputMap>(none), "") << none;
}

TEST(AIEnumerations, UnsignedListsSplitAtAnySeparatorAndStopAtSpace) {
  std::vector<uint32_t> list = {99};
  std::istringstream slashes("4,5/6");
  readUIntList(slashes, list);
  EXPECT_EQ(list, (std::vector<uint32_t>{4, 5, 6}));

  std::istringstream spaced("4 9");
  readUIntList(spaced, list);
  EXPECT_EQ(list, (std::vector<uint32_t>{4}));
  std::string rest(std::istreambuf_iterator<char>(spaced), {});
  EXPECT_EQ(rest, " 9");

  // A negative number would wrap round: the list stops before it.
  std::istringstream negative("3,-1");
  readUIntList(negative, list);
  EXPECT_EQ(list, (std::vector<uint32_t>{3}));
  std::istringstream empty("");
  readUIntList(empty, list);
  EXPECT_TRUE(list.empty());
}

TEST(AIEnumerations, MapPointListsReadPairsInTheCLocale) {
  // A stream given a comma-decimal locale must still read "1.5" as one and a half.
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  std::vector<Vec2> points;
  std::istringstream in("1.5/2,3/4 rest");
  in.imbue(std::locale(std::locale::classic(), new CommaDecimal));
  readMapPointList(in, points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], Vec2(1.5f, 2.0f));
  EXPECT_EQ(points[1], Vec2(3.0f, 4.0f));

  std::istringstream truncated("7/8,9");
  readMapPointList(truncated, points);
  EXPECT_EQ(points, (std::vector<Vec2>{Vec2(7.0f, 8.0f)}));
}

}  // namespace
