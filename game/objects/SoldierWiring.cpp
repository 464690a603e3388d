// The soldier's answers to what its weapons, its item holder, seats and
// vehicle positions ask of it. Each hook starts out pointing here; tests may
// put a recorder in its place for a while.
#include <string>

#include "engine/core/Debug.h"
#include "engine/geom/AnimationState.h"
#include "engine/world/IObjectTemplate.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierItemServices.h"
#include "game/objects/VehicleServices.h"

namespace orka::ks {

using tes2::world::IObject;

namespace {

class SoldierMotion final : public ISoldierMotion {
 public:
  int32_t getStance(IObject* soldier) override {
    KsSoldierImpl* s = soldierObjectOf(soldier);
    return s ? s->stance() : 0;
  }
  const tes2::io::PlayerInputState* getInputState(IObject* soldier) override {
    KsSoldierImpl* s = soldierObjectOf(soldier);
    return s ? &s->input : nullptr;
  }
};
SoldierMotion s_motion;

class SoldierItemActions final : public ISoldierItemActions {
 public:
  void setBodyState(KsSoldierImpl& soldier, int32_t body, int32_t state) override {
    soldier.setBodyState(body, state);
  }
  void refreshUpperBody(KsSoldierImpl& soldier) override {
    IObject* item = soldier.getItem(soldier.activeItem);
    const std::string itemName = item && item->getTemplate() ? item->getTemplate()->getName() : std::string();
    const int slot = soldier.isFirstPerson() ? 1 : 0;
    tes2::geom::AnimationState& upper = soldier.bodyStates[KsSoldierImpl::c_upperBody];
    upper.update(0.0f, slot, itemName);
    soldier.upperState = upper.currentState;
    if (tes2::geom::Skeleton* skeleton = soldier.getDisplaySkeleton()) upper.applyToSkeleton(*skeleton, slot, -1);  // every bone
  }
  bool isLowerBodyMoving(KsSoldierImpl& soldier) override {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    soldier.bodyStates[KsSoldierImpl::c_lowerBody].getStateSpeeds(a, b, c);
    return a != 0.0f;
  }
  bool useMedPack(KsSoldierImpl& soldier) override { return soldier.useMedPack(); }
  bool repair(KsSoldierImpl& soldier) override { return soldier.repair(); }
  void openParachute(KsSoldierImpl& soldier) override { soldier.setParachuteOpen(true); }
  void showSelectedItem(KsSoldierImpl&, int32_t index) override {
    if (g_localItemEnabled) g_localItemEnabled(index);
  }
};
SoldierItemActions s_itemActions;

}  // namespace

tes2::Hook<ISoldierMotion*> g_soldierMotion{"g_soldierMotion", &s_motion};
tes2::Hook<ISoldierItemActions*> g_soldierItemActions{"g_soldierItemActions", &s_itemActions};
tes2::Hook<void (*)(int32_t index)> g_localItemEnabled{"g_localItemEnabled"};
tes2::Hook<VehiclePoseFunction> g_setVehiclePose{"g_setVehiclePose", &poseSoldierInVehicle};

void poseSoldierInVehicle(IObject* soldier, uint32_t flags, const std::string& lowerBody,
                          const std::string& upperBody) {
  if (KsSoldierImpl* s = soldierObjectOf(soldier)) s->resetPose(flags, lowerBody, upperBody);
}

}  // namespace orka::ks
