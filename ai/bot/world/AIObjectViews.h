#pragma once
// Small look-ups the AI's parts and plug-ins share: the AI time, and the
// interfaces and components of a world object they read.
#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"

namespace orka::ks::ai {

// The AI clock's time; 0 while there is no clock.
inline float aiNow() { return AIClock::instance() ? AIClock::instance()->now() : 0.0f; }
// The AI clock's real time, on which budgets are measured; 0 without a clock.
inline double aiRealNow() { return AIClock::instance() ? AIClock::instance()->realTime() : 0.0; }

inline tes2::world::IPlayerControlObject* controlObjectOf(tes2::world::IObject* object) {
  return object ? static_cast<tes2::world::IPlayerControlObject*>(
                      object->queryInterface(tes2::world::IID_IPlayerControlObject))
                : nullptr;
}

inline tes2::world::IPhysicsNode* physicsNodeOf(tes2::world::IObject* object) {
  return object ? static_cast<tes2::world::IPhysicsNode*>(
                      object->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode))
                : nullptr;
}

// The AI data of a weapon (its component 9990004), or null.
inline AIWeaponData* weaponDataOf(tes2::world::IObject* weapon) {
  return weapon ? static_cast<AIWeaponData*>(static_cast<AIComponent*>(
                      weapon->getComponent(tes2::world::CIAiWeapon, tes2::world::CIAiWeapon)))
                : nullptr;
}

}  // namespace orka::ks::ai
