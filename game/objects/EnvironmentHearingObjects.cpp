#include "game/objects/EnvironmentHearingObjects.h"

#include "engine/world/EnvironmentHearing.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/ISeatObject.h"
#include "game/objects/PlayerControlObject.h"

namespace orka::ks {

namespace {

class GameHearingObjects final : public tes2::world::IEnvironmentHearingObjects {
 public:
  // Vehicle places are PlayerControlObjects; soldiers answer the interface too.
  int32_t isVehicleControl(tes2::IBase* control) override {
    auto* object = control ? tes2::queryAs<tes2::world::IObject>(control, tes2::world::IID_IObject) : nullptr;
    return positionObjectOf(object) ? 1 : 0;
  }
  bool getSeatFlags(tes2::world::IObject* seat, uint32_t& flags) override {
    auto* view = seat ? tes2::queryAs<ISeatObject>(seat, IID_ISeatObject) : nullptr;
    if (!view) return false;
    flags = view->getSeatFlags();
    return true;
  }
};

}  // namespace

void installEnvironmentHearingObjects() {
  static GameHearingObjects objects;
  tes2::world::setEnvironmentHearingObjects(&objects);
}

}  // namespace orka::ks
