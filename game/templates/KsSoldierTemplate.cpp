// Soldier templates: skeleton, bone bindings, part records, default animation
// states and the family's property commands.
#include "game/templates/KsSoldierTemplate.h"

#include "engine/core/Debug.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/Skeleton.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "engine/world/IObjectTemplate.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/TemplateSkeleton.h"

namespace orka::ks {

using tes2::Vec3;
using tes2::world::IObjectTemplate;

namespace {

using tes2::ConsoleFunction;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

KsSoldierTemplate* soldier(IObjectTemplate* t) { return static_cast<KsSoldierTemplate*>(t); }

// A method of the family that takes exactly its listed arguments.
struct SoldierMethod final : TemplatePropertyCommand {
  SoldierMethod(const char* name, std::initializer_list<const char*> argumentTypes, Access run)
      : TemplatePropertyCommand(gameTemplateCommandList(), name, CLSID_KsSoldierTemplate, "void", argumentTypes,
                                static_cast<int>(argumentTypes.size()), static_cast<int>(argumentTypes.size()), run) {}
};

// A text property reached through the template's virtual getter and setter.
class SoldierTextProperty final : public TemplatePropertyCommand {
 public:
  using Get = std::string (KsSoldierTemplate::*)();
  using Set = void (KsSoldierTemplate::*)(const std::string&);

  SoldierTextProperty(const char* name, Get get, Set set)
      : TemplatePropertyCommand(gameTemplateCommandList(), name, CLSID_KsSoldierTemplate, "std::string", nullptr,
                                nullptr),
        m_get(get),
        m_set(set) {}

 protected:
  void read(IObjectTemplate* target) override { setResultText((soldier(target)->*m_get)()); }
  void write(IObjectTemplate* target) override { (soldier(target)->*m_set)(argText(0)); }

 private:
  Get m_get;
  Set m_set;
};

#define SOLDIER_FIELD(command, typeName, field)                                                  \
  TemplateFieldProperty<KsSoldierTemplate, decltype(KsSoldierTemplate::field)> s_##command(      \
      gameTemplateCommandList(), #command, CLSID_KsSoldierTemplate, typeName, &KsSoldierTemplate::field);
#define SOLDIER_TEXT(command, accessor) \
  SoldierTextProperty s_##command(#command, &KsSoldierTemplate::get##accessor, &KsSoldierTemplate::set##accessor);

SoldierMethod s_createSkeleton("createSkeleton", {"std::string"},
                               [](ConsoleFunction& c, IObjectTemplate* t) { soldier(t)->createSkeleton(c.argText(0)); });
SoldierMethod s_bindToSkeletonPart("bindToSkeletonPart", {"std::string", "int"},
                                   [](ConsoleFunction& c, IObjectTemplate* t) {
                                     soldier(t)->bindToSkeletonPart(c.argText(0), c.argInt(1));
                                   });
SoldierMethod s_setPoseCameraPos("setPoseCameraPos", {"int", "Vec3"}, [](ConsoleFunction& c, IObjectTemplate* t) {
  soldier(t)->setPoseCameraPos(c.argInt(0), c.argVec3(1));
});
SoldierMethod s_setSkeletonCollisionBone("setSkeletonCollisionBone", {"std::string", "float", "float", "int"},
                                         [](ConsoleFunction& c, IObjectTemplate* t) {
                                           soldier(t)->setSkeletonCollisionBone(c.argText(0), c.argFloat(1),
                                                                                c.argFloat(2), c.argInt(3));
                                         });
SoldierMethod s_setIsFirstPersonPart("setIsFirstPersonPart", {"int"}, [](ConsoleFunction& c, IObjectTemplate* t) {
  soldier(t)->setIsFirstPersonPart(c.argInt(0));
});
SoldierMethod s_setLodDistance("setLodDistance", {"float"},
                               [](ConsoleFunction& c, IObjectTemplate* t) { soldier(t)->lodDistance = c.argFloat(0); });
SoldierMethod s_setLodValue("setLodValue", {"float"},
                            [](ConsoleFunction& c, IObjectTemplate* t) { soldier(t)->setLodValue(c.argFloat(0)); });
SoldierMethod s_setAnimationState("setAnimationState", {"int", "std::string"},
                                  [](ConsoleFunction& c, IObjectTemplate* t) {
                                    soldier(t)->setAnimationState(c.argInt(0), c.argText(1));
                                  });
SoldierMethod s_setTurnLeftRightAngle("setTurnLeftRightAngle", {"float", "float"},
                                      [](ConsoleFunction& c, IObjectTemplate* t) {
                                        soldier(t)->turnLeftRightAngle = {c.argFloat(0), c.argFloat(1)};
                                      });
SoldierMethod s_setPointUpDownAngle("setPointUpDownAngle", {"float", "float"},
                                    [](ConsoleFunction& c, IObjectTemplate* t) {
                                      soldier(t)->pointUpDownAngle = {c.argFloat(0), c.argFloat(1)};
                                    });
SoldierMethod s_setLiePointUpDownAngle("setLiePointUpDownAngle", {"float", "float"},
                                       [](ConsoleFunction& c, IObjectTemplate* t) {
                                         soldier(t)->liePointUpDownAngle = {c.argFloat(0), c.argFloat(1)};
                                       });
SoldierMethod s_setCharacterHeight("setCharacterHeight", {"float"}, [](ConsoleFunction& c, IObjectTemplate* t) {
  soldier(t)->characterHeight = c.argFloat(0);
});
SOLDIER_FIELD(center1pHands, "Math::Vec3", center1pHands)
SoldierMethod s_set1pFov("set1pFov", {"float"},
                         [](ConsoleFunction& c, IObjectTemplate* t) { soldier(t)->firstPersonFov = c.argFloat(0); });
SoldierMethod s_setParachuteDrag("setParachuteDrag", {"float"},
                                 [](ConsoleFunction& c, IObjectTemplate* t) { soldier(t)->parachuteDrag = c.argFloat(0); });
SoldierMethod s_setParachuteSpeed("setParachuteSpeed", {"float"}, [](ConsoleFunction& c, IObjectTemplate* t) {
  soldier(t)->parachuteSpeed = c.argFloat(0);
});
SOLDIER_FIELD(healFactor, "float", healFactor)
SOLDIER_FIELD(selfHealFactor, "float", selfHealFactor)
SOLDIER_FIELD(repairFactor, "float", repairFactor)
SOLDIER_FIELD(repairDistance, "float", repairDistance)
SOLDIER_FIELD(disarmMinesDistance, "float", disarmMinesDistance)
SOLDIER_FIELD(healDistance, "float", healDistance)
// The running id decides who heals whom: soldiers heal those whose template carries the same id.
TemplatePropertyCommand s_id(
    gameTemplateCommandList(), "id", CLSID_KsSoldierTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(t->getId()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { t->setId(c.argInt(0)); });
SOLDIER_TEXT(soldierStandingIcon, SoldierStandingIcon)
SOLDIER_TEXT(soldierCrouchIcon, SoldierCrouchIcon)
SOLDIER_TEXT(soldierProneIcon, SoldierProneIcon)
SOLDIER_TEXT(controlPointIcon, ControlPointIcon)
SOLDIER_TEXT(minimapIcon, MinimapIcon)
SOLDIER_TEXT(ticketIcon, TicketIcon)
SOLDIER_TEXT(teamFlagIcon, TeamFlagIcon)
SOLDIER_TEXT(radioLanguage, RadioLanguage)
SOLDIER_FIELD(slowDownMod, "float", slowDownMod)

#undef SOLDIER_FIELD
#undef SOLDIER_TEXT

}  // namespace

KsSoldierTemplate::~KsSoldierTemplate() { delete m_skeleton; }

tes2::IBase* KsSoldierTemplate::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_ISoldierItemKey) return &m_itemKeyPart;
  return BundleTemplate::queryInterface(iid);
}

namespace {

const char* const c_resolvedTemplates[6] = {"ExpPackProjectile", "ExpPack",    "Detonator",
                                            "MedPack",           "RepairPack", "LandmineProjectile"};
const char* const c_movementStates[9] = {"Lb_StrafeLeft",      "Lb_StrafeRight",     "StopClimbing",
                                         "Lb_ClimbLadderExit", "Lb_ClimbLadderEnd1", "Lb_ParachuteFall",
                                         "Ub_ParachuteFall",   "Lb_ExplosionForward", "Lb_ExplosionBackward"};
const char* const c_cameraShakes[4] = {"BigExplosion", "FireMachineGunShake", "HitShake", "DieShake"};
const char* const c_hitStates[9] = {"Ub_HitLie",        "Lb_HitChestCrouch", "Lb_HitBackCrouch",
                                    "Ub_HitChestCrouch", "Ub_HitBackCrouch",  "Lb_HitChestStand",
                                    "Lb_HitBackStand",   "Ub_HitChestStand",  "Ub_HitBackStand"};
const char* const c_dieStates[SoldierResolvedIndexes::c_dieStates] = {
    "Lb_DieLie",        "Ub_DieLie",        "Lb_DieChestCrouch", "Lb_DieBackCrouch", "Ub_DieChestCrouch",
    "Ub_DieBackCrouch", "Lb_DieChestStand", "Lb_DieBackStand",   "Ub_DieChestStand", "Ub_DieBackStand",
    "Lb_ParachuteDie",  "Ub_ParachuteDie",  "Lb_DieSwim",        "Ub_DieSwim",       "Lb_DieSlow",
    "Ub_DieSlow",       "Lb_DieHead",       "Ub_DieHead",        "Lb_DieByVehicle",  "Ub_DieByVehicle"};
const char* const c_upperDefaults[3] = {"Ub_StandAim", "Ub_Crouch", "Ub_Lie"};
const char* const c_vehicleStates[3] = {"Lb_SitInVehicle", "Ub_SitInVehicle", "Lb_StandInVehicle"};

template <size_t N>
void lookUpStates(const tes2::geom::AnimationStateMachine& machine, const char* const (&names)[N],
                  int32_t (&out)[N]) {
  for (size_t i = 0; i < N; ++i) out[i] = machine.findStateIndex(names[i]);
}

}  // namespace

void KsSoldierTemplate::resolveIndexes() {
  SoldierResolvedIndexes& r = m_resolved;
  if (r.templateIds[0] != -1) return;
  const struct {
    const char* name;
    const char* missing;
    int32_t* out;
  } bones[] = {{"Bip01 Spine", "Bip01 Spine1 not found", &r.spineBone},
               {"Bip01 Head", "Bip01 Head not found", &r.headBone},
               {"Bip01 R Hand", "Bip01 R Hand not found", &r.rightHandBone}};
  for (const auto& bone : bones) {
    const uint16_t index = m_skeleton ? findScriptBone(*m_skeleton, bone.name) : tes2::geom::Skeleton::c_noBone;
    *bone.out = index == tes2::geom::Skeleton::c_noBone ? -1 : index;
    if (*bone.out == -1) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << bone.missing;
  }
  if (tes2::world::g_objectTemplateManager) {
    for (int i = 0; i < 6; ++i)
      if (IObjectTemplate* t = tes2::world::g_objectTemplateManager->findTemplate(c_resolvedTemplates[i]))
        r.templateIds[i] = t->getId();
  }
  if (const tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine()) {
    lookUpStates(*machine, c_movementStates, r.movementStates);
    lookUpStates(*machine, c_cameraShakes, r.cameraShakes);
    lookUpStates(*machine, c_hitStates, r.hitStates);
    lookUpStates(*machine, c_dieStates, r.dieStates);
    lookUpStates(*machine, c_upperDefaults, r.upperDefaults);
    lookUpStates(*machine, c_vehicleStates, r.vehicleStates);
  }
  for (int i = 0; i < SoldierResolvedIndexes::c_dieStates; ++i)
    if (r.dieStates[i] == -1) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "die state not found nr:" << i;
}

IObjectTemplate* KsSoldierTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_KsSoldierTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

void KsSoldierTemplate::createSkeleton(const std::string& path) {
  tes2::geom::Skeleton* loaded = loadTemplateSkeleton(path);
  delete m_skeleton;
  m_skeleton = loaded;
}

void KsSoldierTemplate::bindToSkeletonPart(const std::string& boneName, int32_t copyLinks) {
  if (!m_skeleton) return;
  const uint16_t bone = findScriptBone(*m_skeleton, boneName);
  if (bone == tes2::geom::Skeleton::c_noBone) return;
  m_boneBindings.push_back({lastChildIndex(), bone, copyLinks});
}

void KsSoldierTemplate::setSkeletonCollisionBone(const std::string& boneName, float radius, float shift,
                                                 int32_t hitValue) {
  if (!m_skeleton) return;
  const int id = findScriptBoneName(boneName);
  if (id < 0) return;
  m_skeleton->setCollisionBone(static_cast<uint16_t>(id), radius, shift, hitValue);
}

SoldierPartRecord* KsSoldierTemplate::lastChildRecord() {
  const int32_t index = lastChildIndex();
  if (index < 0) return nullptr;
  if (m_partRecords.size() <= static_cast<size_t>(index)) m_partRecords.resize(static_cast<size_t>(index) + 1);
  return &m_partRecords[static_cast<size_t>(index)];
}

void KsSoldierTemplate::setIsFirstPersonPart(int32_t mode) {
  if (SoldierPartRecord* record = lastChildRecord()) record->firstPerson = mode;
}

void KsSoldierTemplate::setLodValue(float value) {
  if (SoldierPartRecord* record = lastChildRecord()) record->lodValue = value;
}

void KsSoldierTemplate::setAnimationState(int32_t layer, const std::string& stateName) {
  const tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine();
  if (!machine) return;
  // The name is looked up before the layer is tested.
  const int32_t index = machine->findStateIndex(stateName);
  if (index == -1) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "default init state not found: " << stateName;
    return;
  }
  if (layer == 0 || layer == 1) defaultAnimationStates[layer] = index;
}

bool KsSoldierTemplate::setPoseCameraPos(int32_t stance, const Vec3& position) {
  if (stance < 0 || stance >= c_stanceCount) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "setPoseCameraPos: stance " << stance << " is not 0, 1 or 2";
    return false;
  }
  poseCameraPos[stance] = position;
  return true;
}

}  // namespace orka::ks
