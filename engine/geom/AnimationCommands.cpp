// Console object AnimationStateMachine: the 42 commands through which the
// animation scripts build the state machine. Each is a thin adapter to the
// machine (available once init has run) or to its active state (available
// while there is one).
#include "engine/core/ConsoleCommand.h"
#include "engine/geom/AnimationModule.h"
#include "engine/geom/AnimationStateMachine.h"

namespace orka::tes2::geom {
namespace {

using Call = ConsoleFunction;

ConsoleCommandList& list() { return animationCommandList(); }

bool machineExists() { return getAnimationStateMachine() != nullptr; }
bool stateExists() { return machineExists() && getAnimationStateMachine()->getActiveState(); }

AnimationStateMachine& machine() { return *getAnimationStateMachine(); }
AsmState& state() { return *getAnimationStateMachine()->getActiveState(); }

const std::string& text(Call& call, int i) { return call.argText(i); }

// A method of fixed argument count.
struct Command : ConsoleFunction {
  Command(const char* name, std::initializer_list<const char*> types, Execute execute, IsActive check)
      : ConsoleFunction(list(), name, CKMethod, "void", types, static_cast<int>(types.size()),
                        static_cast<int>(types.size()), execute, check) {}
};

void shakePair(Call& call, AsmShakePair AsmCameraShake::*pair) {
  state().setCameraShakePair(call.argInt(0), pair, call.argFloat(1), call.argFloat(2));
}
void shakeValue(Call& call, float AsmCameraShake::*field, bool enable) {
  state().setCameraShakeValue(call.argInt(0), field, call.argFloat(1), enable);
}

const char* const S = "std::string";

ConsoleObject s_object("AnimationStateMachine", c_fullAccess);

Command s_init("init", {}, [](Call&) { initAnimationStateMachine(); }, nullptr);
Command s_saveCache("saveAnimationCache", {}, [](Call&) { machine().saveAnimationCache(); }, machineExists);
Command s_speakSymbol("addSpeakConnectionSymbol", {S},
                      [](Call& c) { machine().addSpeakConnectionSymbol(text(c, 0)); }, machineExists);
Command s_writeSpeeds("writeAnimationSpeedChanges", {},
                      [](Call&) { machine().writeAnimationSpeedChanges(); }, machineExists);
Command s_createState("createState", {S}, [](Call& c) { machine().createState(text(c, 0)); }, machineExists);
Command s_copyState("copyState", {S, S, S, "float", S, "float"},
                    [](Call& c) {
                      machine().copyState(text(c, 0), text(c, 1), text(c, 2), c.argFloat(3), text(c, 4),
                                          c.argFloat(5));
                    },
                    machineExists);
Command s_copyState2("copyState2", {S, S}, [](Call& c) { machine().copyState2(text(c, 0), text(c, 1)); },
                     machineExists);
Command s_setActive("setActiveState", {S}, [](Call& c) { machine().setActiveState(text(c, 0)); },
                    machineExists);
Command s_saveAll("saveAll", {S}, [](Call& c) { machine().saveAll(text(c, 0)); }, machineExists);
Command s_debugMode("debugMode", {"bool"}, [](Call& c) { machine().debugMode = c.argBool(0); }, machineExists);
Command s_resetSkeleton("resetSkeleton", {}, [](Call&) { state().setResetSkeleton(); }, stateExists);
Command s_group("setAnimationGroup", {S}, [](Call& c) { state().setAnimationGroup(text(c, 0)); }, stateExists);
Command s_addAnimation("addAnimation", {S, "float", "bool"},
                       [](Call& c) { state().addAnimation(text(c, 0), c.argFloat(1), c.argBool(2)); },
                       stateExists);
Command s_removeXyz("removeXYZonAnimations", {"bool", "bool", "bool"},
                    [](Call& c) { state().setRemoveXYZ(c.argBool(0), c.argBool(1), c.argBool(2)); },
                    stateExists);
Command s_transition("addTransitionOne", {"int", "float", "float", S},
                     [](Call& c) { state().addTransition(c.argInt(0), c.argFloat(1), c.argFloat(2), text(c, 3)); },
                     stateExists);
Command s_toLatest("addToLatestTransition", {"int", "float", "float"},
                   [](Call& c) { state().addToLatestTransition(c.argInt(0), c.argFloat(1), c.argFloat(2)); },
                   stateExists);
Command s_whenDone("addTransitionWhenDone", {S}, [](Call& c) { state().addTransitionWhenDone(text(c, 0)); },
                   stateExists);
Command s_other("setOtherState", {"int", S}, [](Call& c) { state().setOtherState(c.argInt(0), text(c, 1)); },
                stateExists);
Command s_returnTo("returnToState", {S}, [](Call& c) { state().setReturnToState(text(c, 0)); }, stateExists);
Command s_idle("addIdle", {S}, [](Call& c) { state().addIdle(text(c, 0)); }, stateExists);
Command s_clearIdles("clearAllIdles", {}, [](Call&) { state().clearAllIdles(); }, stateExists);
Command s_speed("setSpeed", {"float", "float", "float"},
                [](Call& c) { state().setSpeed(c.argFloat(0), c.argFloat(1), c.argFloat(2)); }, stateExists);
Command s_random("addRandomTransition", {S}, [](Call& c) { state().addRandomTransition(text(c, 0)); },
                 stateExists);
Command s_morph("setMorphFactor", {"float"}, [](Call& c) { state().setMorphFactor(c.argFloat(0)); },
                stateExists);
Command s_info("setAnimationInfo", {"int", "float", "bool"},
               [](Call& c) { state().setAnimationInfo(c.argInt(0), c.argFloat(1), c.argBool(2)); }, stateExists);
Command s_flag("setFlag", {"int"}, [](Call& c) { state().setFlag(c.argInt(0)); }, stateExists);
Command s_item("addTransitionItem", {}, [](Call&) { state().setTransitionItem(); }, stateExists);
Command s_randomStart("setUseRandomStartTime", {"bool"},
                      [](Call& c) { state().setUseRandomStartTime(c.argBool(0)); }, stateExists);
Command s_sound("setSoundTrigger", {"int"}, [](Call& c) { state().setSoundTrigger(c.argInt(0)); }, stateExists);
Command s_pitch("setCameraShakePitch", {"int", "float", "float"},
                [](Call& c) { shakePair(c, &AsmCameraShake::pitch); }, stateExists);
Command s_yaw("setCameraShakeYaw", {"int", "float", "float"}, [](Call& c) { shakePair(c, &AsmCameraShake::yaw); },
              stateExists);
Command s_roll("setCameraShakeRoll", {"int", "float", "float"},
               [](Call& c) { shakePair(c, &AsmCameraShake::roll); }, stateExists);
Command s_leftRight("setCameraShakeLeftRight", {"int", "float", "float"},
                    [](Call& c) { shakePair(c, &AsmCameraShake::leftRight); }, stateExists);
Command s_upDown("setCameraShakeUpDown", {"int", "float", "float"},
                 [](Call& c) { shakePair(c, &AsmCameraShake::upDown); }, stateExists);
Command s_inOut("setCameraShakeInOut", {"int", "float", "float"},
                [](Call& c) { shakePair(c, &AsmCameraShake::inOut); }, stateExists);
Command s_fadeIn("setCameraShakeFadeIn", {"int", "float"},
                 [](Call& c) { shakeValue(c, &AsmCameraShake::fadeIn, true); }, stateExists);
Command s_fadeOut("setCameraShakeFadeOut", {"int", "float"},
                  [](Call& c) { shakeValue(c, &AsmCameraShake::fadeOut, true); }, stateExists);
Command s_minFactor("setCameraShakeMinFactor", {"int", "float"},
                    [](Call& c) { shakeValue(c, &AsmCameraShake::minFactor, true); }, stateExists);
Command s_timeToShake("setCameraShakeTimeToShake", {"int", "float"},
                      [](Call& c) { shakeValue(c, &AsmCameraShake::timeToShake, false); }, stateExists);
Command s_list("list", {}, [](Call&) {}, machineExists);
Command s_set1p("set1pAnimationSpeed", {S, "float"},
                [](Call& c) { machine().set1pAnimationSpeed(text(c, 0), c.argFloat(1)); }, machineExists);
Command s_set3p("set3pAnimationSpeed", {S, "float"},
                [](Call& c) { machine().set3pAnimationSpeed(text(c, 0), c.argFloat(1)); }, machineExists);

}  // namespace
}  // namespace orka::tes2::geom
