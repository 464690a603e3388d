// The kitTemplate console object: the AI's data of a soldier kit type, found
// by the AI by kit type and by name.
#include <sstream>

#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/world/AIKitTemplateRegistry.h"

namespace orka::ks::ai {

namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

AIKitTemplateRegistry* kitRegistry() { return AIKitTemplateRegistry::instance(); }
bool kitRegistryExists() { return kitRegistry() != nullptr; }
void* activeKitRecord() { return kitRegistry() ? kitRegistry()->getActiveTemplate() : nullptr; }
bool hasActiveKit() { return activeKitRecord() != nullptr; }
AIKitTemplate& activeKit() { return *static_cast<AIKitTemplate*>(activeKitRecord()); }

std::string writtenKitType(KitType type) {
  std::ostringstream out;
  out << type;
  return out.str();
}

#define KIT_VALUE(name, member)                                                                              \
  AIValueRow {                                                                                               \
    name, AIValueType::Bool, "bool", AIValueRow::Property,                                                   \
        +[](void* record) -> void* { return &static_cast<AIKitTemplate*>(record)->member; }, hasActiveKit \
  }

const AIValueRow c_kitValues[] = {
    KIT_VALUE("allowedAllied", allowedAllied),
    KIT_VALUE("allowedAxis", allowedAxis),
};

#undef KIT_VALUE

tes2::ConsoleObject s_kitObject("kitTemplate", c_aiOperatorAccess);

// A word that names no kit type is refused and keeps the active template.
AIConsoleFunction s_kitCreate(
    aiCommandList(), "create", CKMethod, "std::string", {"std::string", c_kitTypeName}, 2, 2,
    [](ConsoleFunction& c) { c.setResultText(kitRegistry()->create(c.argText(0), c.argInt(1))); }, kitRegistryExists);
AIConsoleFunction s_kitActive(
    aiCommandList(), "active", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(kitRegistry()->getActiveName()); },
    [](ConsoleFunction& c) { kitRegistry()->setActive(c.argText(0)); }, kitRegistryExists);
// Indexes and types outside the arrays write nothing and read 0.
AIConsoleFunction s_kitGetStrategic(
    aiCommandList(), "getStrategicStrength", CKMethod, "int", {"int"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultInt(activeKit().getStrategicStrength(c.argInt(0))); }, hasActiveKit);
AIConsoleFunction s_kitSetStrategic(
    aiCommandList(), "setStrategicStrength", CKMethod, "void", {"int", "int"}, 2, 2,
    [](ConsoleFunction& c) { activeKit().setStrategicStrength(c.argInt(0), c.argInt(1)); }, hasActiveKit);
AIConsoleFunction s_kitGetBattle(
    aiCommandList(), "getBattleStrength", CKMethod, "int", {c_combatStrengthTypeName}, 1, 1,
    [](ConsoleFunction& c) { c.setResultInt(activeKit().getBattleStrength(c.argInt(0))); }, hasActiveKit);
AIConsoleFunction s_kitSetBattle(
    aiCommandList(), "setBattleStrength", CKMethod, "void", {c_combatStrengthTypeName, "int"}, 2, 2,
    [](ConsoleFunction& c) { activeKit().setBattleStrength(c.argInt(0), c.argInt(1)); }, hasActiveKit);
AIConsoleFunction s_kitGetType(aiCommandList(), "getType", CKMethod, c_kitTypeName, {}, 0, 0,
                               [](ConsoleFunction& c) { c.setResultText(writtenKitType(activeKit().getKitType())); },
                               hasActiveKit);

std::vector<std::unique_ptr<AIValueCommand>> s_kitValues = makeValueCommands(c_kitValues, activeKitRecord);

}  // namespace

}  // namespace orka::ks::ai
