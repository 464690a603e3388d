// Soldier movement sounds: pacing, the landing, which patches of which set
// play, and the material table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/StandardMemoryPool.h"
#include "engine/sound/SoldierSound.h"
#include "engine/sound/SoundObject.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"
#include "tests/engine/sound/RecordingPatchSet.h"

namespace orka::test {
namespace {

using namespace tes2::sound;

constexpr float c_frame = 1.0f / 60.0f;

// A soldier's sound object of 24 recording sets (set N plays state N + 1;
// set 16 is the one every state but 17 releases).
class SoldierSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pool = new tes2::StandardMemoryPool();
    const uint32_t block = soundObjectBlockSize();
    m_pool->init(block, block * 4, false);
    setSoundObjectPool(m_pool);
    std::unique_ptr<SoundPatchList> list(newScriptLineList());
    auto* patch = new SoundPatch();
    patch->addSample("step.wav");
    list->add(patch);
    m_object = SoundObject::create();
    for (int i = 0; i < 24; ++i) m_object->addPatches(list.get());
    sets.log.clear();
    soldierSoundIntervals() = {};
    clearMaterialSoundTable();
    std::srand(7);
  }
  void TearDown() override {
    delete m_object;
    setSoundObjectPool(nullptr);
    m_pool->release();
    soldierSoundIntervals() = {};
    clearMaterialSoundTable();
  }

  // Runs the state for that many updates; answers how many played a sound
  // (releasing set 16 is what every play of a state but 17 starts with).
  int run(SoldierSoundState& state, int32_t number, int updates, float dt = c_frame) {
    int plays = 0;
    for (int i = 0; i < updates; ++i) {
      const size_t before = sets.log.size();
      state.update(dt, m_object, number);
      if (sets.log.size() != before) ++plays;
    }
    return plays;
  }
  // The log since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(sets.log);
    return out;
  }

  RecordingPatchSetFactory sets;
  SoundObject* m_object = nullptr;

 private:
  tes2::StandardMemoryPool* m_pool = nullptr;
};

TEST_F(SoldierSoundTest, StepsArePacedByTheDefaultIntervals) {
  // 10 s at 60 updates a second: running steps every 0.37 to 0.395 s, walking
  // every 0.66 to 0.70 s, the first on the first update. Several seeds.
  for (unsigned seed : {1u, 7u, 12345u}) {
    std::srand(seed);
    SoldierSoundState running;
    const int runs = run(running, 3, 600);
    EXPECT_GE(runs, 25) << seed;
    EXPECT_LE(runs, 27) << seed;
    SoldierSoundState walking;
    const int walks = run(walking, 2, 600);
    EXPECT_GE(walks, 14) << seed;
    EXPECT_LE(walks, 15) << seed;
  }
  // Each paced state keeps its own timer: crouch, crawl, swim and ladder too.
  for (int32_t state : {8, 11, 13, 23}) {
    SoldierSoundState soldier;
    EXPECT_EQ(run(soldier, state, 600), 15) << state;  // every 0.66 to 0.685 s
  }
}

TEST_F(SoldierSoundTest, StandSoundNeedsItsIntervalSinceTheLastOne) {
  SoldierSoundState soldier;
  // A new state's stand timer starts at 0: nothing in the first 1.5 s, and
  // staying in state 1 never plays again.
  EXPECT_EQ(run(soldier, 1, 60), 0);
  run(soldier, 0, 60);
  EXPECT_EQ(run(soldier, 1, 120), 1) << "entered 2 s after start";

  SoldierSoundState fresh;
  run(fresh, 0, 100);
  EXPECT_EQ(run(fresh, 1, 1), 1);
  run(fresh, 0, 30);
  EXPECT_EQ(run(fresh, 1, 1), 0) << "0.5 s after the stand sound";
  run(fresh, 0, 60);
  EXPECT_EQ(run(fresh, 1, 1), 1) << "1.5 s after the stand sound";
}

TEST_F(SoldierSoundTest, HitDamageWithoutIntervalPlaysOnEveryUpdate) {
  SoldierSoundState soldier;
  EXPECT_EQ(run(soldier, 19, 50), 50);
  const auto log = take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "set18 startAll"), 50);
  // A zero step leaves the timer at 0, which does not exceed 0.
  EXPECT_EQ(run(soldier, 19, 1, 0.0f), 0);
}

TEST_F(SoldierSoundTest, PatchesPlayedForEachKindOfState) {
  addMaterialToSound(33, "Gravel");
  SoldierSoundState soldier;
  soldier.setMaterial(33);
  run(soldier, 0, 1);
  take();
  run(soldier, 3, 1);
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 stopAll", "set2 start 5", "set2 start 8", "set2 start 9"}));
  run(soldier, 23, 1);
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 stopAll", "set22 start 0", "set22 start 8", "set22 start 9"}));
  run(soldier, 24, 1);
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 stopAll", "set23 startAll"}));
  run(soldier, 24, 1);  // 24 plays always
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 stopAll", "set23 startAll"}));
  // 17 keeps set 16 playing; any other new state plays once on entry.
  run(soldier, 17, 3);
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 startAll"}));
  run(soldier, 12, 3);
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 stopAll", "set11 startAll"}));
  // A state whose set does not exist releases set 16 and plays nothing.
  run(soldier, 40, 1);
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 stopAll"}));
  run(soldier, -3, 1);
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 stopAll"}));
  // Without a sound object the state still advances.
  soldier.update(c_frame, nullptr, 4);
  EXPECT_TRUE(soldier.landingArmed());
}

TEST_F(SoldierSoundTest, LandingPlaysOnTheFirstGroundContactAfterState4) {
  addMaterialToSound(7, "Wood");
  SoldierSoundState soldier;
  run(soldier, 0, 70);  // past the landing's one second
  take();
  run(soldier, 4, 1);
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 stopAll", "set3 startAll"}));
  EXPECT_TRUE(soldier.landingArmed());
  // While armed, walk and run steps stay silent.
  EXPECT_EQ(run(soldier, 2, 30), 0);
  EXPECT_EQ(run(soldier, 3, 30), 0);
  soldier.setMaterial(7);
  run(soldier, 3, 1);
  EXPECT_EQ(take(), (std::vector<std::string>{"set16 stopAll", "set4 start 2", "set4 start 8", "set4 start 9"}));
  EXPECT_FALSE(soldier.landingArmed());
  // Steps come back once the landing is done.
  EXPECT_EQ(run(soldier, 3, 1), 1);
}

TEST_F(SoldierSoundTest, LandingSoundAtMostOnceASecond) {
  SoldierSoundState soldier;
  // Within the first second the landing timer has not passed 1.0.
  run(soldier, 4, 1);
  soldier.setMaterial(0);
  EXPECT_EQ(run(soldier, 4, 1), 0);
  EXPECT_FALSE(soldier.landingArmed()) << "the landing was spent silently";

  run(soldier, 0, 60);
  // Arm and land twice a quarter of a second apart: one sound.
  int plays = 0;
  for (int round = 0; round < 2; ++round) {
    run(soldier, 0, 14);
    run(soldier, 4, 1);
    take();
    soldier.setMaterial(0);
    plays += run(soldier, 4, 1);
  }
  EXPECT_EQ(plays, 1);
  // Touching ground without an armed landing changes nothing.
  run(soldier, 0, 70);
  soldier.setMaterial(0);
  take();
  run(soldier, 0, 1);
  EXPECT_TRUE(take().empty());
}

TEST_F(SoldierSoundTest, TimedStatesPlayAfterTheirFixedIntervals) {
  SoldierSoundState soldier;
  // State 26 every 3 s, state 5 every second; both start at 0.
  EXPECT_EQ(run(soldier, 26, 350), 1);
  SoldierSoundState landing;
  EXPECT_EQ(run(landing, 5, 170), 2);
}

TEST(MaterialSoundTable, NamesAreClassedByTheFirstWordFound) {
  struct Case {
    const char* name;
    uint32_t soundClass;
  } cases[] = {{"MetalSand", MSCSand}, {"Gravel", MSCGravel}, {"water", MSCOther}, {"Stone", MSCOther},
               {"DeepWater", MSCWater}, {"ConcreteMud", MSCConcrete}, {"", MSCOther}, {"metal", MSCOther},
               {"WoodFrozen", MSCWood}, {"Frozen", MSCFrozen}, {"Grass", MSCGrass}, {"MudMetal", MSCMetal}};
  for (const Case& c : cases) EXPECT_EQ(materialSoundClassOf(c.name), c.soundClass) << c.name;
}

TEST(MaterialSoundTable, UnknownIndexKeepsThePreviousClass) {
  clearMaterialSoundTable();
  addMaterialToSound(2, "Gravel");
  addMaterialToSound(3, "Mud");
  addMaterialToSound(3, "Water");  // the entry is replaced
  SoldierSoundState soldier;
  EXPECT_EQ(soldier.materialClass(), uint32_t(MSCSand));
  soldier.setMaterial(2);
  EXPECT_EQ(soldier.materialClass(), uint32_t(MSCGravel));
  soldier.setMaterial(99);
  EXPECT_EQ(soldier.materialClass(), uint32_t(MSCGravel));
  soldier.setMaterial(3);
  EXPECT_EQ(soldier.materialClass(), uint32_t(MSCWater));
  clearMaterialSoundTable();
}

}  // namespace
}  // namespace orka::test
