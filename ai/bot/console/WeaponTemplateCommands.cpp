// The weaponTemplate console object: the AI's data of a weapon, attached to
// world objects by name like an AI template, and its strength against each
// combat strength type.
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/world/AITemplateRegistries.h"

namespace orka::ks::ai {

namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

AIWeaponTemplateRegistry* weaponRegistry() { return AIWeaponTemplateRegistry::instance(); }
bool weaponRegistryExists() { return weaponRegistry() != nullptr; }
void* activeWeaponRecord() { return weaponRegistry() ? weaponRegistry()->getActiveObject() : nullptr; }
bool hasActiveWeapon() { return activeWeaponRecord() != nullptr; }
AIWeaponTemplate& activeWeapon() { return *static_cast<AIWeaponTemplate*>(activeWeaponRecord()); }

constexpr const char* c_weaponInputName = "tes2::io::PlayerInputMap";

#define WEAPON_VALUE(name, type, typeName, member)                                                                \
  AIValueRow {                                                                                                    \
    name, AIValueType::type, typeName, AIValueRow::Property,                                                      \
        +[](void* record) -> void* { return &static_cast<AIWeaponTemplate*>(record)->member; }, hasActiveWeapon \
  }

const AIValueRow c_weaponValues[] = {
    WEAPON_VALUE("burst", Bool, "bool", burst),
    WEAPON_VALUE("deviation", Float, "float", deviation),
    WEAPON_VALUE("indirect", Bool, "bool", indirect),
    WEAPON_VALUE("healing", Bool, "bool", healing),
    WEAPON_VALUE("useAimerOnly", Bool, "bool", useAimerOnly),
    WEAPON_VALUE("drag", Float, "float", drag),
    WEAPON_VALUE("minRange", Float, "float", minRange),
    WEAPON_VALUE("maxRange", Float, "float", maxRange),
    WEAPON_VALUE("weaponActivate", Input, c_weaponInputName, weaponActivate),
    WEAPON_VALUE("weaponFire", Input, c_weaponInputName, weaponFire),
    WEAPON_VALUE("isThrown", Bool, "bool", isThrown),
    WEAPON_VALUE("soundSphereRadius", Float, "float", soundSphereRadius),
    WEAPON_VALUE("exitVelocity", Float, "float", exitVelocity),
};

#undef WEAPON_VALUE

tes2::ConsoleObject s_weaponObject("weaponTemplate", c_aiOperatorAccess);

AIConsoleFunction s_weaponCreate(
    aiCommandList(), "create", CKMethod, "std::string", {"std::string"}, 1, 1,
    [](ConsoleFunction& c) { c.setResultText(weaponRegistry()->create(c.argText(0))); }, weaponRegistryExists);
AIConsoleFunction s_weaponActive(
    aiCommandList(), "active", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(weaponRegistry()->getActiveName()); },
    [](ConsoleFunction& c) { weaponRegistry()->setActive(c.argText(0)); }, weaponRegistryExists);

std::vector<std::unique_ptr<AIValueCommand>> s_weaponValues = makeValueCommands(c_weaponValues, activeWeaponRecord);

// Setting the time keeps its rate with it.
AIConsoleFunction s_weaponCorrectionTime(
    aiCommandList(), "deviationCorrectionTime", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(activeWeapon().getDeviationCorrectionTime()); },
    [](ConsoleFunction& c) { activeWeapon().setDeviationCorrectionTime(c.argFloat(0)); }, hasActiveWeapon);
// A word that names no strength type (6, "All") writes nothing and reads 0.
AIConsoleFunction s_weaponGetStrength(
    aiCommandList(), "getStrength", CKMethod, "int", {c_combatStrengthTypeName}, 1, 1,
    [](ConsoleFunction& c) { c.setResultInt(activeWeapon().getStrength(c.argInt(0))); }, hasActiveWeapon);
AIConsoleFunction s_weaponSetStrength(
    aiCommandList(), "setStrength", CKMethod, "void", {c_combatStrengthTypeName, "int"}, 2, 2,
    [](ConsoleFunction& c) { activeWeapon().setStrength(c.argInt(0), c.argInt(1)); }, hasActiveWeapon);

}  // namespace

}  // namespace orka::ks::ai
