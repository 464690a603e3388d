#include "game/templates/GameTemplateKinds.h"

#include "engine/world/TemplateFactory.h"
#include "game/templates/ActiveKitPartTemplate.h"
#include "game/templates/AnimatedBundleTemplate.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/FireArmsBundleTemplate.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/FlagBaseTemplate.h"
#include "game/templates/FlagTemplate.h"
#include "game/templates/HandFireArmsTemplate.h"
#include "game/templates/ItemTemplate.h"
#include "game/templates/KitTemplate.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/PlayerControlObjectTemplate.h"
#include "game/templates/ProjectileTemplate.h"
#include "game/templates/SeatObjectTemplate.h"
#include "game/templates/ObjectSpawnerTemplate.h"
#include "game/templates/ObjectiveTemplates.h"
#include "game/templates/SmallBundleTemplates.h"
#include "game/templates/SupplyDepotTemplate.h"

namespace orka::ks {

namespace {

constexpr uint32_t c_template = 37999;
constexpr uint32_t c_simple = 38014;
constexpr uint32_t c_bundle = 38001;

#define BUNDLE_KIND(name, id) {#name, "orka.tes2.world.ObjectTemplate." #name, id, nullptr, {id, c_bundle, c_simple, c_template}}
#define EXTENDING_KIND(name, id, base) \
  {#name, "orka.tes2.world.ObjectTemplate." #name, id, nullptr, {id, base, c_bundle, c_simple, c_template}}
#define SIMPLE_KIND(name, id) {#name, "orka.tes2.world.ObjectTemplate." #name, id, nullptr, {id, c_simple, c_template}}
#define OBJECTIVE_KIND(typeName, className, id)                                                           \
  {typeName, "orka.tes2.world.ObjectTemplate." className, id, nullptr, {id, c_objectiveFamily, c_simple, \
                                                                        c_template}}

// A kind joins the class list by giving its factory here.
const GameTemplateKind c_kinds[] = {
    {"Item", "orka.tes2.world.ObjectTemplate.Item", CLSID_ItemTemplate,
     &tes2::world::createTemplateClass<ItemTemplate>, {CLSID_ItemTemplate, c_bundle, c_simple, c_template}},
    {"Kit", "orka.tes2.world.ObjectTemplate.Kit", CLSID_KitTemplate, &tes2::world::createTemplateClass<KitTemplate>,
     {CLSID_KitTemplate, CLSID_ItemTemplate, c_bundle, c_simple, c_template}},
    {"AnimatedBundle", "orka.tes2.world.ObjectTemplate.AnimatedBundle", CLSID_AnimatedBundleTemplate,
     &tes2::world::createTemplateClass<AnimatedBundleTemplate>,
     {CLSID_AnimatedBundleTemplate, c_bundle, c_simple, c_template}},
    {"KsSoldier", "orka.tes2.world.ObjectTemplate.KsSoldier", CLSID_KsSoldierTemplate,
     &tes2::world::createTemplateClass<KsSoldierTemplate>, {CLSID_KsSoldierTemplate, c_bundle, c_simple, c_template}},
    {"FireArms",
     "orka.tes2.world.ObjectTemplate.FireArms",
     CLSID_FireArmsTemplate,
     &tes2::world::createTemplateClass<FireArmsTemplate>,
     {CLSID_FireArmsTemplate, CLSID_AnimatedBundleTemplate, c_bundle, c_simple, c_template}},
    {"HandFireArms",
     "orka.tes2.world.ObjectTemplate.HandFireArms",
     CLSID_HandFireArmsTemplate,
     &tes2::world::createTemplateClass<HandFireArmsTemplate>,
     {CLSID_HandFireArmsTemplate, CLSID_FireArmsTemplate, CLSID_AnimatedBundleTemplate, c_bundle, c_simple,
      c_template}},
    {"Projectile",
     "orka.tes2.world.ObjectTemplate.Projectile",
     CLSID_ProjectileTemplate,
     &tes2::world::createTemplateClass<ProjectileTemplate>,
     {CLSID_ProjectileTemplate, c_bundle, c_simple, c_template}},
    {"FireArmsBundle",
     "orka.tes2.world.ObjectTemplate.FireArmsBundle",
     CLSID_FireArmsBundleTemplate,
     &tes2::world::createTemplateClass<FireArmsBundleTemplate>,
     {CLSID_FireArmsBundleTemplate, c_bundle, c_simple, c_template}},
    {"Flag", "orka.tes2.world.ObjectTemplate.Flag", CLSID_FlagTemplate, &tes2::world::createTemplateClass<FlagTemplate>,
     {CLSID_FlagTemplate, CLSID_ItemTemplate, c_bundle, c_simple, c_template}},
    {"FlagBase", "orka.tes2.world.ObjectTemplate.FlagBase", CLSID_FlagBaseTemplate,
     &tes2::world::createTemplateClass<FlagBaseTemplate>, {CLSID_FlagBaseTemplate, c_simple, c_template}},
    {"ObjectSpawner", "orka.tes2.world.ObjectTemplate.ObjectSpawner", CLSID_ObjectSpawnerTemplate, &tes2::world::createTemplateClass<ObjectSpawnerTemplate>, {CLSID_ObjectSpawnerTemplate, c_simple, c_template}},
    {"PlayerControlObject",
     "orka.tes2.world.ObjectTemplate.PlayerControlObject",
     CLSID_PlayerControlObjectTemplate,
     &tes2::world::createTemplateClass<PlayerControlObjectTemplate>,
     {CLSID_PlayerControlObjectTemplate, c_bundle, c_simple, c_template}},
    {"SeatObject",
     "orka.tes2.world.ObjectTemplate.SeatObject",
     CLSID_SeatObjectTemplate,
     &tes2::world::createTemplateClass<SeatObjectTemplate>,
     {CLSID_SeatObjectTemplate, c_bundle, c_simple, c_template}},
    {"KitPart", "orka.tes2.world.ObjectTemplate.KitPart", CLSID_KitPartTemplate,
     &tes2::world::createTemplateClass<KitPartTemplate>, {CLSID_KitPartTemplate, c_bundle, c_simple, c_template}},
    {"ActiveKitPart",
     "orka.tes2.world.ObjectTemplate.ActiveKitPart",
     CLSID_ActiveKitPartTemplate,
     &tes2::world::createTemplateClass<ActiveKitPartTemplate>,
     {CLSID_ActiveKitPartTemplate, CLSID_KitPartTemplate, c_bundle, c_simple, c_template}},
    {"SupplyDepot", "orka.tes2.world.ObjectTemplate.SupplyDepot", CLSID_SupplyDepotTemplate,
     &tes2::world::createTemplateClass<SupplyDepotTemplate>, {CLSID_SupplyDepotTemplate, c_simple, c_template}},
    {"ControlPoint",
     "orka.tes2.world.ObjectTemplate.ControlPoint",
     CLSID_ControlPointTemplate,
     &tes2::world::createTemplateClass<ControlPointTemplate>,
     {CLSID_ControlPointTemplate, CLSID_AnimatedBundleTemplate, c_bundle, c_simple, c_template}},
    {"SonarObject", "orka.tes2.world.ObjectTemplate.SonarObject", CLSID_SonarObjectTemplate, &tes2::world::createTemplateClass<SonarObjectTemplate>, {CLSID_SonarObjectTemplate, c_bundle, c_simple, c_template}},
    {"Obstacle", "orka.tes2.world.ObjectTemplate.Obstacle", CLSID_ObstacleTemplate, &tes2::world::createTemplateClass<ObstacleTemplate>, {CLSID_ObstacleTemplate, c_bundle, c_simple, c_template}},
    {"AreaObject", "orka.tes2.world.ObjectTemplate.AreaObject", CLSID_AreaObjectTemplate, &tes2::world::createTemplateClass<AreaObjectTemplate>, {CLSID_AreaObjectTemplate, c_bundle, c_simple, c_template}},
    {"DestroyTargetObjectiveTemplate", "orka.tes2.world.ObjectTemplate.DestroyTargetObjective", CLSID_DestroyTargetObjectiveTemplate, &tes2::world::createTemplateClass<DestroyTargetObjectiveTemplate>, {CLSID_DestroyTargetObjectiveTemplate, c_objectiveFamily, c_simple, c_template}},
    {"ANDCompositeObjectiveTemplate", "orka.tes2.world.ObjectTemplate.ANDCompositeObjective", CLSID_ANDCompositeObjectiveTemplate, &tes2::world::createTemplateClass<ANDCompositeObjectiveTemplate>, {CLSID_ANDCompositeObjectiveTemplate, c_objectiveFamily, c_simple, c_template}},
    // Scripts say TimerObjectiveTemplate; the class keeps its older name.
    {"TimerObjectiveTemplate", "orka.tes2.world.ObjectTemplate.TimerCompositeObjective", CLSID_TimerObjectiveTemplate, &tes2::world::createTemplateClass<TimerObjectiveTemplate>, {CLSID_TimerObjectiveTemplate, c_objectiveFamily, c_simple, c_template}},
};

#undef BUNDLE_KIND
#undef EXTENDING_KIND
#undef SIMPLE_KIND
#undef OBJECTIVE_KIND

}  // namespace

std::span<const GameTemplateKind> gameTemplateKinds() { return c_kinds; }

const GameTemplateKind* findGameTemplateKind(ClassId classId) {
  for (const GameTemplateKind& kind : c_kinds)
    if (kind.classId == classId) return &kind;
  return nullptr;
}

bool kindAnswersFamily(const GameTemplateKind& kind, uint32_t family) {
  for (uint32_t answered : kind.families) {
    if (answered == 0) break;
    if (answered == family) return true;
  }
  return false;
}

}  // namespace orka::ks
