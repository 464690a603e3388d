#pragma once
// Which weapon of an object's weapon list a plan builder uses against a
// target. All three count the weapon the builder used last for the bot three
// times, so that a bot does not switch on small differences. Absent entries
// are skipped; an ammunition count of 0 is empty, any other (-1 too) loaded.
#include <cstdint>
#include <vector>

namespace orka::ks::ai {

class AIWeaponData;

using WeaponList = std::vector<AIWeaponData*>;

// Bits of chooseWeaponByStrength's kinds.
constexpr uint8_t c_directWeapons = 1;
constexpr uint8_t c_indirectWeapons = 2;
constexpr uint8_t c_healingWeapons = 4;

// Any weapon in range (minRange < distance < maxRange) beats every weapon out
// of range; in range the strongest wins, later ones on ties; out of range the
// first of the strongest. -1 when none qualifies.
int32_t chooseWeapon(const WeaponList& weapons, int32_t preferred, float distance, int32_t strengthType,
                     bool excludeIndirect, bool healing);
// Ranges are not looked at; kinds filters by the bits above; the earlier of
// equal scores stays.
int32_t chooseWeaponByStrength(int32_t preferred, int32_t strengthType, const WeaponList& weapons, uint8_t kinds);
// The first loaded thrown weapon with strength against the type whose
// minRange is at most the distance; -1 when none.
int32_t chooseThrownWeapon(const WeaponList& weapons, float distance, int32_t strengthType);

}  // namespace orka::ks::ai
