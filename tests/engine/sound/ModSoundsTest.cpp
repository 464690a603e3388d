// The sample mod's menu sounds: the script reads into its patches, every file
// it loads is there, and the sox script still makes the committed files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/sound/ControllerSet.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"
#include "engine/sound/SoundTypes.h"
#include "tests/common/MemoryFileManager.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::test {
namespace {

const std::string c_mod = std::string(SOUND_SOURCE_DIR) + "/mods/Kestal/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The menu's sounds, the smoke bundle's hiss, the HUD's radio, game-play,
// flag and heartbeat sets (a patch per number the HUD plays), and the sample
// level's shots, impacts and engines (a weapon's shot is its patch 0).
TEST(ModSoundsTest, ScriptsLoadTheirPatchesOfFilesThatExist) {
  const struct {
    const char* script;
    uint32_t patches;
    const char* group;  // empty: the default group
  } scripts[] = {{"Sound/Menu/MenuSound.ssc", 3, "Menu"},
                 {"Menu/MenuSound.ssc", 12, "Menu"},
                 {"Objects/Effects/Smoke/Smoke.ssc", 1, ""},
                 {"Menu/MenuRadioSound.ssc", 23, ""},
                 {"Game/GamePlay.ssc", 6, ""},
                 {"Game/CTF.ssc", 6, ""},
                 {"Game/Heartbeats.ssc", 1, ""},
                 {"Levels/Harbour/objects/Rifle.ssc", 1, ""},
                 {"Levels/Harbour/objects/MachineGun.ssc", 1, ""},
                 {"Levels/Harbour/objects/Cannon.ssc", 1, ""},
                 {"Levels/Harbour/objects/HitGround.ssc", 1, ""},
                 {"Levels/Harbour/objects/HitMetal.ssc", 1, ""},
                 {"Levels/Harbour/objects/HitWater.ssc", 1, ""},
                 {"Levels/Harbour/objects/HitFlesh.ssc", 1, ""},
                 {"Levels/Harbour/objects/ShellExplosion.ssc", 1, ""},
                 {"Levels/Harbour/objects/JeepEngine.ssc", 1, ""},
                 {"Levels/Harbour/objects/TankEngine.ssc", 1, ""},
                 {"Levels/Harbour/objects/PlaneEngine.ssc", 1, ""},
                 {"Levels/Harbour/objects/SoldierRun.ssc", 1, ""},
                 {"Levels/Harbour/objects/SoldierSilent.ssc", 0, ""}};
  MemoryFileManager files;
  files.diskRoot = c_mod;
  for (const auto& s : scripts) {
    tes2::sound::ScriptPreprocessor preprocessor;  // its own variables, as the start-up sets them
    preprocessor.setVariable("ROOT/", "");
    std::unique_ptr<tes2::sound::SoundPatchList> list(tes2::sound::newScriptLineList());
    ASSERT_TRUE(preprocessor.process(s.script, list.get())) << s.script;
    ASSERT_EQ(list->count(), s.patches) << s.script;
    list->rewind();
    uint32_t patches = 0;
    while (tes2::sound::SoundPatch* patch = list->next()) {
      ASSERT_EQ(patch->sampleCount(), 1u);
      const tes2::sound::PatchSample* sample = patch->getSample(0);
      if (*s.group) {
        EXPECT_EQ(sample->volumeGroup, s.group);
      }
      EXPECT_EQ(readFile(c_mod + sample->fileName).substr(0, 4), "RIFF") << sample->fileName;
      ++patches;
    }
    EXPECT_EQ(patches, s.patches);
  }
}

// Every sound script the sample levels' objects load lies beside the level's
// object scripts (the second level's archive holds the first one's objects
// too), and the sounds that a player hears in play have theirs: the rifle,
// the machine guns, the cannon, the impacts, the shell's burst, the engines.
TEST(ModSoundsTest, TheLevelsObjectsLoadSoundScriptsThatExist) {
  const std::string objects = c_mod + "Levels/Harbour/objects/";
  std::vector<std::string> loaded;
  for (const char* script :
       {"Levels/Harbour/objects/Arms.con", "Levels/Harbour/objects/Vehicles.con", "Levels/Harbour/objects/Planes.con",
        "Levels/Harbour_Convoy/objects/VehiclesScoutCar.con"}) {
    std::istringstream lines(readFile(c_mod + script));
    ASSERT_FALSE(lines.str().empty()) << script;
    std::string line, last;
    while (std::getline(lines, line)) {
      if (line.rfind("ObjectTemplate.create ", 0) == 0) last = line.substr(line.rfind(' ') + 1);
      if (line.rfind("ObjectTemplate.loadSoundScript ", 0) != 0) continue;
      const std::string name = line.substr(line.find(' ') + 1);
      EXPECT_NE(readFile(objects + name).find("newPatch"), std::string::npos) << script << ": " << name;
      loaded.push_back(last);
    }
  }
  for (const char* sounding : {"Rifle", "PlaneGun", "ScoutCarGun", "TankCannon", "e_hitDust", "e_hitSplash",
                               "e_hitSparks", "e_hitBlood", "e_shellCrater", "JeepEngine", "TankEngine",
                               "PlaneEngine"})
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), sounding), loaded.end()) << sounding << " has no sound script";
}

// Each soldier's patch n is the sound of his body's state n + 1: the run's
// steps (state 17) are the 17th script he loads and loop, and the scripts
// before them, which only keep the numbers, load no patch.
TEST(ModSoundsTest, TheSoldiersRunLoopsItsStepsAsTheSeventeenthPatch) {
  std::istringstream lines(readFile(c_mod + "Levels/Harbour/objects/Players.con"));
  std::vector<std::pair<std::string, std::vector<std::string>>> soldiers;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("ObjectTemplate.create ", 0) == 0) soldiers.push_back({line.substr(line.rfind(' ') + 1), {}});
    if (line.rfind("ObjectTemplate.loadSoundScript ", 0) == 0 && !soldiers.empty())
      soldiers.back().second.push_back(line.substr(line.find(' ') + 1));
  }
  std::vector<std::string> expected(16, "SoldierSilent.ssc");
  expected.push_back("SoldierRun.ssc");
  for (const char* soldier : {"USSoldier", "GermanSoldier"}) {
    auto it = std::find_if(soldiers.begin(), soldiers.end(), [&](const auto& s) { return s.first == soldier; });
    ASSERT_NE(it, soldiers.end()) << soldier;
    EXPECT_EQ(it->second, expected) << soldier;
  }
  MemoryFileManager files;
  files.diskRoot = c_mod;
  tes2::sound::ScriptPreprocessor preprocessor;
  preprocessor.setVariable("ROOT/", "");
  std::unique_ptr<tes2::sound::SoundPatchList> list(tes2::sound::newScriptLineList());
  ASSERT_TRUE(preprocessor.process("Levels/Harbour/objects/SoldierRun.ssc", list.get()));
  list->rewind();
  tes2::sound::SoundPatch* patch = list->next();
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->getSample(0)->looped, 1);
}

// The heartbeat loops, and its loudness is the first parameter the ticket page sets.
TEST(ModSoundsTest, TheHeartbeatsLoudnessFollowsTheFirstParameter) {
  MemoryFileManager files;
  files.diskRoot = c_mod;
  tes2::sound::ScriptPreprocessor preprocessor;
  preprocessor.setVariable("ROOT/", "");
  std::unique_ptr<tes2::sound::SoundPatchList> list(tes2::sound::newScriptLineList());
  ASSERT_TRUE(preprocessor.process("Game/Heartbeats.ssc", list.get()));
  list->rewind();
  tes2::sound::SoundPatch* patch = list->next();
  ASSERT_NE(patch, nullptr);
  const tes2::sound::PatchSample* sample = patch->getSample(0);
  EXPECT_EQ(sample->looped, 1);
  ASSERT_NE(sample->controllers, nullptr);
  const auto& volume = sample->controllers->list(tes2::sound::CDVolume);
  ASSERT_EQ(volume.size(), 1u);
  EXPECT_EQ(volume[0]->source, tes2::sound::CSDefault);
  EXPECT_EQ(volume[0]->params, (std::vector<float>{0.0f, 1.0f}));
}

// The game hands an impact's bundle the strike's speed as its first
// parameter and its intensity as its second: an impact sounds louder the
// more squarely it strikes. An engine's speed, the first parameter of its
// sound, raises the loop's pitch from 0.7 at idle.
TEST(ModSoundsTest, ImpactsFollowTheirIntensityAndEnginesTheirSpeed) {
  const struct {
    const char* script;
    int32_t destination;
    int32_t parameter;
    bool looped;
    std::vector<float> params;
  } scripts[] = {{"HitGround.ssc", tes2::sound::CDVolume, 1, false, {0.4f, 0.6f}},
                 {"HitMetal.ssc", tes2::sound::CDVolume, 1, false, {0.4f, 0.6f}},
                 {"HitWater.ssc", tes2::sound::CDVolume, 1, false, {0.4f, 0.6f}},
                 {"HitFlesh.ssc", tes2::sound::CDVolume, 1, false, {0.4f, 0.6f}},
                 {"JeepEngine.ssc", tes2::sound::CDPitch, 0, true, {0.7f, 0.8f}},
                 {"TankEngine.ssc", tes2::sound::CDPitch, 0, true, {0.7f, 0.8f}},
                 {"PlaneEngine.ssc", tes2::sound::CDPitch, 0, true, {0.7f, 0.8f}}};
  MemoryFileManager files;
  files.diskRoot = c_mod;
  for (const auto& s : scripts) {
    SCOPED_TRACE(s.script);
    tes2::sound::ScriptPreprocessor preprocessor;
    preprocessor.setVariable("ROOT/", "");
    std::unique_ptr<tes2::sound::SoundPatchList> list(tes2::sound::newScriptLineList());
    ASSERT_TRUE(preprocessor.process(std::string("Levels/Harbour/objects/") + s.script, list.get()));
    list->rewind();
    tes2::sound::SoundPatch* patch = list->next();
    ASSERT_NE(patch, nullptr);
    const tes2::sound::PatchSample* sample = patch->getSample(0);
    EXPECT_EQ(sample->looped != 0, s.looped);
    ASSERT_NE(sample->controllers, nullptr);
    const auto& controllers = sample->controllers->list(s.destination);
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers[0]->source, tes2::sound::CSExtern);
    EXPECT_EQ(controllers[0]->sourceNumber, s.parameter);
    EXPECT_EQ(controllers[0]->params, s.params);
  }
}

TEST(ModSoundsTest, SoxScriptsMakeTheCommittedFiles) {
  const struct {
    const char* folder;
    std::vector<const char*> files;
  } folders[] = {{"Sound/Menu/", {"Click.wav", "Open.wav", "Ambience.wav"}},
                 {"Sound/Effects/", {"SmokeHiss.wav"}},
                 {"Sound/Game/",
                  {"Radio.wav", "PointTaken.wav", "PointLost.wav", "Warning.wav", "Blip.wav", "FlagTaken.wav",
                   "FlagCaptured.wav", "FlagReturned.wav", "Heartbeat.wav"}},
                 {"Sound/Weapons/",
                  {"RifleShot.wav", "MachineGunShot.wav", "CannonShot.wav", "ShellExplosion.wav", "HitGround.wav",
                   "HitMetal.wav", "HitWater.wav", "HitFlesh.wav"}},
                 {"Sound/Vehicles/", {"JeepEngine.wav", "TankEngine.wav", "PlaneEngine.wav"}},
                 {"Sound/Soldier/", {"RunSteps.wav"}}};
  for (const auto& f : folders) {
    TempDir temp{"modsounds"};
    const std::string command = c_mod + f.folder + "make-sounds.sh " + temp.str() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "sox is not available";
    for (const char* name : f.files)
      EXPECT_EQ(readFile(temp.str() + "/" + name), readFile(c_mod + f.folder + name)) << name;
  }
}

}  // namespace
}  // namespace orka::test
