#include "engine/world/PlayerControlObjectDefaults.h"

#include "engine/core/Debug.h"
#include "engine/world/Camera.h"

namespace orka::tes2::world {

ICamera* PlayerControlObjectDefaults::getCurrentCamera() { return queryAs<ICamera>(this, IID_ICamera); }

IObject* PlayerControlObjectDefaults::getWeapon(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m_weapons.size()) {
    ORKA_LOG(DTError) << "getWeapon out of range, " << index << " size:" << m_weapons.size();
    return nullptr;
  }
  return m_weapons[static_cast<size_t>(index)];
}

}  // namespace orka::tes2::world
