// The SpawnPointManager console object: level scripts select a group and set
// its properties; level designers list ids and show the hidden spawn objects.
#include "engine/core/ConsoleCommand.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/SpawnModule.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::ConsoleFunction;

bool managerExists() { return getSpawnPointManager() != nullptr; }
bool groupExists() { return managerExists() && getSpawnPointManager()->getCurrentGroup(); }
KsSpawnPointManager& manager() { return *getSpawnPointManager(); }
SpawnGroup& group() { return *getSpawnPointManager()->getCurrentGroup(); }

tes2::ConsoleObject s_spawnPointManager("SpawnPointManager", tes2::c_fullAccess);

ConsoleFunction s_group(
    spawnCommandList(), "group", CKProperty, "unsigned int",
    [](ConsoleFunction& c) { c.setResultUInt(manager().getCurrentGroupNumber()); },
    [](ConsoleFunction& c) { manager().selectGroup(c.argUInt(0)); }, &managerExists);
ConsoleFunction s_groupTeam(
    spawnCommandList(), "groupTeam", CKProperty, "int", [](ConsoleFunction& c) { c.setResultInt(group().team); },
    [](ConsoleFunction& c) {
      if (group().enableToChangeTeam) group().team = c.argInt(0);
    },
    &groupExists);
ConsoleFunction s_groupPos(
    spawnCommandList(), "groupPos", CKProperty, "Math::Vec3",
    [](ConsoleFunction& c) { c.setResultVec3(group().getPosition()); },
    [](ConsoleFunction& c) { group().position = c.argVec3(0); }, &groupExists);
ConsoleFunction s_groupIcon(
    spawnCommandList(), "groupIcon", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(group().icon); },
    [](ConsoleFunction& c) { group().icon = c.argText(0); }, &groupExists);
ConsoleFunction s_groupActive(
    spawnCommandList(), "groupActive", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(group().canSpawn(false)); },
    [](ConsoleFunction& c) { group().active = c.argBool(0); }, &groupExists);
ConsoleFunction s_groupEnableToChangeTeam(
    spawnCommandList(), "groupEnableToChangeTeam", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(group().enableToChangeTeam); },
    [](ConsoleFunction& c) { group().enableToChangeTeam = c.argBool(0); }, &groupExists);
ConsoleFunction s_onlyForAI(
    spawnCommandList(), "onlyForAI", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(group().onlyForAI); },
    [](ConsoleFunction& c) { group().onlyForAI = c.argBool(0); }, &groupExists);
ConsoleFunction s_onlyForHuman(
    spawnCommandList(), "onlyForHuman", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(group().onlyForHuman); },
    [](ConsoleFunction& c) { group().onlyForHuman = c.argBool(0); }, &groupExists);
ConsoleFunction s_showDummy(
    spawnCommandList(), "showDummy", CKMethod, "void", {"bool"}, 1, 1,
    [](ConsoleFunction& c) { manager().setShowDummy(c.argBool(0)); }, &managerExists);
ConsoleFunction s_createLines(
    spawnCommandList(), "createLines", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction&) { manager().collectLines(); }, &managerExists);
ConsoleFunction s_listSpawnPoints(
    spawnCommandList(), "listSpawnPoints", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(manager().listSpawnPoints()); }, &managerExists);
ConsoleFunction s_listControlPoints(
    spawnCommandList(), "listControlPoints", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(manager().listControlPoints()); }, &managerExists);
ConsoleFunction s_listObjectSpawners(
    spawnCommandList(), "listObjectSpawners", CKMethod, "std::string", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultText(manager().listObjectSpawners()); }, &managerExists);

}  // namespace

}  // namespace orka::ks
