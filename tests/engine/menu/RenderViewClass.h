#pragma once
// The GUI system makes its render view through the class registry: the rend
// module lists that class. Registered once per test program.
#include "engine/core/ClassManager.h"
#include "engine/rend/RendModule.h"

namespace orka::tes2::test {

inline void registerRenderViewClass() {
  static bool done = false;
  if (done || !g_classManager) return;
  IModule* rend = createRendModule();
  g_classManager->registerModule(rend);
  rend->release();
  done = true;
}

}  // namespace orka::tes2::test
