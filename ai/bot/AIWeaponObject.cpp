#include "ai/bot/AIWeaponObject.h"

#include "engine/world/ObjectFlags.h"

namespace orka::ks::ai {

tes2::IBase* AIWeaponData::queryInterface(tes2::InterfaceId id) {
  return id == tes2::IID_IBase || id == tes2::world::CIAiWeapon ? this : nullptr;
}

}  // namespace orka::ks::ai
