// Active kit part templates: masks, inputs, animations, the per-second and
// per-update conversions, and the kit part commands reaching them.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/geom/BoneNames.h"
#include "game/templates/ActiveKitPartTemplate.h"
#include "game/templates/GameEnumerations.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using Part = ActiveKitPartTemplate;

std::string line(const std::string& command) { return "ObjectTemplate." + command + "\n"; }

class ActiveKitPartCommands : public TemplateScriptWorld {
 protected:
  void SetUp() override {
    TemplateScriptWorld::SetUp();
    run(line("create ActiveKitPart jetpack"));
    part = find<Part>("jetpack");
    ASSERT_NE(part, nullptr);
  }
  Part* part = nullptr;
};

TEST_F(ActiveKitPartCommands, MasksOrTheNamedBits) {
  run(line("addToPossitiveMask IsCrouching") + line("addToPossitiveMask IsLying"));
  EXPECT_EQ(part->positiveMask, 96u);
  // Short names and numbers give the same bits; the mask only grows.
  run(line("addToNegativeMask Crouching") + line("addToNegativeMask 1") + line("addToNegativeMask IsCrouching"));
  EXPECT_EQ(part->negativeMask, 34u);
  // An unknown word stores nothing new: the command's last value is ored again.
  run(line("addToNegativeMask Flying"));
  EXPECT_EQ(part->negativeMask, 34u);
  EXPECT_EQ(part->positiveMask, 96u);
  EXPECT_EQ(run(line("addToPossitiveMask")), "Too few arguments, the min no of arguments is 1!");
}

TEST_F(ActiveKitPartCommands, InputsTakeInputNamesOnly) {
  EXPECT_EQ(part->triggerInput, 52);
  EXPECT_EQ(part->activationInput, 52);
  struct Case {
    const char* word;
    int32_t input;
  };
  for (const Case& c : {Case{"PIFire", 8}, {"PIAltFire", 23}, {"PINone", 52}, {"NoSuchInput", -1}, {"pifire", -1}}) {
    run(line(std::string("setTrigger ") + c.word) + line(std::string("setActivater ") + c.word));
    EXPECT_EQ(part->triggerInput, c.input) << c.word;
    EXPECT_EQ(part->activationInput, c.input) << c.word;
  }
}

TEST_F(ActiveKitPartCommands, AnimationsPerStance) {
  run(line("setDefaultAnims Empty x") + line("setInAirAnims fly empty") + line("setCrouchingAnims EMPTY low") +
      line("setLyingAnims a b") + line("setDefaultFallbackAnimOverride Empty") +
      line("setInAirFallbackAnimOverride air") + line("setCrouchingFallbackAnimOverride crouch") +
      line("setLyingFallbackAnimOverride lie"));
  struct Case {
    Part::Stance stance;
    const char* fallback;
    const char* lower;
    const char* upper;
  };
  for (const Case& c : {Case{Part::Default, "Empty", "", "x"}, {Part::InAir, "air", "fly", ""},
                        {Part::Crouching, "crouch", "EMPTY", "low"}, {Part::Lying, "lie", "a", "b"}}) {
    const Part::Animations& a = part->animations(c.stance);
    EXPECT_EQ(a.fallbackOverride, c.fallback) << c.stance;
    EXPECT_EQ(a.lowerBody, c.lower) << c.stance;
    EXPECT_EQ(a.upperBody, c.upper) << c.stance;
  }
  EXPECT_EQ(run(line("setLyingAnims only")), "Too few arguments, the min no of arguments is 2!");
  EXPECT_EQ(part->animations(Part::Lying).lowerBody, "a");

  // In the air over lying over crouching over standing.
  EXPECT_EQ(Part::stanceOf(AsmIsLying | AsmIsCrouching, true), Part::InAir);
  EXPECT_EQ(Part::stanceOf(AsmIsLying | AsmIsCrouching, false), Part::Lying);
  EXPECT_EQ(Part::stanceOf(AsmIsCrouching | AsmHideWeapon, false), Part::Crouching);
  EXPECT_EQ(Part::stanceOf(AsmIsSwimming, false), Part::Default);
}

TEST_F(ActiveKitPartCommands, RatesAreKeptPerUpdateAndReadInScriptUnits) {
  struct Case {
    const char* command;
    const char* fresh;
    const char* given;
    const char* read;
    float Part::*field;
    float kept;
  };
  const Case cases[] = {
      {"coolingFactor", "0", "0.9", "0.9", &Part::coolingFactor, 0.9f * (1.0f / 30.0f)},
      {"activeHeatIncrement", "0", "3", "3", &Part::activeHeatIncrement, 3.0f * (1.0f / 30.0f)},
      {"passiveHeatIncrement", "0", "1.5", "1.5", &Part::passiveHeatIncrement, 1.5f * (1.0f / 30.0f)},
      {"activeEffectPersistance", "0", "2", "2", &Part::activeEffectPersistence, 60.0f},
      {"burstFrequency", "inf", "4", "4", &Part::burstPeriod, 0.25f},
      {"burstTime", "0", "0.5", "0.5", &Part::burstTime, 0.5f},
      {"damping", "1", "0.8", "0.8", &Part::damping, 0.8f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(line(c.command)), c.fresh) << c.command;
    EXPECT_EQ(run(line(std::string(c.command) + " " + c.given)), "") << c.command;
    EXPECT_EQ(run(line(c.command)), c.read) << c.command;
    EXPECT_FLOAT_EQ(part->*c.field, c.kept) << c.command;
  }
  // No frequency is no second burst, read back as 0.
  run(line("burstFrequency 0"));
  EXPECT_TRUE(std::isinf(part->burstPeriod));
  EXPECT_EQ(run(line("burstFrequency")), "0");
}

TEST_F(ActiveKitPartCommands, RemainingValuesAndTheWriter) {
  const std::string fresh = script("jetpack");
  run(line("setActiveAcceleration 0/12/3") + line("setPassiveAcceleration 0,-1,0") +
      line("overrideAirMovementInhibitations 1") + line("defaultEffectTemplate jetflame") +
      line("setTrigger PIFire") + line("addToPossitiveMask IsJumping") + line("coolingFactor 0.9") +
      line("setDefaultAnims a b"));
  EXPECT_EQ(part->activeAcceleration.y, 12.0f);
  EXPECT_EQ(part->activeAcceleration.z, 3.0f);
  EXPECT_EQ(part->passiveAcceleration.y, -1.0f);
  EXPECT_EQ(run(line("overrideAirMovementInhibitations")), "1");
  EXPECT_EQ(run(line("defaultEffectTemplate")), "jetflame");
  // None of the part's values is written back.
  EXPECT_EQ(script("jetpack"), fresh);
}

TEST_F(ActiveKitPartCommands, KitPartCommandsReachIt) {
  tes2::geom::BoneNames::instance().findOrAdd("Bip01 Spine2");
  EXPECT_EQ(run(line("boneName bip01 spine2")), "Properties only takes one argument!");
  run(line("boneName \"bip01 spine2\"") + line("copyLinksCount 2") + line("setTeamGeometry 0 pack"));
  EXPECT_EQ(run(line("boneName")), "Bip01 Spine2");
  EXPECT_EQ(part->getCopyLinksCount(), 2);
  ASSERT_NE(part->geometryForTeam(1), nullptr);
  EXPECT_EQ(*part->geometryForTeam(1), "pack");

  // The family's commands stay with active kit parts.
  run(line("create KitPart helmet"));
  EXPECT_EQ(run(line("coolingFactor 1")), "Unknown object or method!");
  EXPECT_EQ(run(line("setTrigger PIFire")), "Unknown object or method!");
  EXPECT_EQ(part->triggerInput, 52);
}

}  // namespace
}  // namespace orka::ks::test
