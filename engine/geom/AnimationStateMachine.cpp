#include "engine/geom/AnimationStateMachine.h"

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/geom/BoneAnimation.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/io/StreamHolder.h"
#include "engine/iofile/PathSafety.h"

namespace orka::tes2::geom {

namespace {

// Lives until the next init or the end of the process; not destroyed at exit,
// where the clips would report to a memory accounting that is already gone.
AnimationStateMachine* s_machine = nullptr;

}  // namespace

AnimationStateMachine* getAnimationStateMachine() { return s_machine; }

void initAnimationStateMachine() {
  destroyAnimationStateMachine();
  s_machine = new AnimationStateMachine();
}

void destroyAnimationStateMachine() {
  delete s_machine;
  s_machine = nullptr;
}

bool AnimationStateMachine::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return compareNoCase(a, b) < 0;
}

AnimationStateMachine::AnimationStateMachine() { speakSymbolStates.fill(-1); }

// States go before the clips they point at.
AnimationStateMachine::~AnimationStateMachine() {
  activeState = nullptr;
  stateNames.clear();
  states.clear();
  registry.clear();
}

int32_t AnimationStateMachine::findStateIndex(const std::string& name) const {
  auto it = stateNames.find(name);
  return it == stateNames.end() ? c_asmNoState : it->second;
}

void AnimationStateMachine::createState(const std::string& name) {
  if (findStateIndex(name) != c_asmNoState) ORKA_LOG(DTError) << "createState. State already exists:" << name;
  auto index = static_cast<int32_t>(states.size());
  stateNames.emplace(name, index);
  states.push_back(std::make_unique<AsmState>(this, index, name));
  activeState = states.back().get();
}

void AnimationStateMachine::setActiveState(const std::string& name) {
  for (auto& state : states) {
    if (state->name == name) {
      activeState = state.get();
      return;
    }
  }
  io::OldConsole* console = io::getMainConsole();
  if (console && !console->getWorkingPath().empty())
    ORKA_LOG(DTError) << console->getWorkingPath() << " state not found: " << name;
}

void AnimationStateMachine::copyState(const std::string& newPart, const std::string& oldPart,
                                      const std::string& substitute0, float speed0,
                                      const std::string& substitute1, float speed1) {
  AsmState* source = getActiveState();
  if (newPart == oldPart || !source) return;
  std::string derivedName = source->name;
  if (!replaceAll(derivedName, oldPart, newPart) || findStateIndex(derivedName) != c_asmNoState) return;

  createState(derivedName);
  AsmState* derived = activeState;
  derived->copyFrom(*source);
  for (AsmTransition& t : derived->transitions) replaceAll(t.targetName, oldPart, newPart);
  for (AsmIdle& idle : derived->idles) replaceAll(idle.name, oldPart, newPart);
  replaceAll(derived->returnToName, oldPart, newPart);
  replaceAll(derived->whenDoneName, oldPart, newPart);
  for (std::string& other : derived->otherStateNames) replaceAll(other, oldPart, newPart);

  size_t sourceSlots = source->animationSlots.size();
  bool oneSlotWholeBody = sourceSlots == 1 && !startsWithNoCase(derivedName, "ub_", 3);
  for (size_t i = 0; i < sourceSlots && i < 2; ++i) {
    const AsmAnimationSlot slot = source->animationSlots[i];
    std::string fileName = slot.entry ? slot.entry->fileName : "";
    bool second = oneSlotWholeBody || i == 1;
    replaceAll(fileName, oldPart, second ? substitute1 : substitute0);
    derived->addAnimation(fileName, second ? speed1 : speed0, slot.looping);
  }
  if (derived->animationSlots.empty() && sourceSlots > 0) {
    // Withdrawn: none of its animations could be loaded.
    stateNames.erase(derivedName);
    states.pop_back();
  }
  activeState = source;
}

void AnimationStateMachine::copyState2(const std::string& newPart, const std::string& oldPart) {
  AsmState* source = getActiveState();
  if (!source) return;
  float speeds[2] = {0.0f, 0.0f};
  for (size_t i = 0; i < source->animationSlots.size() && i < 2; ++i) speeds[i] = source->animationSlots[i].speed;
  copyState(newPart, oldPart, newPart, speeds[0], newPart, speeds[1]);
}

void AnimationStateMachine::addSpeakConnectionSymbol(const std::string& text) {
  int symbol = text.empty() ? 0 : static_cast<signed char>(text[0]);
  if (symbol < 0 || symbol >= c_speakSymbols) {
    ORKA_LOG(DTError) << "addSpeakConnectionSymbol not found:" << text;
    return;
  }
  speakSymbolStates[symbol] = static_cast<int32_t>(states.size()) - 1;
  if (states.empty()) ORKA_LOG(DTError) << "addSpeakConnectionSymbol no active state for symbol:" << text;
}

int32_t AnimationStateMachine::getSpeakConnectionState(int32_t symbol) const {
  if (symbol < 0 || symbol >= c_speakSymbols) return -1;
  return speakSymbolStates[symbol];
}

void AnimationStateMachine::setAnimationSpeeds(const std::string& name, float speed0, float speed1) {
  AsmState* state = getState(findStateIndex(name));
  if (!state) return;
  auto& slots = state->animationSlots;
  if (speed0 != c_keepSpeed && slots.size() > 0) slots[0].speed = speed0;
  if (speed1 != c_keepSpeed && slots.size() > 1) slots[1].speed = speed1;
}

bool AnimationStateMachine::saveAll(const std::string& path) {
  if (!io::isPathInsideGameTree(path)) {
    ORKA_LOG(DTError) << "AnimationStateMachine.saveAll refused a path outside the game folders: " << path;
    return false;
  }
  io::StreamHolder holder;
  if (!io::g_fileManager || !holder.open(path, 0, 2, 0)) return false;
  // The machine has no script of its own to write.
  return true;
}

}  // namespace orka::tes2::geom
