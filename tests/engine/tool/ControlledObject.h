#pragma once
// A simple object a player can control, answering what the test sets.
#include <cstdint>

#include "engine/world/PlayerControlObjectDefaults.h"
#include "engine/world/SimpleObject.h"

namespace orka::tes2::tool::test {

class ControlledImpl : public world::SimpleObjectImpl, public world::PlayerControlObjectDefaults {
 public:
  using SimpleObjectImpl::SimpleObjectImpl;
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == world::IID_IPlayerControlObject) return static_cast<world::IPlayerControlObject*>(this);
    return SimpleObjectImpl::queryInterface(iid);
  }
  uint32_t addRef() override = 0;
  uint32_t release() override = 0;
  bool isOccupied() override { return occupied; }
  world::IObject* getOccupant() override { return occupant; }
  int32_t getPcoId() override { return pcoId; }
  int32_t getSpawnerId() override { return spawnerId; }
  float getVehicleFov() override { return fov; }
  void seat(world::IPlayer* player) { m_player = player; }

  bool occupied = true;
  world::IObject* occupant = nullptr;
  int32_t pcoId = 0;
  int32_t spawnerId = -1;
  float fov = 0.0f;
};
using Controlled = world::ObjectShell<ControlledImpl, world::CLSID_PlayerObject>;

}  // namespace orka::tes2::tool::test
