#include "engine/sound/SoldierSound.h"

#include <cstdlib>
#include <map>

#include "engine/sound/SoundObject.h"
#include "engine/sound/SoundPatchSet.h"

namespace orka::tes2::sound {

namespace {

std::map<uint32_t, uint32_t>& materialTable() {
  static std::map<uint32_t, uint32_t> table;
  return table;
}

// The patch set that every state but 17 silences.
constexpr uint32_t c_releasedSet = 16;
constexpr int32_t c_keepsReleasedSet = 17;
constexpr int32_t c_landing = 5;
constexpr int32_t c_armsLanding = 4;

}  // namespace

SoldierSoundIntervals& soldierSoundIntervals() {
  static SoldierSoundIntervals intervals;
  return intervals;
}

uint32_t materialSoundClassOf(const std::string& name) {
  static const struct {
    const char* word;
    uint32_t soundClass;
  } words[] = {{"Sand", MSCSand},   {"Metal", MSCMetal},   {"Wood", MSCWood},
               {"Concrete", MSCConcrete}, {"Grass", MSCGrass}, {"Gravel", MSCGravel},
               {"Frozen", MSCFrozen}, {"Mud", MSCMud},     {"Water", MSCWater}};
  for (const auto& entry : words)
    if (name.find(entry.word) != std::string::npos) return entry.soundClass;
  return MSCOther;
}

void addMaterialToSound(uint32_t materialIndex, const std::string& name) {
  materialTable()[materialIndex] = materialSoundClassOf(name);
}

bool findMaterialSoundClass(uint32_t materialIndex, uint32_t& soundClass) {
  auto it = materialTable().find(materialIndex);
  if (it == materialTable().end()) return false;
  soundClass = it->second;
  return true;
}

void clearMaterialSoundTable() { materialTable().clear(); }

uint32_t soldierSoundRandom() { return static_cast<uint32_t>(std::rand()) & 0x7fffu; }

void SoldierSoundState::setMaterial(uint32_t materialIndex) {
  findMaterialSoundClass(materialIndex, m_materialClass);
  m_materialTouched = 1;
}

bool SoldierSoundState::every(Timer timer, float seconds) {
  if (m_timers[timer] <= seconds) return false;
  m_timers[timer] = 0.0f;
  return true;
}

bool SoldierSoundState::paced(int32_t state) {
  using I = SoldierSoundIntervals;
  static const struct {
    int32_t state;
    Paced paced;
    Timer timer;
    float I::*interval;
    float I::*randomInterval;
  } table[] = {
      {2, PWalk, TWalk, &I::walk, &I::randomWalk},
      {3, PRun, TRun, &I::run, &I::randomRun},
      {8, PCrouch, TCrouch, &I::crouch, &I::randomCrouch},
      {11, PCrawl, TCrawl, &I::crawl, &I::randomCrawl},
      {13, PSwim, TSwim, &I::swim, &I::randomSwim},
      {19, PHitDamage, THitDamage, &I::hitDamage, &I::randomHitDamage},
      {23, PLadder, TLadder, &I::ladder, &I::randomLadder},
  };
  for (const auto& row : table) {
    if (row.state != state) continue;
    if (m_timers[row.timer] <= m_thresholds[row.paced]) return false;
    const I& in = soldierSoundIntervals();
    m_timers[row.timer] = 0.0f;
    // The next play comes after the interval plus up to the random interval.
    const float share = static_cast<float>(soldierSoundRandom()) / 32767.0f;
    m_thresholds[row.paced] = share * (in.*row.randomInterval) + in.*row.interval;
    return true;
  }
  return false;
}

bool SoldierSoundState::decide(int32_t& state) {
  if (m_landingArmed && m_materialTouched) {
    m_landingArmed = 0;
    state = c_landing;
  }
  m_materialTouched = 0;

  bool play = false;
  switch (state) {
    case 0:
      m_mayArmLanding = 1;
      break;
    case 1:
      m_mayArmLanding = 1;
      play = m_lastState != 1 && every(TStand, soldierSoundIntervals().stand);
      break;
    case 2:
    case 3:
      // A step while a landing is pending would come before the landing sound.
      if (m_landingArmed) break;
      [[fallthrough]];
    case 8:
    case 11:
    case 13:
    case 19:
    case 23:
      m_mayArmLanding = 1;
      play = paced(state);
      break;
    case c_landing:
      m_mayArmLanding = 1;
      play = every(TState5, 1.0f);
      break;
    case 26:
      m_mayArmLanding = 1;
      play = every(TState26, 3.0f);
      break;
    case 24:
      play = true;
      break;
    default:
      if (state == m_lastState) break;
      play = true;
      if (state == c_armsLanding && m_mayArmLanding) {
        m_landingArmed = 1;
        m_mayArmLanding = 0;
      }
      break;
  }
  m_lastState = state;
  return play;
}

void SoldierSoundState::update(float seconds, SoundObject* sound, int32_t state) {
  for (float& timer : m_timers) timer += seconds;
  if (!decide(state) || !sound) return;
  if (state != c_keepsReleasedSet)
    if (SoundPatchSet* released = sound->getPatchSet(c_releasedSet)) released->stopAll();
  // Unsigned arithmetic: state 0 and negative states name no set.
  SoundPatchSet* set = sound->getPatchSet(static_cast<uint32_t>(state) - 1u);
  if (!set) return;
  switch (state) {
    case 1:
    case 2:
    case 3:
    case c_landing:
      set->start(m_materialClass);
      set->start(8);
      set->start(9);
      break;
    case 23:
      set->start(0);
      set->start(8);
      set->start(9);
      break;
    default:
      set->startAll();
      break;
  }
}

SoldierSoundState* createSoldierSoundState() { return new SoldierSoundState(); }

}  // namespace orka::tes2::sound
