// The console object MaterialManager: per-material properties of the selected
// material, the selected groups and the current cell, and the list dump.
#include <cmath>

#include "engine/core/ConsoleCommand.h"
#include "engine/world/physics/MaterialArmorModule.h"
#include "engine/world/physics/MaterialManager.h"

namespace orka::tes2::world {

namespace {

ConsoleCommandList& commands() { return materialCommandList(); }

IMaterialManager* manager() { return g_materialManager; }
MaterialEntry* entry() { return g_materialManager ? g_materialManager->getCurrentMaterialEntry() : nullptr; }
MaterialCell* cell() { return g_materialManager ? g_materialManager->getCurrentCell() : nullptr; }

bool hasManager() { return manager() != nullptr; }
bool hasMaterial() { return entry() != nullptr; }
bool hasCell() { return cell() != nullptr; }

// Whole numbers only, cut toward zero; out-of-range values saturate.
float wholeNumber(float value) { return std::isfinite(value) ? std::trunc(value) : value; }

ConsoleObject s_object("MaterialManager", c_fullAccess);

ConsoleFunction s_material(
    commands(), "material", CKProperty, "unsigned int",
    [](ConsoleFunction& call) { call.setResultUInt(manager()->getMaterial()); },
    [](ConsoleFunction& call) { manager()->setMaterial(call.argUInt(0)); }, &hasManager);
ConsoleFunction s_materialDefGroup(
    commands(), "materialDefGroup", CKProperty, "int",
    [](ConsoleFunction& call) { call.setResultInt(entry()->defGroup); },
    [](ConsoleFunction& call) { entry()->defGroup = call.argInt(0); }, &hasMaterial);
ConsoleFunction s_materialAttGroup(
    commands(), "materialAttGroup", CKProperty, "int",
    [](ConsoleFunction& call) { call.setResultInt(entry()->attGroup); },
    [](ConsoleFunction& call) { entry()->attGroup = call.argInt(0); }, &hasMaterial);
ConsoleFunction s_materialDamage(
    commands(), "materialDamage", CKProperty, "float",
    [](ConsoleFunction& call) { call.setResultFloat(entry()->damage); },
    [](ConsoleFunction& call) { entry()->damage = wholeNumber(call.argFloat(0)); }, &hasMaterial);
ConsoleFunction s_materialFriction(
    commands(), "materialFriction", CKProperty, "float",
    [](ConsoleFunction& call) { call.setResultFloat(entry()->friction); },
    [](ConsoleFunction& call) { entry()->friction = call.argFloat(0); }, &hasMaterial);
ConsoleFunction s_materialElasticity(
    commands(), "materialElasticity", CKProperty, "float",
    [](ConsoleFunction& call) { call.setResultFloat(entry()->elasticity); },
    [](ConsoleFunction& call) { entry()->elasticity = call.argFloat(0); }, &hasMaterial);
ConsoleFunction s_materialResistance(
    commands(), "materialResistance", CKProperty, "float",
    [](ConsoleFunction& call) { call.setResultFloat(entry()->resistance); },
    [](ConsoleFunction& call) { entry()->resistance = call.argFloat(0); }, &hasMaterial);
ConsoleFunction s_attGroup(
    commands(), "attGroup", CKProperty, "unsigned int",
    [](ConsoleFunction& call) { call.setResultUInt(manager()->getAttGroup()); },
    [](ConsoleFunction& call) { manager()->setAttGroup(call.argUInt(0)); }, &hasManager);
ConsoleFunction s_defGroup(
    commands(), "defGroup", CKProperty, "unsigned int",
    [](ConsoleFunction& call) { call.setResultUInt(manager()->getDefGroup()); },
    [](ConsoleFunction& call) { manager()->setDefGroup(call.argUInt(0)); }, &hasManager);
ConsoleFunction s_damageMod(
    commands(), "damageMod", CKProperty, "float",
    [](ConsoleFunction& call) { call.setResultFloat(cell()->damageMod); },
    [](ConsoleFunction& call) { cell()->damageMod = call.argFloat(0); }, &hasCell);
ConsoleFunction s_getDamageMod(
    commands(), "getDamageMod", CKMethod, "float", {"unsigned int", "unsigned int"}, 2, 2,
    [](ConsoleFunction& call) { call.setResultFloat(manager()->getDamageMod(call.argUInt(0), call.argUInt(1))); },
    &hasManager);
ConsoleFunction s_setEffectTemplate(
    commands(), "setEffectTemplate", CKMethod, "void", {"std::string", "float"}, 1, 2,
    [](ConsoleFunction& call) {
      MaterialCell* current = cell();
      if (!current) return;
      MaterialManager::addEffect(*current, call.argText(0), call.argumentCount() >= 2 ? call.argFloat(1) : 1.0f);
    },
    &hasCell);
ConsoleFunction s_setCell(
    commands(), "setCell", CKMethod, "void", {"unsigned int", "float", "std::string"}, 2, 3,
    [](ConsoleFunction& call) {
      if (call.argumentCount() >= 3)
        manager()->setCell(call.argUInt(0), call.argFloat(1), call.argText(2).c_str());
      else
        manager()->setCell(call.argUInt(0), call.argFloat(1));
    },
    &hasManager);
ConsoleFunction s_dumpMaterialList(
    commands(), "dumpMaterialList", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction&) { manager()->dumpMaterialList(); }, &hasManager);

}  // namespace

}  // namespace orka::tes2::world
