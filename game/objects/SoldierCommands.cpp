// The Object commands that address the active object when it is a soldier.
#include "engine/core/ConsoleCommand.h"
#include "engine/world/IObjectManager.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;

KsSoldierImpl* activeSoldier() {
  return tes2::world::g_objectManager ? soldierObjectOf(tes2::world::g_objectManager->getActiveObject()) : nullptr;
}
bool hasActiveSoldier() { return activeSoldier() != nullptr; }

tes2::ConsoleObject s_object("Object", tes2::c_fullAccess);

ConsoleFunction s_setFirstPerson(gameTemplateCommandList(), "setFirstPerson", tes2::CKMethod, "void", {"bool"}, 1, 1,
                                 [](ConsoleFunction& c) { activeSoldier()->setFirstPerson(c.argBool(0)); },
                                 &hasActiveSoldier, true);

}  // namespace

}  // namespace orka::ks
