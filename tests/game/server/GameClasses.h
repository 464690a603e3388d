#pragma once
// The classes the server and client tests make by id, registered once for the
// whole run: the core module's event pool lives as long.
#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/net/GameEvent.h"
#include "game/events/GameEventTypes.h"
#include "game/module/GameModule.h"
#include "game/score/ScoreManager.h"

namespace orka::ks::test {

inline void registerGameClasses() {
  static tes2::IModule* core = nullptr;
  static bool done = [] {
    core = tes2::createCoreModule();
    tes2::g_classManager->registerModule(core);
    tes2::g_classManager->setDefaultClass(tes2::IID_IMemoryPool, tes2::CLSID_StandardMemoryPool);
    tes2::IModule* module = createScoreManagerModule();
    tes2::g_classManager->registerModule(module);
    module->release();
    // The server's class 121002 and the player class 50154.
    module = createGameModule();
    tes2::g_classManager->registerModule(module);
    module->release();
    return true;
  }();
  (void)done;
  if (!tes2::net::gameEventPool()) registerAllTypes();
}

}  // namespace orka::ks::test
