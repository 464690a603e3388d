#include "ai/bot/fire/WeaponChoice.h"

#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"

namespace orka::ks::ai {

namespace {

// The weapon's strength against the type when it is present and loaded, else 0.
int32_t loadedStrength(const AIWeaponData* weapon, int32_t strengthType) {
  if (!weapon || weapon->getAmmunition() == 0) return 0;
  return weapon->getTemplate().getStrength(strengthType);
}

int32_t tripledWhenPreferred(int32_t strength, int32_t index, int32_t preferred) {
  return index == preferred ? int32_t(float(strength) * 3.0f) : strength;
}

}  // namespace

int32_t chooseWeapon(const WeaponList& weapons, int32_t preferred, float distance, int32_t strengthType,
                     bool excludeIndirect, bool healing) {
  int32_t best = 0;
  int32_t result = -1;
  bool inRangeFound = false;
  for (int32_t i = 0; i < int32_t(weapons.size()); ++i) {
    const AIWeaponData* weapon = weapons[size_t(i)];
    if (!weapon) continue;
    const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
    if (weaponTemplate.healing != healing || (excludeIndirect && weaponTemplate.indirect)) continue;
    const int32_t s = loadedStrength(weapon, strengthType);
    if (s <= 0) continue;
    const bool inRange = weaponTemplate.minRange < distance && distance < weaponTemplate.maxRange;
    bool take = false;
    if (inRange) {
      take = !inRangeFound || s >= best;
      inRangeFound = true;
    } else {
      take = !inRangeFound && s > best;
    }
    if (!take) continue;
    best = tripledWhenPreferred(s, i, preferred);
    result = i;
  }
  return result;
}

int32_t chooseWeaponByStrength(int32_t preferred, int32_t strengthType, const WeaponList& weapons, uint8_t kinds) {
  int32_t best = 0;
  int32_t result = -1;
  for (int32_t i = 0; i < int32_t(weapons.size()); ++i) {
    const AIWeaponData* weapon = weapons[size_t(i)];
    if (!weapon) continue;
    const AIWeaponTemplate& weaponTemplate = weapon->getTemplate();
    if (!(kinds & c_healingWeapons) && weaponTemplate.healing) continue;
    if (!(kinds & c_indirectWeapons) && weaponTemplate.indirect) continue;
    if (!(kinds & c_directWeapons) && !weaponTemplate.indirect) continue;
    const int32_t s = loadedStrength(weapon, strengthType);
    if (s <= 0) continue;
    const int32_t score = tripledWhenPreferred(s, i, preferred);
    if (score > best) {
      best = score;
      result = i;
    }
  }
  return result;
}

int32_t chooseThrownWeapon(const WeaponList& weapons, float distance, int32_t strengthType) {
  for (int32_t i = 0; i < int32_t(weapons.size()); ++i) {
    const AIWeaponData* weapon = weapons[size_t(i)];
    if (!weapon || !weapon->getTemplate().isThrown) continue;
    if (loadedStrength(weapon, strengthType) > 0 && weapon->getTemplate().minRange <= distance) return i;
  }
  return -1;
}

}  // namespace orka::ks::ai
