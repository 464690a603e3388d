// Kit and kit part templates: their commands, their kinds' rows and that
// their writers leave the values out.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/ClassManager.h"
#include "engine/geom/BoneNames.h"
#include "game/templates/IItemTemplate.h"
#include "game/templates/KitPartTemplate.h"
#include "game/templates/KitTemplate.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using KitTest = TemplateScriptWorld;

std::string line(const std::string& command) { return "ObjectTemplate." + command + "\n"; }

TEST_F(KitTest, KindsHaveTheirClassRowsTypeNamesAndFamilies) {
  struct Kind {
    const char* typeName;
    tes2::ClassId classId;
    std::initializer_list<uint32_t> answered;
    std::initializer_list<uint32_t> notAnswered;
  };
  const Kind kinds[] = {
      {"Kit", CLSID_KitTemplate, {38038, 38034, 38001, 38014, 37999}, {38051, 38076}},
      {"KitPart", CLSID_KitPartTemplate, {38051, 38001, 38014, 37999}, {38076, 38034}},
      {"ActiveKitPart", CLSID_ActiveKitPartTemplate, {38076, 38051, 38001, 38014, 37999}, {38034, 38038}},
  };
  for (const Kind& kind : kinds) {
    tes2::ClassId found = 0;
    EXPECT_TRUE(tes2::g_classManager->getClassId(std::string("orka.tes2.world.ObjectTemplate.") + kind.typeName, found));
    EXPECT_EQ(found, kind.classId);
    run(line(std::string("create ") + kind.typeName + " a" + kind.typeName));
    tes2::world::IObjectTemplate* t = find(std::string("a") + kind.typeName);
    ASSERT_NE(t, nullptr) << kind.typeName;
    EXPECT_EQ(t->getClassId(), kind.classId);
    for (uint32_t family : kind.answered) EXPECT_EQ(t->queryTemplateInterface(family), t) << family;
    for (uint32_t family : kind.notAnswered) EXPECT_EQ(t->queryTemplateInterface(family), nullptr) << family;
  }
  EXPECT_NE(find("aKit")->queryInterface(IID_IItemTemplate), nullptr);
}

TEST_F(KitTest, FreshKitReadsItsDefaultsAndTakesEveryCommand) {
  run(line("create Kit assault"));
  auto* kit = find<KitTemplate>("assault");
  ASSERT_NE(kit, nullptr);
  const std::string fresh = script("assault");
  EXPECT_EQ(run(line("timeToLiveAftherDeath")), "30");
  EXPECT_EQ(run(line("kitTeam")), "0");
  EXPECT_EQ(run(line("type")), "");
  EXPECT_EQ(run(line("yawSpeed")), "0");
  EXPECT_EQ(run(line("healthBarIcon")), "");

  // The kit type by name, by prefixed name and by number; case matters.
  for (auto [given, read] : {std::pair{"Medic", "KTMedic"}, {"KTMedic", "KTMedic"}, {"3", "KTMedic"},
                             {"RocketPack", "KTRocketPack"}, {"medic", ""}, {"7", ""}}) {
    run(line(std::string("type ") + given));
    EXPECT_EQ(run(line("type")), read) << given;
  }

  run(line("timeToLiveAftherDeath 12.5") + line("kitTeam 2") + line("healthBarIcon hb.tga") +
      line("healthBarFullIcon hbFull.tga") + line("addWeaponIcon rifle.tga") + line("addWeaponIcon nade.tga") +
      line("addWeaponIcon rifle.tga") + line("team 1") + line("itemType 3"));
  EXPECT_EQ(run(line("timeToLiveAftherDeath")), "12.5");
  EXPECT_EQ(run(line("kitTeam")), "2");
  EXPECT_EQ(run(line("healthBarFullIcon")), "hbFull.tga");
  EXPECT_EQ(kit->healthBarIcon, "hb.tga");
  EXPECT_EQ(kit->weaponIcons, (std::vector<std::string>{"rifle.tga", "nade.tga", "rifle.tga"}));
  // The item family's commands reach the kit.
  EXPECT_EQ(kit->getTeam(), 1);
  EXPECT_EQ(run(line("itemType")), "3");

  // The first text given an index stays; a missing index reads empty.
  using Getter = std::string (KitTemplate::*)(int32_t) const;
  for (auto [command, get] : {std::tuple<const char*, Getter>{"setKitIcon", &KitTemplate::getKitIcon},
                              {"setKitName", &KitTemplate::getKitName},
                              {"setKitActiveName", &KitTemplate::getKitActiveName}}) {
    EXPECT_EQ(run(line(std::string(command) + " 0 A") + line(std::string(command) + " 0 B") +
                  line(std::string(command) + " 4 E")),
              "")
        << command;
    EXPECT_EQ((kit->*get)(0), "A") << command;
    EXPECT_EQ((kit->*get)(4), "E") << command;
    EXPECT_EQ((kit->*get)(1), "") << command;
    EXPECT_EQ(run(line(std::string(command) + " 5")), "Too few arguments, the min no of arguments is 2!");
  }

  // A kit writes the bundle's lines only.
  EXPECT_EQ(script("assault"), fresh);
  // The kit's commands need a kit.
  run(line("create Item medkit"));
  EXPECT_EQ(run(line("kitTeam 3")), "Unknown object or method!");
  EXPECT_EQ(kit->kitTeam, 2);
}

TEST_F(KitTest, KitPartFilesItsBoneWithTheBoneNames) {
  tes2::geom::BoneNames& bones = tes2::geom::BoneNames::instance();
  const uint16_t head = bones.findOrAdd("Bip01 Head");
  run(line("create KitPart helmet"));
  auto* helmet = find<KitPartTemplate>("helmet");
  ASSERT_NE(helmet, nullptr);
  const std::string fresh = script("helmet");
  EXPECT_EQ(run(line("boneName")), "Invalid bone name index");

  run(line("boneName \"bip01 head\""));
  EXPECT_EQ(helmet->getBoneId(), head);
  EXPECT_EQ(run(line("boneName")), "Bip01 Head");

  // A name the table lacks is added as written, underscores and all.
  const size_t known = bones.size();
  run(line("boneName Kit_Strap_Test"));
  EXPECT_EQ(bones.size(), known + 1);
  EXPECT_EQ(run(line("boneName")), "Kit_Strap_Test");
  EXPECT_EQ(bones.find("kit strap test"), -1);

  run(line("copyLinksCount 3"));
  EXPECT_EQ(run(line("copyLinksCount")), "3");
  EXPECT_EQ(helmet->getCopyLinksCount(), 3);

  // The first geometry given a team stays; a team without one takes team 0's.
  EXPECT_EQ(helmet->geometryForTeam(1), nullptr);
  run(line("setTeamGeometry 2 helmet_axis") + line("setTeamGeometry 2 other") + line("setTeamGeometry 0 helmet_ally"));
  ASSERT_NE(helmet->geometryForTeam(2), nullptr);
  EXPECT_EQ(*helmet->geometryForTeam(2), "helmet_axis");
  ASSERT_NE(helmet->geometryForTeam(1), nullptr);
  EXPECT_EQ(*helmet->geometryForTeam(1), "helmet_ally");

  EXPECT_EQ(script("helmet"), fresh);
}

}  // namespace
}  // namespace orka::ks::test
