#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/EnumNames.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks {
namespace {

template <class T>
int32_t readWord(const std::string& word, T initial) {
  std::istringstream in(word);
  T value = initial;
  in >> value;
  return value;
}

template <class T>
std::string written(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(GameEnumerations, ReadersFollowTheirNameTables) {
  using namespace tes2::world;
  struct Case {
    const char* what;
    int32_t got;
    int32_t expected;
  };
  const Case cases[] = {
      {"Land", readWord("Land", VCAir), 0},
      {"VCLand", readWord("VCLand", VCAir), 0},
      {"land (case matters)", readWord("land", VCLand), 3},
      {"VCAIR", readWord("VCAIR", VCLand), 3},
      {"CstDieShake any case", readWord("cSTdIEsHAKE", CstNoShake), 3},
      {"unknown shake keeps", readWord("Rumble", CstHitShake), 2},
      {"BF110 tool tip", readWord("BF110", TTHeavyTank), 16},
      {"TTBF110 tool tip", readWord("TTBF110", TTHeavyTank), 16},
      {"TTGoblin", readWord("TTGoblin", TTHeavyTank), 28},
      {"TTCommandoRaft", readWord("TTCommandoRaft", TTHeavyTank), 29},
      {"ATGun tool tip", readWord("ATGun", TTHeavyTank), 18},
      {"ATGun vehicle type", readWord("ATGun", VTHeavyTank), 19},
      {"unknown tool tip", readWord("Zeppelin", TTApc), 38},
      {"unknown vehicle type", readWord("Zeppelin", VTApc), 20},
      {"3 as kit", readWord("3", KTScout), 3},
      {"3 as asm flag", readWord("3", AsmHideWeapon), 8},
      {"unknown asm flag keeps", readWord("Flying", AsmIsLying), 64},
      {"asm bit 1 has no name", readWord("0", AsmIsLying), 64},
      {"HideWeapon", readWord("HideWeapon", AsmIsLying), 2},
      {"unknown kit", readWord("Sniper", KTMedic), 6},
      {"unknown ammo type", readWord("Nope", ATIcon), 7},
      {"IconAndHeatBar", readWord("IconAndHeatBar", ATNone), 6},
      {"HeatBarOnly", readWord("HeatBarOnly", ABNone), 4},
      {"unknown ammo bar", readWord("Bar", ABNone), 7},
      {"CrossHair", readWord("CrossHair", CHTNone), 2},
      {"unknown cross hair", readWord("x", CHTIcon), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(GameEnumerations, WritersGivePrefixedNamesAndNothingForFallbacks) {
  using namespace tes2::world;
  for (int32_t v = 0; v < 20; ++v) {
    const std::string text = written(static_cast<VehicleType>(v));
    EXPECT_EQ(text.substr(0, 2), "VT");
    EXPECT_EQ(readWord(text, VTUnknown), v) << text;
  }
  for (int32_t v = 0; v < 3; ++v)
    EXPECT_EQ(readWord(written(static_cast<VehicleCategory>(v)), VCUnknown), v);
  for (int32_t v = -1; v < 4; ++v)
    EXPECT_EQ(readWord(written(static_cast<CameraShakeTriggers>(v)), CstHitShake), v);
  EXPECT_EQ(written(KTUnknown), "");
  EXPECT_EQ(written(KTEngineer), "KTEngineer");
  EXPECT_EQ(written(VCUnknown), "");
  EXPECT_EQ(written(VTUnknown), "");
  EXPECT_EQ(written(CstNoShake), "CstNoShake");
}

TEST(GameEnumerations, PropertyCommandsReadThemUnderTheirTypeNames) {
  using tes2::ConsoleValue;
  using tes2::world::findTemplateValueType;
  const auto* vehicleType = findTemplateValueType("orka::tes2::world::VehicleType");
  ASSERT_NE(vehicleType, nullptr);
  ConsoleValue value;
  EXPECT_TRUE(vehicleType->read("  ATGun  ", value));
  EXPECT_EQ(value.i, 19);
  std::string text;
  vehicleType->write(value, text);
  EXPECT_EQ(text, "VTATGun");

  // Without a fallback an unknown word leaves the slot as it was.
  const auto* asmFlags = findTemplateValueType("KsSoldierTemplate::AsmFlags");
  ASSERT_NE(asmFlags, nullptr);
  value.i = 32;
  EXPECT_FALSE(asmFlags->read("Flying", value));
  EXPECT_EQ(value.i, 32);
  EXPECT_EQ(asmFlags->write, nullptr);

  for (const EnumNames* names : {&c_ammoTypeNames, &c_ammoBarNames, &c_crossHairTypeNames, &c_vehicleCategoryNames,
                                 &c_vehicleTypeNames, &c_toolTipTypeNames, &c_kitTypeNames, &c_asmFlagNames,
                                 &c_cameraShakeNames}) {
    const auto* type = findTemplateValueType(names->typeName);
    ASSERT_NE(type, nullptr) << names->typeName;
    EXPECT_EQ(type->write != nullptr, names->hasWriter) << names->typeName;
  }
}

}  // namespace
}  // namespace orka::ks
