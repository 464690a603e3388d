#include "game/templates/GameTemplateModule.h"

#include <string>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectTemplate.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/ProjectileTemplate.h"

namespace orka::ks {

namespace {

const std::pair<const char*, int32_t> c_constants[] = {
    {"c_True", 1},
    {"c_False", 0},
    {"c_KsSoldierStanding", 0},
    {"c_KsSoldierCrouching", 1},
    {"c_KsSoldierLying", 2},
    {"c_SstStand", 1},
    {"c_SstWalk", 2},
    {"c_SstRun", 3},
    {"c_SstJump", 4},
    {"c_SstToCrouch", 6},
    {"c_SstFromCrouch", 7},
    {"c_SstCrouchMove", 8},
    {"c_SstToCrawl", 9},
    {"c_SstStandUp", 10},
    {"c_SstCrawlMove", 11},
    {"c_SstToSwim", 12},
    {"c_SstSwim", 13},
    {"c_SstSwimStand", 14},
    {"c_SstFromSwim", 15},
    {"c_SstHitDamage", 19},
    {"c_SstKilled", 21},
    {"c_SstHealedByMedic", 22},
    {"c_SstClimbLadder", 23},
    {"c_SstOpenParachute", 16},
    {"c_SstFallingHigh", 17},
    {"c_SstParachuteLand", 18},
    {"c_AsmHideWeapon", 2},
    {"c_AsmLockFreeLook", 4},
    {"c_AsmIsSwimming", 8},
    {"c_AsmIsClimbing", 16},
    {"c_AsmIsCrouching", 32},
    {"c_AsmIsLying", 64},
    {"c_AsmLooping", 1},
    {"c_AsmPlayLooping", 1},
    {"c_AsmPlayOnce", 0},
    {"c_AsmFaceState", 0},
    {"c_AsmWeaponState", 1},
    {"c_SeatShowHalfBodySoldier", 1},
    {"c_SeatShowFullBodySoldier", 2},
    {"c_SeatShowHeadOfSoldier", 4},
    {"c_SeatShowStandingSoldier", 16},
    {"c_SeatIsOutside", 8},
    {"c_CGLandscape", 1},
    {"c_CGStaticObjects", 2},
    {"c_CGLadders", 4},
    {"c_CGProjectiles", 8},
};

// The order in which the short type names are filed.
constexpr ClassId c_typeOrder[] = {
    CLSID_AnimatedBundleTemplate,    CLSID_ItemTemplate,
    CLSID_KitTemplate,               CLSID_KsSoldierTemplate,
    CLSID_FireArmsTemplate,          CLSID_HandFireArmsTemplate,
    CLSID_ProjectileTemplate,        CLSID_FireArmsBundleTemplate,
    CLSID_FlagTemplate,              CLSID_FlagBaseTemplate,
    CLSID_ObjectSpawnerTemplate,     CLSID_PlayerControlObjectTemplate,
    CLSID_SeatObjectTemplate,        CLSID_KitPartTemplate,
    CLSID_ActiveKitPartTemplate,     CLSID_SupplyDepotTemplate,
    CLSID_ControlPointTemplate,      CLSID_SonarObjectTemplate,
    CLSID_ObstacleTemplate,          CLSID_AreaObjectTemplate,
    CLSID_DestroyTargetObjectiveTemplate, CLSID_ANDCompositeObjectiveTemplate,
    CLSID_TimerObjectiveTemplate,
};

}  // namespace

tes2::ConsoleCommandList& gameTemplateCommandList() { return tes2::getModuleCommandList("gametemplate"); }

std::span<const std::pair<const char*, int32_t>> gameConsoleConstants() { return c_constants; }

void GameTemplateModule::getClassList(std::vector<tes2::ClassEntry>& list) {
  for (const GameTemplateKind& kind : gameTemplateKinds())
    if (kind.factory) list.push_back({kind.classId, kind.classIdString, kind.factory});
}

void registerGameTemplateTypes() {
  if (!tes2::world::g_objectTemplateManager) return;
  for (ClassId classId : c_typeOrder) {
    const GameTemplateKind* kind = findGameTemplateKind(classId);
    if (kind && kind->factory) tes2::world::g_objectTemplateManager->registerTemplateType(classId, kind->typeName);
  }
}

bool GameTemplateModule::init() {
  projectilePool().create();
  createGameObjectPools();
  tes2::consoleDictionary().registerCommands(gameTemplateCommandList());
  registerGameTemplateTypes();
  for (const auto& [name, value] : c_constants) tes2::io::defineConsoleConstant(name, std::to_string(value));
  return true;
}

bool GameTemplateModule::shutdown() {
  tes2::consoleDictionary().unregisterCommands(gameTemplateCommandList());
  return true;
}

tes2::IModule* createGameTemplateModule() { return new GameTemplateModule(); }

}  // namespace orka::ks
