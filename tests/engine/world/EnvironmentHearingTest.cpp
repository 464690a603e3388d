// Whether the local player's place hears the environment: the control object
// found upward, and for vehicles the seat found below.
#include <gtest/gtest.h>

#include <map>

#include "WorldTestSupport.h"
#include "engine/world/EnvironmentHearing.h"
#include "engine/world/IPlayerControlObject.h"

namespace orka::tes2::world::test {
namespace {

// An object that answers the control-object interface (with itself as the
// token the game's answer is looked up by).
class ControlObject final : public PlayerObject {
 public:
  explicit ControlObject(IObjectTemplate* t) : PlayerObject(t) {}
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IPlayerControlObject) return static_cast<IObject*>(this);
    return PlayerObject::queryInterface(iid);
  }
};

class GameObjectsDouble final : public IEnvironmentHearingObjects {
 public:
  int32_t isVehicleControl(IBase* control) override { return vehicles.count(control) ? 1 : 0; }
  bool getSeatFlags(IObject* seat, uint32_t& flags) override {
    auto it = seats.find(seat);
    if (it == seats.end()) return false;
    flags = it->second;
    return true;
  }
  std::map<IBase*, int> vehicles;
  std::map<IObject*, uint32_t> seats;
};

class EnvironmentHearingTest : public ::testing::Test {
 protected:
  EnvironmentHearingTest() { setEnvironmentHearingObjects(&game); }
  ~EnvironmentHearingTest() override {
    setEnvironmentHearingObjects(nullptr);
    world.manager()->removeAllObjects();
    for (FakeTemplate* t : {soldierTemplate, vehicleTemplate, seatTemplate, partTemplate}) t->release();
  }
  ControlObject* vehicle() {
    auto* v = new ControlObject(vehicleTemplate);
    game.vehicles[static_cast<IObject*>(v)] = 1;
    return v;
  }
  IObject* seat(IObject* parent, uint32_t flags) {
    IObject* s = new PlayerObject(seatTemplate);
    parent->addChild(s);
    game.seats[s] = flags;
    return s;
  }
  IObject* part(IObject* parent) {
    IObject* p = new PlayerObject(partTemplate);
    parent->addChild(p);
    return p;
  }

  WorldEnvironment world;
  GameObjectsDouble game;
  FakeTemplate* soldierTemplate = new FakeTemplate("soldier", 50371);
  FakeTemplate* vehicleTemplate = new FakeTemplate("jeep", CLSID_PlayerControlObjectTemplate);
  FakeTemplate* seatTemplate = new FakeTemplate("seat", CLSID_SeatTemplate);
  FakeTemplate* partTemplate = new FakeTemplate("part", 38014);
};

TEST_F(EnvironmentHearingTest, SoldiersHearAndTheControlObjectIsFoundUpward) {
  auto* soldier = new ControlObject(soldierTemplate);
  EXPECT_EQ(environmentHearingOf(soldier), EnvironmentHearing::Hears);
  // A controlled object below the soldier finds his control object.
  IObject* carried = part(soldier);
  EXPECT_EQ(environmentHearingOf(carried), EnvironmentHearing::Hears);
  // No control object up the chain, no object, or no game answers: nothing decided.
  IObject* loose = new PlayerObject(partTemplate);
  EXPECT_EQ(environmentHearingOf(loose), EnvironmentHearing::Unknown);
  EXPECT_EQ(environmentHearingOf(nullptr), EnvironmentHearing::Unknown);
  setEnvironmentHearingObjects(nullptr);
  EXPECT_EQ(environmentHearingOf(soldier), EnvironmentHearing::Unknown);
  // Without a player manager there is no local player.
  EXPECT_EQ(localEnvironmentHearing(), EnvironmentHearing::Unknown);
}

TEST_F(EnvironmentHearingTest, VehiclesHearOnlyFromASeatWithFlag8) {
  // The seat as the first child: flag 8 hears, other flags do not.
  for (uint32_t flags : {8u, 9u, 0u, 1u, 0x100u}) {
    ControlObject* v = vehicle();
    seat(v, flags);
    EXPECT_EQ(environmentHearingOf(v), (flags & 8) ? EnvironmentHearing::Hears : EnvironmentHearing::Deaf) << flags;
  }
  // No child at all, or a seat that does not answer the seat interface.
  ControlObject* bare = vehicle();
  EXPECT_EQ(environmentHearingOf(bare), EnvironmentHearing::Deaf);
  IObject* mute = seat(bare, 8);
  game.seats.erase(mute);
  EXPECT_EQ(environmentHearingOf(bare), EnvironmentHearing::Deaf);
}

TEST_F(EnvironmentHearingTest, SeatSearchBelowTheVehicle) {
  // A seat among the first child's siblings.
  ControlObject* a = vehicle();
  part(a);
  seat(a, 8);
  EXPECT_EQ(environmentHearingOf(a), EnvironmentHearing::Hears);
  // A seat below the first child.
  ControlObject* b = vehicle();
  seat(part(b), 8);
  EXPECT_EQ(environmentHearingOf(b), EnvironmentHearing::Hears);
  // A disabled first child: its siblings are searched, its own children not.
  ControlObject* c = vehicle();
  IObject* off = part(c);
  seat(off, 8);
  off->setFlags(OFDisabled, 0);
  EXPECT_EQ(environmentHearingOf(c), EnvironmentHearing::Deaf);
  seat(c, 8);
  EXPECT_EQ(environmentHearingOf(c), EnvironmentHearing::Hears);
  // A first child that is another control object ends the search.
  ControlObject* d = vehicle();
  d->addChild(new ControlObject(vehicleTemplate));
  seat(d, 8);
  EXPECT_EQ(environmentHearingOf(d), EnvironmentHearing::Deaf);
}

}  // namespace
}  // namespace orka::tes2::world::test
