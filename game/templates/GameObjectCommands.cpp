// The game's commands of the console objects Object (on the active object),
// Admin and Soldier (global settings).
#include <string>

#include "engine/core/ConsoleCommand.h"
#include "engine/core/Debug.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldFunctions.h"
#include "game/templates/GameObjectInterfaces.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/SoldierSettings.h"

namespace orka::ks {

SoldierSpeeds g_soldierSpeeds;
float g_collisionLatency = 0.1f;
float g_cameraShakeFactor = 0.0f;
bool g_renderLines = false;

namespace {

using tes2::ConsoleFunction;
using tes2::world::g_objectManager;

IObject* activeOfKind(tes2::ClassId kind) {
  IObject* active = g_objectManager ? g_objectManager->getActiveObject() : nullptr;
  return active && tes2::world::templateClassOf(active) == kind ? active : nullptr;
}

template <class Part>
Part* activeAs(tes2::ClassId kind) {
  return dynamic_cast<Part*>(activeOfKind(kind));
}

// Objects of the kind that do not (yet) have the game's code answer nothing.
bool spawnerActive() { return activeOfKind(CLSID_ObjectSpawnerTemplate) != nullptr; }
bool soldierActive() { return activeOfKind(CLSID_KsSoldierTemplate) != nullptr; }
bool areaActive() { return activeOfKind(CLSID_AreaObjectTemplate) != nullptr; }

IKsObjectSpawner* spawner() { return activeAs<IKsObjectSpawner>(CLSID_ObjectSpawnerTemplate); }
IKsSoldier* soldier() { return activeAs<IKsSoldier>(CLSID_KsSoldierTemplate); }

tes2::ConsoleCommandList& list() { return gameTemplateCommandList(); }

tes2::ConsoleObject s_object("Object", tes2::c_fullAccess);

ConsoleFunction s_setTeam(list(), "setTeam", tes2::CKMethod, "void", {"int"}, 1, 1,
                          [](ConsoleFunction& c) {
                            if (IKsObjectSpawner* s = spawner()) s->setTeam(c.argInt(0));
                          },
                          spawnerActive, true);
ConsoleFunction s_team(
    list(), "team", tes2::CKProperty, "int",
    [](ConsoleFunction& c) {
      if (IKsObjectSpawner* s = spawner()) c.setResultInt(s->getCurrentTeam());
    },
    [](ConsoleFunction& c) {
      if (IKsObjectSpawner* s = spawner()) {
        s->setTeamField(c.argInt(0));
        s->setCurrentTeam(c.argInt(0));
      }
    },
    spawnerActive, true);
ConsoleFunction s_setActive(list(), "setActive", tes2::CKMethod, "void", {"bool"}, 1, 1,
                            [](ConsoleFunction& c) {
                              if (IKsObjectSpawner* s = spawner()) s->setActive(c.argBool(0));
                            },
                            spawnerActive, true);
ConsoleFunction s_setOSId(list(), "setOSId", tes2::CKMethod, "void", {"int"}, 1, 1,
                          [](ConsoleFunction& c) {
                            if (IKsObjectSpawner* s = spawner()) s->setOSId(c.argInt(0));
                          },
                          spawnerActive, true);
ConsoleFunction s_getOSId(list(), "getOSId", tes2::CKMethod, "int", {}, 0, 0,
                          [](ConsoleFunction& c) {
                            IKsObjectSpawner* s = spawner();
                            c.setResultInt(s ? s->getOSId() : 0);
                          },
                          spawnerActive, true);
ConsoleFunction s_spawnOffset(
    list(), "spawnOffset", tes2::CKProperty, "Vec3",
    [](ConsoleFunction& c) {
      if (IKsObjectSpawner* s = spawner()) c.setResultVec3(s->getSpawnOffset());
    },
    [](ConsoleFunction& c) {
      if (IKsObjectSpawner* s = spawner()) s->setSpawnOffset(c.argVec3(0));
    },
    spawnerActive, true);

ConsoleFunction s_handleDamage(list(), "handleDamage", tes2::CKMethod, "void", {"float"}, 1, 1,
                               [](ConsoleFunction& c) {
                                 if (IKsSoldier* s = soldier()) s->handleDamage(c.argFloat(0));
                               },
                               soldierActive, true);
ConsoleFunction s_setFirstPerson(list(), "setFirstPerson", tes2::CKMethod, "void", {"bool"}, 1, 1,
                                 [](ConsoleFunction& c) {
                                   if (IKsSoldier* s = soldier()) s->setFirstPerson(c.argBool(0));
                                 },
                                 soldierActive, true);
ConsoleFunction s_addItem(
    list(), "addItem", tes2::CKMethod, "void", {"std::string", "int"}, 2, 2,
    [](ConsoleFunction& c) {
      IKsSoldier* s = soldier();
      auto* manager = tes2::world::g_objectTemplateManager.get();
      tes2::world::IObjectTemplate* t = manager ? manager->findTemplate(c.argText(0)) : nullptr;
      if (!s || !t) return;
      IObject* item = t->createObject();
      if (!item) return;
      item->start();
      // The soldier keeps the creation reference; an item it refused goes.
      if (!s->addItem(item, c.argInt(1))) {
        item->release();
        return;
      }
      s->enableItem(c.argInt(1));
    },
    soldierActive, true);
ConsoleFunction s_addKitByName(list(), "addKitByName", tes2::CKMethod, "void", {"std::string"}, 1, 1,
                               [](ConsoleFunction& c) {
                                 if (IKsSoldier* s = soldier()) s->addKitByName(c.argText(0));
                               },
                               soldierActive, true);
ConsoleFunction s_setAnimationState(list(), "setAnimationState", tes2::CKMethod, "void", {"int", "std::string"}, 2,
                                    2,
                                    [](ConsoleFunction& c) {
                                      if (IKsSoldier* s = soldier()) s->setAnimationState(c.argInt(0), c.argText(1), true);
                                    },
                                    soldierActive, true);
ConsoleFunction s_showAnimationStateInfo(list(), "showAnimationStateInfo", tes2::CKMethod, "void", {}, 0, 0,
                                         [](ConsoleFunction&) {}, soldierActive, true);
ConsoleFunction s_addAbsolutePoint(list(), "addAbsolutePoint", tes2::CKMethod, "void", {}, 0, 0,
                                   [](ConsoleFunction&) {
                                     if (auto* area = activeAs<IAreaPoints>(CLSID_AreaObjectTemplate))
                                       area->addPointAtCamera();
                                   },
                                   areaActive, true);

tes2::ConsoleObject s_objectAsDeclared("Object", tes2::c_fullAccess, true);
ConsoleFunction s_renderLines(
    list(), "renderLines", tes2::CKProperty, "bool", [](ConsoleFunction& c) { c.setResultBool(g_renderLines); },
    [](ConsoleFunction& c) { g_renderLines = c.argBool(0); });

tes2::ConsoleObject s_admin("Admin", tes2::c_fullAccess, true);
tes2::ConsoleVariableProperty s_collisionLatency(list(), "collisionLatency", &g_collisionLatency);

bool validStance(int32_t stance, const char* command) {
  if (stance >= 0 && stance <= 2) return true;
  ORKA_LOG(tes2::DTError) << "Soldier." << command << ": stance " << stance << " is not 0, 1 or 2";
  return false;
}

tes2::ConsoleObject s_soldier("Soldier", tes2::c_fullAccess, true);
ConsoleFunction s_setForwardSpeed(list(), "setForwardSpeed", tes2::CKMethod, "void", {"int", "float", "float"}, 3, 3,
                                  [](ConsoleFunction& c) {
                                    const int32_t stance = c.argInt(0);
                                    if (!validStance(stance, "setForwardSpeed")) return;
                                    g_soldierSpeeds.forward[stance][0] = c.argFloat(1);
                                    g_soldierSpeeds.forward[stance][1] = c.argFloat(2);
                                  });
ConsoleFunction s_setStrafeSpeed(list(), "setStrafeSpeed", tes2::CKMethod, "void", {"int", "float"}, 2, 2,
                                 [](ConsoleFunction& c) {
                                   const int32_t stance = c.argInt(0);
                                   if (validStance(stance, "setStrafeSpeed"))
                                     g_soldierSpeeds.strafe[stance] = c.argFloat(1);
                                 });
ConsoleFunction s_setWalkSpeedFactor(list(), "setWalkSpeedFactor", tes2::CKMethod, "void", {"float"}, 1, 1,
                                     [](ConsoleFunction& c) { g_soldierSpeeds.walkSpeedFactor = c.argFloat(0); });

tes2::ConsoleObject s_soldierEndUser("Soldier", tes2::c_endUserAccess, true);
ConsoleFunction s_cameraShakeFactor(
    list(), "cameraShakeFactor", tes2::CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(g_cameraShakeFactor); },
    [](ConsoleFunction& c) {
      const float value = c.argFloat(0);
      g_cameraShakeFactor = value > 1.0f ? 1.0f : (value < -1.0f ? -1.0f : value);
    });

}  // namespace

}  // namespace orka::ks
