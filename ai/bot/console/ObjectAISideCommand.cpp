// Object.aiSide: the side of the AI object of the object a level script has
// just placed or selected. Available only while that object has an AI object.
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "engine/world/IObjectManager.h"

namespace orka::ks::ai {

namespace {

using tes2::CKProperty;
using tes2::ConsoleFunction;

AIObjectAdapter* activeAIObject() {
  tes2::world::IObjectManager* objects = tes2::world::g_objectManager;
  return objects ? aiObjectOf(objects->getActiveObject()) : nullptr;
}
bool hasActiveAIObject() { return activeAIObject() != nullptr; }

tes2::ConsoleObject s_objectSideObject("Object", tes2::c_fullAccess);

// The AI object ignores the side it already has.
AIConsoleFunction s_objectAISide(
    aiCommandList(), "aiSide", CKProperty, "int",
    [](ConsoleFunction& c) { c.setResultInt(activeAIObject()->getSide()); },
    [](ConsoleFunction& c) { activeAIObject()->setSide(c.argInt(0)); }, hasActiveAIObject);

}  // namespace

}  // namespace orka::ks::ai
