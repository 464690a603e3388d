#include "engine/geom/AnimationModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/geom/Skeleton.h"
#include "engine/io/OldConsole.h"

namespace orka::tes2::geom {

ConsoleCommandList& animationCommandList() { return getModuleCommandList("animation"); }

IModule* createAnimationModule() { return new AnimationModule(); }

bool AnimationModule::init() {
  consoleDictionary().registerCommands(animationCommandList());
  createSkeletonPools();
  io::defineConsoleConstant("c_True", "1");
  io::defineConsoleConstant("c_False", "0");
  io::defineConsoleConstant("c_AsmLooping", "1");
  io::defineConsoleConstant("c_AsmPlayOnce", "0");
  return true;
}

bool AnimationModule::shutdown() {
  consoleDictionary().unregisterCommands(animationCommandList());
  releaseSkeletonPools();
  return true;
}

}  // namespace orka::tes2::geom
