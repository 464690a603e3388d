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

// The class of a kind is named after it ("KitPart" → KitPartTemplate, class id
// CLSID_KitPartTemplate); the families follow the class id, base first.
#define KIND_ROW(typeName, className, name, ...)                                             \
  {typeName, "orka.tes2.world.ObjectTemplate." className, CLSID_##name##Template,             \
   &tes2::world::createTemplateClass<name##Template>, {CLSID_##name##Template, __VA_ARGS__}}
#define BUNDLE_KIND(name, ...) KIND_ROW(#name, #name, name, __VA_ARGS__ __VA_OPT__(, ) c_bundle, c_simple, c_template)
#define SIMPLE_KIND(name) KIND_ROW(#name, #name, name, c_simple, c_template)
#define OBJECTIVE_KIND(typeName, className, name) \
  KIND_ROW(typeName, className, name, c_objectiveFamily, c_simple, c_template)

// A kind joins the class list by giving its factory here.
const GameTemplateKind c_kinds[] = {
    BUNDLE_KIND(Item),
    BUNDLE_KIND(Kit, CLSID_ItemTemplate),
    BUNDLE_KIND(AnimatedBundle),
    BUNDLE_KIND(KsSoldier),
    BUNDLE_KIND(FireArms, CLSID_AnimatedBundleTemplate),
    BUNDLE_KIND(HandFireArms, CLSID_FireArmsTemplate, CLSID_AnimatedBundleTemplate),
    BUNDLE_KIND(Projectile),
    BUNDLE_KIND(FireArmsBundle),
    BUNDLE_KIND(Flag, CLSID_ItemTemplate),
    SIMPLE_KIND(FlagBase),
    SIMPLE_KIND(ObjectSpawner),
    BUNDLE_KIND(PlayerControlObject),
    BUNDLE_KIND(SeatObject),
    BUNDLE_KIND(KitPart),
    BUNDLE_KIND(ActiveKitPart, CLSID_KitPartTemplate),
    SIMPLE_KIND(SupplyDepot),
    BUNDLE_KIND(ControlPoint, CLSID_AnimatedBundleTemplate),
    BUNDLE_KIND(SonarObject),
    BUNDLE_KIND(Obstacle),
    BUNDLE_KIND(AreaObject),
    OBJECTIVE_KIND("DestroyTargetObjectiveTemplate", "DestroyTargetObjective", DestroyTargetObjective),
    OBJECTIVE_KIND("ANDCompositeObjectiveTemplate", "ANDCompositeObjective", ANDCompositeObjective),
    // Scripts say TimerObjectiveTemplate; the class keeps its older name.
    OBJECTIVE_KIND("TimerObjectiveTemplate", "TimerCompositeObjective", TimerObjective),
};

#undef KIND_ROW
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
