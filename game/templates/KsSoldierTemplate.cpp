// Soldier templates: skeleton, bone bindings, part records, default animation
// states and the family's property commands.
#include "game/templates/KsSoldierTemplate.h"

#include "engine/core/Debug.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/Skeleton.h"
#include "engine/world/TemplatePropertyCommand.h"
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
    ORKA_LOG_AT(tes2::DTError, "", 0, "") << "default init state not found: " << stateName;
    return;
  }
  if (layer == 0 || layer == 1) defaultAnimationStates[layer] = index;
}

bool KsSoldierTemplate::setPoseCameraPos(int32_t stance, const Vec3& position) {
  if (stance < 0 || stance >= c_stanceCount) {
    ORKA_LOG_AT(tes2::DTError, "", 0, "") << "setPoseCameraPos: stance " << stance << " is not 0, 1 or 2";
    return false;
  }
  poseCameraPos[stance] = position;
  return true;
}

}  // namespace orka::ks
