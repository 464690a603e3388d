#pragma once
// The game's template kinds. A kind's class id is also its property family:
// its templates answer queryTemplateInterface for it and for the families of
// the kinds it extends.
#include <cstdint>
#include <span>

#include "engine/core/ClassManager.h"

namespace orka::ks {

using tes2::ClassId;

constexpr ClassId CLSID_ItemTemplate = 38034;
constexpr ClassId CLSID_KitTemplate = 38038;
constexpr ClassId CLSID_AnimatedBundleTemplate = 38044;
constexpr ClassId CLSID_KsSoldierTemplate = 38035;
constexpr ClassId CLSID_FireArmsTemplate = 38036;
constexpr ClassId CLSID_HandFireArmsTemplate = 38039;
constexpr ClassId CLSID_ProjectileTemplate = 38037;
constexpr ClassId CLSID_FireArmsBundleTemplate = 38041;
constexpr ClassId CLSID_FlagTemplate = 38042;
constexpr ClassId CLSID_FlagBaseTemplate = 38050;
constexpr ClassId CLSID_ObjectSpawnerTemplate = 38049;
constexpr ClassId CLSID_PlayerControlObjectTemplate = 50370;
constexpr ClassId CLSID_SeatObjectTemplate = 50374;
constexpr ClassId CLSID_KitPartTemplate = 38051;
constexpr ClassId CLSID_ActiveKitPartTemplate = 38076;
constexpr ClassId CLSID_SupplyDepotTemplate = 38052;
constexpr ClassId CLSID_ControlPointTemplate = 38053;
constexpr ClassId CLSID_SonarObjectTemplate = 50377;
constexpr ClassId CLSID_ObstacleTemplate = 38063;
constexpr ClassId CLSID_AreaObjectTemplate = 38067;
constexpr ClassId CLSID_DestroyTargetObjectiveTemplate = 38070;
constexpr ClassId CLSID_ANDCompositeObjectiveTemplate = 38072;
constexpr ClassId CLSID_TimerObjectiveTemplate = 38075;
// The family every objective kind answers besides its own.
constexpr uint32_t c_objectiveFamily = 38069;

struct GameTemplateKind {
  const char* typeName;  // what scripts pass to ObjectTemplate.create
  const char* classIdString;
  ClassId classId;
  // Null until the kind is built: it then has no class row and no type name.
  tes2::ClassFactory factory;
  uint32_t families[6];  // answered, own first; 0 ends the list
};

// The 23 kinds in the order of the class list.
std::span<const GameTemplateKind> gameTemplateKinds();
// The kind of that class id, or null.
const GameTemplateKind* findGameTemplateKind(ClassId classId);
// Whether templates of the kind answer the family.
bool kindAnswersFamily(const GameTemplateKind& kind, uint32_t family);

}  // namespace orka::ks
