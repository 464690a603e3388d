#pragma once
// Movement sounds of soldiers: the pacing intervals of the SoldierSound console
// object, the table that sorts material indexes into sound classes, and the
// per-soldier state that picks which patch of the soldier's sound object plays
// for the sound state of each update. Main thread only.
#include <cstdint>
#include <string>

namespace orka::tes2::sound {

class SoundObject;

// Seconds that must pass before a state's sound plays again (the console
// names call them frequencies). The random part adds 0 to that many seconds.
struct SoldierSoundIntervals {
  float stand = 1.5f;
  float run = 0.37f;
  float randomRun = 0.025f;
  float walk = 0.66f;
  float randomWalk = 0.04f;
  float swim = 0.66f;
  float randomSwim = 0.025f;
  float crouch = 0.66f;
  float randomCrouch = 0.025f;
  float crawl = 0.66f;
  float randomCrawl = 0.025f;
  float ladder = 0.66f;
  float randomLadder = 0.025f;
  float hitDamage = 0.0f;
  float randomHitDamage = 0.0f;
};
SoldierSoundIntervals& soldierSoundIntervals();

enum MaterialSoundClass : uint32_t {
  MSCSand = 0,
  MSCMetal = 1,
  MSCWood = 2,
  MSCConcrete = 3,
  MSCGrass = 4,
  MSCGravel = 5,
  MSCFrozen = 6,
  MSCMud = 7,
  MSCWater = 10,
  MSCOther = 11,
};

// The class a material name sounds like: the first of the words Sand, Metal,
// Wood, Concrete, Grass, Gravel, Frozen, Mud, Water found in it (case matters).
uint32_t materialSoundClassOf(const std::string& name);
// Files the name's class under the material index, replacing an earlier entry.
void addMaterialToSound(uint32_t materialIndex, const std::string& name);
// False when the index has no entry.
bool findMaterialSoundClass(uint32_t materialIndex, uint32_t& soundClass);
void clearMaterialSoundTable();

// 0 to 32767, from the C library's generator (srand seeds it).
uint32_t soldierSoundRandom();

class SoldierSoundState {
 public:
  SoldierSoundState() = default;
  virtual ~SoldierSoundState() = default;
  SoldierSoundState(const SoldierSoundState&) = delete;
  SoldierSoundState& operator=(const SoldierSoundState&) = delete;

  // The material under the soldier's feet; an index without a table entry
  // keeps the class, but still counts as touching ground.
  virtual void setMaterial(uint32_t materialIndex);
  // Once per soldier update with the soldier's sound state number.
  virtual void update(float seconds, SoundObject* sound, int32_t state);

  uint32_t materialClass() const { return m_materialClass; }
  bool landingArmed() const { return m_landingArmed != 0; }

 private:
  enum Timer { TStand, TRun, TWalk, TSwim, TCrouch, TCrawl, TLadder, THitDamage, TState26, TState5, TimerCount };
  enum Paced { PRun, PWalk, PSwim, PCrouch, PCrawl, PLadder, PHitDamage, PacedCount };

  // False when nothing plays; the state may become 5, the landing.
  bool decide(int32_t& state);
  // The walk, run, crouch, crawl, swim, hit and ladder states: by their intervals.
  bool paced(int32_t state);
  bool every(Timer timer, float seconds);

  float m_timers[TimerCount] = {};
  float m_thresholds[PacedCount] = {};
  int32_t m_lastState = 0;
  uint32_t m_materialClass = MSCSand;
  uint8_t m_mayArmLanding = 1;
  uint8_t m_landingArmed = 0;
  uint8_t m_materialTouched = 0;
};

// The soldier owns the state it gets.
SoldierSoundState* createSoldierSoundState();

}  // namespace orka::tes2::sound
