#pragma once
// A soldier, an item, a kit and a projectile with their networkables, made
// without templates, for the soldier-ghost fuzz target and its seeds.
#include <cstdint>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/net/Networkable.h"
#include "engine/world/BlockPool.h"
#include "engine/world/WorldModule.h"
#include "game/net/ItemNetworkable.h"
#include "game/net/KsSoldierNetworkable.h"
#include "game/net/ProjectileNetworkable.h"
#include "game/objects/Item.h"
#include "game/objects/Kit.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/Projectile.h"
#include "game/templates/ProjectileTemplate.h"

namespace orka::fuzz {

struct SoldierGhostsWorld {
  static constexpr int c_kinds = 4;

  // The objects live in pool blocks, which the leak checker does not scan:
  // each input makes and destroys its own.
  SoldierGhostsWorld() {
    prepare();
    objects[0] = new ks::KsSoldier(nullptr);
    objects[1] = new ks::Item(nullptr);
    objects[2] = new ks::Kit(nullptr);
    objects[3] = new ks::Projectile(nullptr);
    networkables[0] = make<ks::KsSoldierNetworkable>(objects[0]);
    networkables[1] = make<ks::ItemNetworkable>(objects[1]);
    networkables[2] = make<ks::KitNetworkable>(objects[2]);
    networkables[3] = make<ks::ProjectileNetworkable>(objects[3]);
  }
  ~SoldierGhostsWorld() {
    for (int i = 0; i < c_kinds; ++i) {
      if (networkables[i]) networkables[i]->release();
      if (objects[i]) objects[i]->destroy();
    }
  }
  SoldierGhostsWorld(const SoldierGhostsWorld&) = delete;
  SoldierGhostsWorld& operator=(const SoldierGhostsWorld&) = delete;

  // Once a process: a registry with the core and world classes in place of
  // the empty process-wide one (kept where it can still be reached), the
  // pools and three animation states.
  static void prepare() {
    using namespace orka::tes2;
    static IClassManager* previous = nullptr;
    if (previous) return;
    previous = g_classManager;
    g_classManager = createClassManager();
    IModule* modules[] = {createCoreModule(), world::createWorldObjectModule()};
    for (IModule* module : modules) {
      g_classManager->registerModule(module);
      module->release();
    }
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    world::createWorldObjectPools();
    net::createNetworkablePools();
    ks::createGameObjectPools();
    if (!ks::soldierPool().exists()) ks::soldierPool().create();
    if (!ks::projectilePool().exists()) ks::projectilePool().create();
    if (!geom::getAnimationStateMachine()) geom::initAnimationStateMachine();
    for (const char* name : {"Lb_Stand", "Lb_Run", "Ub_Aim"}) geom::getAnimationStateMachine()->createState(name);
  }

  template <class Kind>
  static tes2::net::Networkable* make(tes2::world::IObject* object) {
    if (!object) return nullptr;
    auto* kind = static_cast<Kind*>(tes2::net::createNetworkable<Kind>(tes2::net::CINetworkable, nullptr));
    if (kind && !kind->attach(object)) {
      kind->release();
      return nullptr;
    }
    if (kind) kind->setHoldLocalState(false);
    return kind;
  }
  bool complete() const {
    for (int i = 0; i < c_kinds; ++i)
      if (!objects[i] || !networkables[i]) return false;
    return true;
  }

  tes2::world::IObject* objects[c_kinds] = {};
  tes2::net::Networkable* networkables[c_kinds] = {};
};

}  // namespace orka::fuzz
