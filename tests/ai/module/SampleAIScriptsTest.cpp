// The sample mod's AI set-up scripts through the program's console: no line
// is refused, and they leave the tables a game with bots needs, among them a
// plan interpreter for soldiers that runs every statement a soldier's plan
// holds at every level of detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <vector>
#include <sstream>
#include <string>

#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/bots/BehaviourModifierSet.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/core/UtilityCurves.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/world/AIKitTemplateRegistry.h"
#include "ai/bot/console/AILifecycle.h"
#include "ai/bot/world/AITemplateRegistries.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/strategy/Prerequisite.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/StrategyManager.h"
#include "ai/module/AIModule.h"
#include "ai/planinterpreter/ShotResolution.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/InputMaps.h"
#include "engine/io/OldConsole.h"
#include "game/templates/GameEnumerations.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "tests/common/BuildPaths.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;

namespace {

std::string readModFile(const std::string& path) {
  std::ifstream in(std::string(ORKA_SOURCE_DIR + "/mods/Kestal/") + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string readSource(const std::string& name) { return readModFile("Game/" + name); }

// The AI module's console objects, made once for the whole test program.
bool aiModuleReady() {
  if (tes2::consoleDictionary().findCommand("AI", "reset")) return true;
  tes2::IModule* module = createAIModule();
  const bool ready = module->init();
  module->release();
  return ready;
}

// Each line through the console as a script runs it; the lines the console wrote.
// The game's own lines ("game.isAiLevel") belong to the game module, which
// this test leaves out: the program's map mode runs them (SampleBotsRun).
std::string runScript(const std::string& script) {
  tes2::io::OldConsole console;
  std::string output;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("game.", 0) != 0) console.executeText(line + "\n", output, true, true, false, true, true);
  std::string transcript;
  for (const std::string& line : console.getOutputLines()) transcript += line + "\n";
  return transcript;
}

TEST(SampleAIScripts, RunWithoutARefusalAndCoverTheSoldiersPlans) {
  ASSERT_TRUE(aiModuleReady());
  test::AILevelGame game;
  orka::tes2::world::g_game = &game;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    killAI();
    resetAI();
    const std::string defaults = readSource("AIDefault.con");
    const std::string behaviours = readSource("AIBehaviours.con");
    ASSERT_NE(defaults.find("activateDefaultInterpreter"), std::string::npos);
    const std::string transcript = runScript(defaults) + runScript(behaviours);
    EXPECT_EQ(transcript.find("Unknown object or method!"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("rror"), std::string::npos) << transcript;

    IAISettings& settings = *IAISettings::instance();
    const int soldier = settings.getVehicleId("Soldier");
    BAPInterpreter* interpreter = settings.getInterpreter(soldier);
    ASSERT_NE(interpreter, nullptr);
    for (BotLodLevel level : {BLLFull, BLLMedium, BLLLight})
      for (int t = 0; t < BAPSTUndefined; ++t) {
        const auto type = BAPStatementType(t);
        if (type == BAPSTTurn || type == BAPSTRoll3d) continue;  // vehicles' statements
        EXPECT_TRUE(interpreter->getEntry(type, level) || interpreter->isDefaultActive(type, level))
            << "type " << t << " level " << level;
      }
    Strategy* attack = getStrategyManager().findStrategy("Attack");
    ASSERT_NE(attack, nullptr);
    EXPECT_NE(attack->getPrerequisite(), nullptr);
    // A strategy without attacks or defences sends no bot anywhere: the bots stay where they spawned.
    for (const char* name : {"Attack", "Defend"}) {
      const Strategy* strategy = getStrategyManager().findStrategy(name);
      ASSERT_NE(strategy, nullptr) << name;
      EXPECT_GE(strategy->numberOfAttacks, 1) << name;
      EXPECT_GE(strategy->numberOfDefences, 1) << name;
    }
  }
  killAI();
  resetAI();
  orka::tes2::world::g_game = nullptr;
}

// The AI settings as the sample's two behaviour scripts leave them.
struct SampleBehaviourSettings : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(aiModuleReady());
    orka::tes2::world::g_game = &game;
    killAI();
    resetAI();
    // One after the other: the behaviours need the tables the defaults size.
    std::string transcript = runScript(readSource("AIDefault.con"));
    transcript += runScript(readSource("AIBehaviours.con"));
    EXPECT_EQ(transcript.find("rror"), std::string::npos) << transcript;
  }
  void TearDown() override {
    killAI();
    resetAI();
    orka::tes2::world::g_game = nullptr;
  }
  test::AILevelGame game;
};

// The landing craft's coxswain gets out at the beach with a utility of 4
// (the landing craft's change); his move to his order must weigh less then,
// however long since his last choice. A bot at light detail chooses seconds
// apart, and a move whose weight rose with that time (1 a second) outweighed
// the landing on a busy server: the craft stood on the beach with him aboard.
TEST_F(SampleBehaviourSettings, TheCoxswainsMoveNeverOutweighsHisLandingHoweverLongSinceHisLastChoice) {
  IAISettings& settings = *IAISettings::instance();
  const int craft = settings.getVehicleId("LandingCraft");
  const int32_t moveId = getBehaviourRegistry()->getBehaviourId("Move");
  const BehaviourPart* move = settings.getVehicleBehaviour(craft, moveId);
  ASSERT_NE(move, nullptr);
  ASSERT_NE(settings.getVehicleBehaviour(craft, getBehaviourRegistry()->getBehaviourId("Change")), nullptr);
  const float* modifiers = move->getModifiers();
  const float own = modifiers ? modifiers[moveId] : 1.0f;
  const float basic = Bot::s_basicWeights ? Bot::s_basicWeights->get(moveId) : 1.0f;
  for (int side = 0; side < 3; ++side) {
    const BehaviourModifierSet* personality = settings.getStandardPersonality(side);
    const float base = personality ? personality->get(moveId) : 1.0f;
    for (float since : {0.5f, 2.0f, 4.0f, 10.0f, 60.0f}) {
      const float age = move->getCurve() ? move->getCurve()->evaluate(since) : 1.0f;
      // A "go" on the radio doubles a move's utility; its order's value is 1.
      EXPECT_LT(2.0f * base * basic * own * age, 4.0f) << "side " << side << ", " << since << " s since his choice";
    }
  }
}

// Near a player a bot chooses every half second (its full detail). A
// soldier's behaviour, once chosen, keeps its weight at the next choice: a
// move whose weight rose from 0 with the time since the choice weighed half
// at the next, so a soldier moving under fire took his fire and his move by
// turns every half second, each plan begun anew, and lay 90 s on one spot.
// His fire holds through a burst (the rifle's four rounds a second apart)
// and then fades, so that his move comes back; his move keeps one weight, so
// that an enemy in sight can stop it.
TEST_F(SampleBehaviourSettings, ASoldiersChoiceHoldsPastHisNextDecisionAndHisFireThroughABurst) {
  IAISettings& settings = *IAISettings::instance();
  const int soldier = settings.getVehicleId("Soldier");
  auto factor = [&](const char* behaviour, float since) {
    const BehaviourPart* part = settings.getVehicleBehaviour(soldier, getBehaviourRegistry()->getBehaviourId(behaviour));
    EXPECT_NE(part, nullptr) << behaviour;
    return part && part->getCurve() ? part->getCurve()->evaluate(since) : 1.0f;
  };
  // The band within which a change of utility leaves the choice as it is.
  constexpr float c_low = 0.87f, c_high = 1.15f;
  constexpr float c_fullDetail = 0.5f, c_burst = 3.0f;
  for (float since : {c_fullDetail, 1.0f, 2.0f, 10.0f, 60.0f}) {
    EXPECT_GE(factor("Move", since), c_low) << since << " s";
    EXPECT_LE(factor("Move", since), c_high) << since << " s";
  }
  EXPECT_GE(factor("TakeCover", c_fullDetail), 1.0f);
  for (float since : {c_fullDetail, 1.0f, 2.0f, c_burst}) EXPECT_GE(factor("Fire", since), c_low) << since << " s";
  EXPECT_LT(factor("Fire", 3.0f * c_burst), c_low);
}

// The level's AI templates, as the level's object script makes them (its
// ObjectTemplate lines belong to the game module, left out here).
struct LevelAITemplates : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(aiModuleReady());
    killAI();
    resetAI();
    std::string aiLines;
    std::istringstream templates(readModFile("Levels/Harbour/objects/ai/Templates.con"));
    for (std::string line; std::getline(templates, line);)
      if (line.rfind("ObjectTemplate.", 0) != 0) aiLines += line + "\n";
    const std::string transcript = runScript(aiLines);
    EXPECT_EQ(transcript.find("rror"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("Unknown object or method!"), std::string::npos) << transcript;
  }
  void TearDown() override {
    killAI();
    resetAI();
  }
};

// A bot asks for a kit type its side may carry; the game then looks up its
// team x 256 + that type in the game mode's kit table, and a player who has
// chosen nothing asks for type 0. Every game mode of the level answers all of
// them for both teams, or the bot or player spawns without a kit.
TEST_F(LevelAITemplates, EveryGameModeHasAKitForEveryKitTypeTheBotsAskFor) {
  const AIKitTemplateRegistry& kits = *AIKitTemplateRegistry::instance();
  for (const char* mode :
       {"coop", "conquest", "tdm", "ctf", "ObjectiveMode", "SinglePlayerAxis", "SinglePlayerAllied"}) {
    SCOPED_TRACE(mode);
    std::set<int32_t> keys;
    std::istringstream lines(readModFile(std::string("Levels/Harbour/") + mode + ".con"));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string command;
      int32_t team = 0;
      orka::ks::KitType kit = orka::ks::KTUnknown;
      if (!(words >> command) || command != "Game.setKit") continue;
      ASSERT_TRUE(words >> team >> kit) << line;
      keys.insert(team * 256 + int32_t(kit));
    }
    for (int32_t team : {1, 2}) {
      EXPECT_TRUE(keys.count(team * 256)) << "team " << team << ": a player who chose no kit";
      int asked = 0;
      for (int32_t type = 0; type < AIKitTemplateRegistry::c_kitTypeCount; ++type) {
        const AIKitTemplate* kit = kits.getByKitType(type);
        if (!kit || !(team == 1 ? kit->allowedAxis : kit->allowedAllied)) continue;
        ++asked;
        EXPECT_TRUE(keys.count(team * 256 + type)) << "team " << team << " kit type " << type;
      }
      EXPECT_GE(asked, 2) << "team " << team << ": the bots choose among the rifleman's and the medic's kits";
    }
  }
}

// The rifle reaches a bot's armament only through its object template's AI
// template, in the slot of the key that takes it in hand (c_PIMenuSelect1
// takes item 1, and slot 0 is item 1), and it fires with the fire key. The AI's input arguments are names
// without the "c_" of the console constants, which the console would turn
// into numbers the AI does not read: none of them may be left unread.
TEST_F(LevelAITemplates, TheRifleAndTheSoldiersControlsAreTheirInputs) {
  std::string itemIndex, object, active;
  std::istringstream arms(readModFile("Levels/Harbour/objects/Arms.con"));
  for (std::string line; std::getline(arms, line);) {
    if (line.rfind("ObjectTemplate.create ", 0) == 0) object = line.substr(line.rfind(' ') + 1);
    if (object == "Rifle" && line.rfind("ObjectTemplate.itemIndex ", 0) == 0) itemIndex = line.substr(25);
  }
  ASSERT_FALSE(itemIndex.empty());
  bool named = false;
  std::istringstream templates(readModFile("Levels/Harbour/objects/ai/Templates.con"));
  for (std::string line; std::getline(templates, line);) {
    if (line.rfind("ObjectTemplate.active ", 0) == 0) active = line.substr(22);
    named = named || (active == "Rifle" && line == "ObjectTemplate.aiTemplate Rifle");
  }
  EXPECT_TRUE(named) << "ObjectTemplate.aiTemplate Rifle on the Rifle";

  const AIWeaponTemplate* rifle = AIWeaponTemplateRegistry::instance()->find("Rifle");
  ASSERT_NE(rifle, nullptr);
  EXPECT_EQ(rifle->weaponFire, tes2::io::c_PIFire);
  EXPECT_EQ(rifle->weaponActivate, tes2::io::c_PIMenuSelect1 + std::stoi(itemIndex) - 1);
  const auto* controls =
      dynamic_cast<const AIControlInfoPlugInBase*>(AITemplatePlugInRegistry::instance()->find("SoldierControls"));
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->driveThrottleControl, tes2::io::c_PIThrottle);
  for (int32_t input : {controls->driveTurnControl, controls->aimHorizontalControl, controls->lookHorizontalControl})
    EXPECT_EQ(input, tes2::io::c_PIMouseLookX);
  for (int32_t input : {controls->aimVerticalControl, controls->lookVerticalControl})
    EXPECT_EQ(input, tes2::io::c_PIMouseLookY);
}

// A side splits its bots between attack and defence by their strategic
// strengths: a soldier that counts for nothing in defence leaves every bot
// but the first at home.
TEST_F(LevelAITemplates, TheSoldiersCountForAttackAndForDefence) {
  for (const char* name : {"GermanSoldier", "USSoldier"}) {
    const AITemplate* soldier = AITemplateRegistry::instance()->find(name);
    ASSERT_NE(soldier, nullptr) << name;
    const auto* unit = dynamic_cast<const AIUnitPlugIn*>(soldier->getPlugIn(AITemplate::c_unit));
    ASSERT_NE(unit, nullptr) << name;
    EXPECT_GT(unit->strategicStrength[0], 0) << name << ": attack";
    EXPECT_GT(unit->strategicStrength[1], 0) << name << ": defence";
  }
}

// The fire plans treat an object without the soldier type as a vehicle that
// turns its hull (a statement no soldier entry serves) and the strategic AI
// finds the control point by its type. A soldier aims by mouse look, whose
// gains (the signs of the sensitivities, the scales) are 0 unless set: with
// them at 0 no bot ever turns to its target, so its aim is never precise and
// it never fires.
TEST_F(LevelAITemplates, SoldiersAndTheControlPointAreTypedAndSoldiersTurnByMouseLook) {
  for (const char* name : {"GermanSoldier", "USSoldier"}) {
    const AITemplate* soldier = AITemplateRegistry::instance()->find(name);
    ASSERT_NE(soldier, nullptr) << name;
    EXPECT_TRUE(soldier->getTypes() & (1u << ITSoldier)) << name;
    EXPECT_TRUE(soldier->getTypes() & (1u << ITGround)) << name;
  }
  const AITemplate* point = AITemplateRegistry::instance()->find("QuayControlPoint");
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(point->getTypes() & (1u << ITControlpoint));
  const auto* controls =
      dynamic_cast<const AIControlInfoPlugInBase*>(AITemplatePlugInRegistry::instance()->find("SoldierControls"));
  ASSERT_NE(controls, nullptr);
  using V = AIControlInfoPlugInBase;
  for (int value : {V::c_pitchSensitivity, V::c_rollSensitivity, V::c_pitchScale, V::c_rollScale})
    EXPECT_NE(controls->values[size_t(value)], 0.0f) << "control value " << value;
}

// A medic heals only with a healing weapon, and only soldiers worth something
// to him: the medics' kits carry the medical pack, which the AI knows as a
// healing weapon in the slot of the key that takes it in hand, and the
// soldiers have a basic temperature (without one no medic ever heals).
TEST_F(LevelAITemplates, MedicsCarryAHealingPackAndSoldiersAreWorthHealing) {
  std::string itemIndex, object;
  std::istringstream arms(readModFile("Levels/Harbour/objects/Arms.con"));
  for (std::string line; std::getline(arms, line);) {
    if (line.rfind("ObjectTemplate.create ", 0) == 0) object = line.substr(line.rfind(' ') + 1);
    if (object == "MedPack" && line.rfind("ObjectTemplate.itemIndex ", 0) == 0) itemIndex = line.substr(25);
  }
  ASSERT_FALSE(itemIndex.empty());
  int carried = 0;
  std::istringstream players(readModFile("Levels/Harbour/objects/Players.con"));
  for (std::string line; std::getline(players, line);) {
    if (line.rfind("ObjectTemplate.create ", 0) == 0) object = line.substr(line.rfind(' ') + 1);
    if (line == "ObjectTemplate.addTemplate MedPack") {
      EXPECT_NE(object.find("MedicKit"), std::string::npos) << object;
      ++carried;
    }
  }
  EXPECT_EQ(carried, 2) << "one medic kit a team";
  const AIWeaponTemplate* pack = AIWeaponTemplateRegistry::instance()->find("MedPack");
  ASSERT_NE(pack, nullptr);
  EXPECT_TRUE(pack->healing);
  EXPECT_GT(pack->maxRange, 0.0f);
  EXPECT_GT(pack->getStrength(0), 0) << "infantry";
  EXPECT_EQ(pack->weaponFire, tes2::io::c_PIFire);
  EXPECT_EQ(pack->weaponActivate, tes2::io::c_PIMenuSelect1 + std::stoi(itemIndex) - 1);
  for (const char* name : {"GermanSoldier", "USSoldier"}) {
    const AITemplate* soldier = AITemplateRegistry::instance()->find(name);
    ASSERT_NE(soldier, nullptr) << name;
    EXPECT_GT(soldier->basicTemp, 0.0f) << name;
  }
}

}  // namespace

namespace {

// The value after the command on the lines of the object template of the name
// in a game object script ("" without one).
std::string templateValue(const std::string& script, const std::string& name, const std::string& command) {
  std::string object, value;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("ObjectTemplate.create ", 0) == 0) object = line.substr(line.rfind(' ') + 1);
    if (object == name && line.rfind("ObjectTemplate." + command + " ", 0) == 0)
      value = line.substr(command.size() + 16);
  }
  return value;
}

}  // namespace

// A bot in one place of the convoy's scout car takes the other by pressing
// that place's selection key, and the game seats a player pressing the key
// of c_PIMenuSelect1 + n in the place numbered n: each place's key in the AI
// must be the one of its place number, or the bot presses a key that takes
// it nowhere. The gunner's place is the car's linked position, and the arc
// the AI reckons his gun covers is the one the game turns it through.
TEST_F(LevelAITemplates, TheScoutCarsPlacesAreTakenWithTheKeysOfTheirPlaceNumbers) {
  std::string aiLines;
  std::istringstream templates(readModFile("Levels/Harbour_Convoy/objects/ai/TemplatesScoutCar.con"));
  for (std::string line; std::getline(templates, line);)
    if (line.rfind("ObjectTemplate.", 0) != 0) aiLines += line + "\n";
  const std::string transcript = runScript(aiLines);
  EXPECT_EQ(transcript.find("rror"), std::string::npos) << transcript;
  const std::string objects = readModFile("Levels/Harbour_Convoy/objects/VehiclesScoutCar.con");

  struct Place {
    const char* name;
    int number;  // the game's place number (the car itself is place 0)
    bool linked;
  };
  for (const Place& place : {Place{"ScoutCar", 0, false}, Place{"ScoutCarGunner", 1, true}}) {
    SCOPED_TRACE(place.name);
    const std::string pcoId = templateValue(objects, place.name, "pcoId");
    EXPECT_EQ(pcoId.empty() ? 0 : std::stoi(pcoId), place.number);
    const AITemplate* aiTemplate = AITemplateRegistry::instance()->find(place.name);
    ASSERT_NE(aiTemplate, nullptr);
    EXPECT_EQ(aiTemplate->secondary, place.linked);
    const auto* unit = dynamic_cast<const AIUnitPlugIn*>(aiTemplate->getPlugIn(AITemplate::c_unit));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->selectKey, tes2::io::c_PIMenuSelect1 + place.number);
  }

  const auto* gunner = dynamic_cast<const AIControlInfoPlugInBase*>(
      AITemplatePlugInRegistry::instance()->find("ScoutCarGunnerControls"));
  ASSERT_NE(gunner, nullptr);
  const std::string most = templateValue(objects, "ScoutCarPintle", "maxRotation");
  const std::string least = templateValue(objects, "ScoutCarPintle", "minRotation");
  ASSERT_FALSE(most.empty() || least.empty());
  constexpr float c_degree = 3.14159265f / 180.0f;
  EXPECT_NEAR(gunner->cameraRelativeMaxRotation.x, std::stof(most) * c_degree, 1e-4f);
  EXPECT_NEAR(gunner->cameraRelativeMinRotation.x, std::stof(least) * c_degree, 1e-4f);
}

// A shot the AI decides at a bot below full detail books, when it hits, a
// tenth of the target's hit points times its margin, and a naval target a
// tenth of that again: the weapon's strength against the target's type sets
// the margin. The landing craft's hit points were chosen to take some eight
// of the tank's shells or thirty of the launcher's missiles; as light armour
// a missile took a third of them, and three sank the craft with its coxswain
// waiting for his first order. At any skill the surest hit of each weapon
// that reaches the basin leaves it at least that many.
TEST_F(LevelAITemplates, TheLandingCraftTakesTheHitsItsHitPointsWereChosenFor) {
  std::string aiLines;
  for (const char* file : {"Levels/Harbour/objects/ai/Planes.con", "Levels/Harbour_Convoy/objects/ai/TemplatesScoutCar.con",
                           "Levels/Harbour_Convoy/objects/ai/TemplatesLauncher.con",
                           "Levels/Harbour_Convoy/objects/ai/TemplatesLandingCraft.con"}) {
    std::istringstream templates(readModFile(file));
    for (std::string line; std::getline(templates, line);)
      if (line.rfind("ObjectTemplate.", 0) != 0) aiLines += line + "\n";
  }
  const std::string transcript = runScript(aiLines);
  EXPECT_EQ(transcript.find("rror"), std::string::npos) << transcript;
  const std::string hitPoints =
      templateValue(readModFile("Levels/Harbour_Convoy/objects/VehiclesLandingCraft.con"), "LandingCraft", "hitPoints");
  ASSERT_FALSE(hitPoints.empty());
  const float full = std::stof(hitPoints);

  // A bot in the well is shot at through his place, whose hits go to the craft.
  std::vector<int32_t> types;
  for (const char* place : {"LandingCraftPhysical", "LandingCraftTroopPhysical"}) {
    const auto* physical = dynamic_cast<const AIPhysicalPlugIn*>(AITemplatePlugInRegistry::instance()->find(place));
    ASSERT_NE(physical, nullptr) << place;
    types.push_back(physical->strengthType);
  }
  struct Weapon {
    const char* name;
    float hits;  // the fewest that may sink the craft
  };
  for (const Weapon& weapon : {Weapon{"TankCannon", 6}, Weapon{"MissileTube", 20}, Weapon{"PlaneGun", 20},
                               Weapon{"ScoutCarGun", 40}}) {
    SCOPED_TRACE(weapon.name);
    const AIWeaponTemplate* arm = AIWeaponTemplateRegistry::instance()->find(weapon.name);
    ASSERT_NE(arm, nullptr);
    for (int32_t type : types) {
      const float damage = damageOf(arm->getStrengths().data(), type);
      EXPECT_GT(damage, 0.0f) << "it can hurt the craft";
      for (float skill : {0.0f, 0.75f, 1.0f}) {
        const ShotDraw surest = drawShot(skill, damage, 0.5f, 1.0f / 16777216.0f);
        EXPECT_LE(hitValue(full * 0.1f, surest.margin, true) * weapon.hits, full) << "skill " << skill;
      }
    }
  }
}

namespace {

// Where the level's script places the objects of a template, on the map plane.
std::vector<tes2::Pos2> placedObjects(const std::string& script, const std::string& name) {
  std::vector<tes2::Pos2> places;
  std::string object;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Object.create ", 0) == 0) object = line.substr(14);
    float x = 0, y = 0, z = 0;
    if (object == name && std::sscanf(line.c_str(), "Object.absolutePosition %f/%f/%f", &x, &y, &z) == 3)
      places.push_back({x, z});
  }
  return places;
}

struct Rect {
  float minX, minZ, maxX, maxZ;
};

// An area's rectangle runs from its top-left corner to that corner's mirror
// through its position.
Rect rectOf(const StrategicArea& area) {
  const tes2::Pos2 corner = area.topLeftCorner, centre = area.position[1];
  const tes2::Pos2 far{2.0f * centre.x - corner.x, 2.0f * centre.y - corner.y};
  return {std::min(corner.x, far.x), std::min(corner.y, far.y), std::max(corner.x, far.x),
          std::max(corner.y, far.y)};
}

bool holds(const Rect& r, const tes2::Pos2& p) { return p.x >= r.minX && p.x <= r.maxX && p.y >= r.minZ && p.y <= r.maxZ; }

}  // namespace

// The level's strategic areas, each given by a corner and its centre: the
// Quay's area lies round the control point, so that most of the points its
// soldiers are sent to lie within the point's radius; the three areas do not
// overlap, and each base holds its own team's spawn points. Written as two
// corners, the Quay reached 30 units beyond the point, fewer than a third of
// its soldiers' points were inside the circle, and no bot took the Quay in a
// whole round.
TEST_F(LevelAITemplates, TheQuaysAreaLiesRoundItsControlPointAndTheBasesHoldTheirSpawns) {
  const std::string transcript = runScript(readModFile("Levels/Harbour/AI/StrategicAreas.con"));
  EXPECT_EQ(transcript.find("Unknown object or method!"), std::string::npos) << transcript;
  StrategicAreaManager& manager = getStrategicAreaManager();
  StrategicArea* quay = manager.getAreaByName("Quay");
  StrategicArea* axis = manager.getAreaByName("AxisBase");
  StrategicArea* allied = manager.getAreaByName("AlliedBase");
  ASSERT_TRUE(quay && axis && allied);

  const std::string placed = readModFile("Levels/Harbour/StaticObjects.con");
  const std::vector<tes2::Pos2> points = placedObjects(placed, "QuayControlPoint");
  ASSERT_EQ(points.size(), 1u);
  const tes2::Pos2 point = points[0];
  const std::string radiusText = templateValue(readModFile("Levels/Harbour/objects/Spawns.con"), "QuayControlPoint", "radius");
  ASSERT_FALSE(radiusText.empty());
  const float radius = std::stof(radiusText);

  for (int side : {1, 2}) {
    SCOPED_TRACE("side " + std::to_string(side));
    EXPECT_NEAR(quay->getPosition(side).x, point.x, 0.5f);
    EXPECT_NEAR(quay->getPosition(side).y, point.y, 0.5f);
    // The soldiers' waypoints, drawn as the area's orders draw them.
    int inside = 0;
    constexpr int c_draws = 2000;
    for (int i = 0; i < c_draws; ++i) {
      tes2::Pos2 p;
      quay->randomPositionInArea(side, 0.8f, p);
      if (std::hypot(p.x - point.x, p.y - point.y) < radius) ++inside;
    }
    EXPECT_GT(inside, c_draws * 3 / 4) << "of " << c_draws;
  }

  const std::vector<std::pair<const char*, StrategicArea*>> areas{{"Quay", quay}, {"AxisBase", axis}, {"AlliedBase", allied}};
  for (size_t i = 0; i < areas.size(); ++i)
    for (size_t j = i + 1; j < areas.size(); ++j) {
      const Rect a = rectOf(*areas[i].second), b = rectOf(*areas[j].second);
      EXPECT_TRUE(a.maxX <= b.minX || b.maxX <= a.minX || a.maxZ <= b.minZ || b.maxZ <= a.minZ)
          << areas[i].first << " " << a.minX << "/" << a.minZ << "-" << a.maxX << "/" << a.maxZ << " overlaps "
          << areas[j].first << " " << b.minX << "/" << b.minZ << "-" << b.maxX << "/" << b.maxZ;
    }
  EXPECT_TRUE(holds(rectOf(*quay), point));
  for (const auto& [spawn, base] : {std::pair{"AxisSpawn", axis}, std::pair{"AlliedSpawn", allied}}) {
    const std::vector<tes2::Pos2> spawns = placedObjects(placed, spawn);
    EXPECT_FALSE(spawns.empty()) << spawn;
    for (const tes2::Pos2& p : spawns) EXPECT_TRUE(holds(rectOf(*base), p)) << spawn << " " << p.x << "/" << p.y;
  }
}
