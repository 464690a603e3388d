// A press held over several of a client's actions acts once on the server,
// as the client predicted it, however its actions arrive: one after another,
// with a step between them for which none had come, or in a burst the server
// trims. The soldier's scoped rifle zooms once a press (its alternate fire
// waits for the button to be let go), so each press toggles the zoom once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/AsmState.h"
#include "engine/io/InputMaps.h"
#include "engine/io/InputState.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionBuffer.h"
#include "game/objects/FireArms.h"
#include "game/templates/GameEnumerations.h"
#include "tests/game/server/ServerLevel.h"

namespace orka::ks::test {
namespace {

using tes2::world::IObject;

class HeldButtons : public ServerLevel {
 protected:
  void SetUp() override {
    ServerLevel::SetUp();
    if (HasFatalFailure()) return;
    run("ObjectTemplate.create HandFireArms ScopedRifle\nObjectTemplate.itemIndex 1\n"
        "ObjectTemplate.zoomFov 0.35\nObjectTemplate.altFireOnce 1\n");
    IObject* made = spawn("ScopedRifle", soldierStart());
    rifle = dynamic_cast<FireArmsImpl*>(made);
    ASSERT_NE(rifle, nullptr);
    ASSERT_TRUE(soldier->addItem(made, 1));
    soldier->enableItem(1);
    // The rifle is raised: its activation has come.
    for (int32_t i = 0; i < 30; ++i) step();
  }

  // The client's actions, numbered on; true: the alternate fire held.
  void send(const std::vector<bool>& held) {
    for (bool alt : held) {
      tes2::io::PlayerInputState input;
      input.setHasInput(tes2::io::c_PIAltFire, true);
      input.values[tes2::io::c_PIAltFire] = alt ? 1.0f : 0.0f;
      tes2::net::PlayerAction action;
      action.fromInput(input);
      action.sequence = ++sequence;
      player->getActionBuffer()->push(action);
    }
  }

  FireArmsImpl* rifle = nullptr;
  int32_t sequence = 100;
};

TEST_F(HeldButtons, EachPressTogglesTheZoomOnceHoweverItsActionsArrive) {
  ASSERT_FALSE(rifle->isZoomed());
  struct Case {
    const char* what;
    // Per server tick: the actions that came before it, and its steps.
    std::vector<std::pair<std::vector<bool>, int32_t>> ticks;
  };
  const Case cases[] = {
      {"held over four actions, one a step", {{{true}, 1}, {{true}, 1}, {{true}, 1}, {{true}, 1}, {{false}, 1}}},
      // The third action is late: a step of the server comes between.
      {"held across a late action", {{{true}, 1}, {{true}, 1}, {{}, 1}, {{true, true}, 1}, {{false}, 3}}},
      {"held across two seconds without actions", {{{true}, 1}, {{}, 30}, {{true}, 1}, {{false}, 2}}},
      // A stalled client sends eight actions at once; the server keeps four.
      {"pressed in actions the trim drops", {{{false, true, true, true, false, false, false, false}, 1}, {{}, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool zoomed = rifle->isZoomed();
    for (const auto& [actions, steps] : c.ticks) {
      send(actions);
      for (int32_t i = 0; i < steps; ++i) step();
    }
    EXPECT_NE(rifle->isZoomed(), zoomed) << "one toggle";
    EXPECT_FALSE(rifle->getAltFireLock()) << "the press was let go";
  }
}

// Held longer than two seconds without a word from the client, the buttons
// are let go: the next press acts again.
TEST_F(HeldButtons, AClientSilentForTwoSecondsLetsGoOfItsButtons) {
  send({true});
  step();
  ASSERT_TRUE(rifle->isZoomed());
  for (int32_t i = 0; i < tes2::net::PlayerActionBuffer::c_heldRestSteps; ++i) step();
  EXPECT_TRUE(rifle->getAltFireLock()) << "held while its actions are late";
  step(2);
  EXPECT_FALSE(rifle->getAltFireLock());
  send({true, false});
  step(2);
  EXPECT_FALSE(rifle->isZoomed());
}

// The lie key's press is one action long (its key reports only the press).
// A step of the server for which the next action had not come read it again,
// and each such step stood the soldier up or laid him down once more: after
// the press he lay or stood by the count of those steps. With the sample's
// moves, lying down is lying at once and standing up standing at once.
TEST_F(HeldButtons, ALiePressLaysTheSoldierDownOnceAndStandsHimUpOnceHoweverLateTheNextAction) {
  tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  ASSERT_NE(machine, nullptr);
  machine->createState("Lb_Stand");
  machine->createState("Lb_StandToLie");
  machine->getState(machine->findStateIndex("Lb_StandToLie"))->setFlag(AsmIsLying);
  machine->createState("Lb_LieToStand");
  const int32_t toLie = machine->findStateIndex("Lb_StandToLie");
  const int32_t toStand = machine->findStateIndex("Lb_LieToStand");
  soldier->setAnimationState(KsSoldierImpl::c_lowerBody, "Lb_Stand", true);
  auto press = [&](bool lie) {
    tes2::io::PlayerInputState input;
    input.setHasInput(tes2::io::c_PILie, true);
    input.values[tes2::io::c_PILie] = lie ? 1.0f : 0.0f;
    tes2::net::PlayerAction action;
    action.fromInput(input);
    action.sequence = ++sequence;
    player->getActionBuffer()->push(action);
  };
  for (const int32_t late : {0, 1, 2, 3, 8}) {
    SCOPED_TRACE(std::to_string(late) + " steps before the action after the press");
    press(true);
    step();
    ASSERT_EQ(soldier->stance(), 2);
    step(late);
    press(false);
    step();
    EXPECT_EQ(soldier->stance(), 2);
    EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState, toLie);
    press(true);
    step();
    ASSERT_EQ(soldier->stance(), 0);
    step(late);
    press(false);
    step();
    EXPECT_EQ(soldier->stance(), 0);
    EXPECT_EQ(soldier->bodyStates[KsSoldierImpl::c_lowerBody].currentState, toStand);
  }
}

}  // namespace
}  // namespace orka::ks::test
