// The AITemplatePlugIn console object: create and select named plug-ins, and
// read and set the values of the active one. A value command is available
// only while the active plug-in is of its kind, so a name such as coverValue
// on a Mobile plug-in is unknown to the console.
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/world/AITemplateRegistries.h"

namespace orka::ks::ai {

namespace {

using tes2::CKMethod;
using tes2::CKProperty;
using tes2::CKReadOnlyProperty;
using tes2::ConsoleFunction;
using Base = AIControlInfoPlugInBase;

AITemplatePlugInRegistry* plugInRegistry() { return AITemplatePlugInRegistry::instance(); }
bool plugInRegistryExists() { return plugInRegistry() != nullptr; }
void* activePlugIn() { return plugInRegistry() ? plugInRegistry()->getActiveObject() : nullptr; }

// The active plug-in is of the kind (and, for the 3d commands, a 3d one).
template <int Kind, bool Only3d = false>
bool plugInOfKind() {
  const AITemplatePlugIn* plugIn = static_cast<AITemplatePlugIn*>(activePlugIn());
  return plugIn && plugIn->getKindIndex() == Kind && (!Only3d || plugIn->is3d());
}

template <class Kind>
Kind& activePlugInOf() {
  return static_cast<Kind&>(*static_cast<AITemplatePlugIn*>(activePlugIn()));
}

#define PLUGIN_VALUE(Kind, only3d, name, type, typeName, shape, member)                                   \
  AIValueRow {                                                                                             \
    name, AIValueType::type, typeName, AIValueRow::shape,                                                  \
        +[](void* record) -> void* { return &static_cast<Kind&>(*static_cast<AITemplatePlugIn*>(record)).member; }, \
        &plugInOfKind<Kind::c_kindIndex, only3d>                                                           \
  }
#define PLUGIN_FLOAT(Kind, name, member) PLUGIN_VALUE(Kind, false, name, Float, "float", Property, member)
#define PLUGIN_INPUT(Kind, only3d, name, member) \
  PLUGIN_VALUE(Kind, only3d, name, Input, c_playerInputMapName, Property, member)
#define CONTROL_FLOAT(name, index) PLUGIN_FLOAT(Base, name, values[Base::index])

const AIValueRow c_plugInValues[] = {
    PLUGIN_FLOAT(AICoverPlugIn, "coverValue", coverValue),
    PLUGIN_FLOAT(AICoverPlugIn, "transparency", transparency),
    PLUGIN_VALUE(AIPhysicalPlugIn, false, "setStrType", StrengthType, c_combatStrengthTypeName, Setter, strengthType),
    PLUGIN_VALUE(AIMobilePlugIn, false, "vehicleNumber", Int, "int", Property, vehicleNumber),
    PLUGIN_FLOAT(AIMobilePlugIn, "maxSpeed", maxSpeed),
    PLUGIN_FLOAT(AIMobilePlugIn, "lodHeight", lodHeight),
    PLUGIN_FLOAT(AIMobilePlugIn, "turnRadius", turnRadius),
    PLUGIN_FLOAT(AIMobilePlugIn, "coverSearchRadius", coverSearchRadius),
    PLUGIN_FLOAT(AIMobilePlugIn, "avoidCollisionLookAhead", avoidCollisionLookAhead),
    PLUGIN_VALUE(AIMobilePlugIn, false, "isTurnable", Bool, "bool", Property, isTurnable),
    PLUGIN_VALUE(AIUnitPlugIn, false, "equipmentType", Int, "int", Property, equipmentType),
    PLUGIN_INPUT(AIUnitPlugIn, false, "selectKey", selectKey),
    PLUGIN_VALUE(AIUnitPlugIn, false, "setUseNoPathfindingToGetToObject", Bool, "bool", Setter, noPathfindingToObject),
    PLUGIN_VALUE(AIUnitPlugIn, false, "setHasExposedSoldier", Bool, "bool", Setter, hasExposedSoldier),
    PLUGIN_VALUE(AIUnitPlugIn, false, "setAlwaysTargetSoldier", Bool, "bool", Setter, alwaysTargetSoldier),
    PLUGIN_VALUE(AIArmamentPlugIn, false, "setIsAntiAircraft", Bool, "bool", Setter, isAntiAircraft),
    CONTROL_FLOAT("throttleSensitivity", c_throttleSensitivity),
    CONTROL_FLOAT("pitchSensitivity", c_pitchSensitivity),
    CONTROL_FLOAT("rollSensitivity", c_rollSensitivity),
    CONTROL_FLOAT("yawSensitivity", c_yawSensitivity),
    CONTROL_FLOAT("throttleLookAhead", c_throttleLookAhead),
    CONTROL_FLOAT("pitchLookAhead", c_pitchLookAhead),
    CONTROL_FLOAT("rollLookAhead", c_rollLookAhead),
    CONTROL_FLOAT("yawLookAhead", c_yawLookAhead),
    CONTROL_FLOAT("throttleScale", c_throttleScale),
    CONTROL_FLOAT("pitchScale", c_pitchScale),
    CONTROL_FLOAT("rollScale", c_rollScale),
    CONTROL_FLOAT("yawScale", c_yawScale),
    CONTROL_FLOAT("lookVerticalSensitivity", c_lookVerticalSensitivity),
    CONTROL_FLOAT("lookHorizontalSensitivity", c_lookHorizontalSensitivity),
    CONTROL_FLOAT("lookVerticalLookAhead", c_lookVerticalLookAhead),
    CONTROL_FLOAT("lookHorizontalLookAhead", c_lookHorizontalLookAhead),
    CONTROL_FLOAT("lookVerticalScale", c_lookVerticalScale),
    CONTROL_FLOAT("lookHorizontalScale", c_lookHorizontalScale),
    PLUGIN_FLOAT(Base, "maxSpeedBumpinessFallOff", maxSpeedBumpinessFallOff),
    PLUGIN_INPUT(Base, false, "driveThrottleControl", driveThrottleControl),
    PLUGIN_INPUT(Base, false, "driveTurnControl", driveTurnControl),
    PLUGIN_INPUT(Base, false, "aimVerticalControl", aimVerticalControl),
    PLUGIN_INPUT(Base, false, "aimHorizontalControl", aimHorizontalControl),
    PLUGIN_INPUT(Base, false, "lookVerticalControl", lookVerticalControl),
    PLUGIN_INPUT(Base, false, "lookHorizontalControl", lookHorizontalControl),
    PLUGIN_VALUE(AIControlInfo3dPlugIn, true, "maxClimbAngle", Float, "float", Property, maxClimbAngle),
    PLUGIN_VALUE(AIControlInfo3dPlugIn, true, "maxRollAngle", Float, "float", Property, maxRollAngle),
    PLUGIN_INPUT(AIControlInfo3dPlugIn, true, "driveRollControl", driveRollControl),
    PLUGIN_INPUT(AIControlInfo3dPlugIn, true, "drivePitchControl", drivePitchControl),
    PLUGIN_INPUT(AIControlInfo3dPlugIn, true, "aimThrottleControl", aimThrottleControl),
    PLUGIN_INPUT(AIControlInfo3dPlugIn, true, "aimRollControl", aimRollControl),
};

#undef CONTROL_FLOAT
#undef PLUGIN_INPUT
#undef PLUGIN_FLOAT
#undef PLUGIN_VALUE

constexpr int c_mobile = AIMobilePlugIn::c_kindIndex;
constexpr int c_unit = AIUnitPlugIn::c_kindIndex;
constexpr int c_controlInfo = Base::c_kindIndex;

tes2::ConsoleObject s_plugInObject("AITemplatePlugIn", c_aiOperatorAccess, true);

AIConsoleFunction s_plugInCreate(
    aiCommandList(), "create", CKMethod, "std::string", {"std::string", "std::string"}, 2, 2,
    [](ConsoleFunction& c) { c.setResultText(plugInRegistry()->create(c.argText(0), c.argText(1))); },
    plugInRegistryExists);
AIConsoleFunction s_plugInActive(
    aiCommandList(), "active", CKProperty, "std::string",
    [](ConsoleFunction& c) { c.setResultText(plugInRegistry()->getActiveName()); },
    [](ConsoleFunction& c) { plugInRegistry()->setActive(c.argText(0)); }, plugInRegistryExists);

std::vector<std::unique_ptr<AIValueCommand>> s_plugInValues = makeValueCommands(c_plugInValues, activePlugIn);

AIConsoleFunction s_plugInGetStrType(
    aiCommandList(), "getStrType", CKMethod, "int", {}, 0, 0,
    [](ConsoleFunction& c) { c.setResultInt(activePlugInOf<AIPhysicalPlugIn>().strengthType); },
    plugInOfKind<AIPhysicalPlugIn::c_kindIndex>);
// The pairs are given first value first.
AIConsoleFunction s_plugInSoundSphere(
    aiCommandList(), "setSoundSphereRadius", CKMethod, "void", {"float", "float"}, 2, 2,
    [](ConsoleFunction& c) { activePlugInOf<AIMobilePlugIn>().soundSphereRadius = {c.argFloat(0), c.argFloat(1)}; },
    plugInOfKind<c_mobile>);
AIConsoleFunction s_plugInHearing(
    aiCommandList(), "setHearingProbability", CKMethod, "void", {"float", "float"}, 2, 2,
    [](ConsoleFunction& c) { activePlugInOf<AIMobilePlugIn>().hearingProbability = {c.argFloat(0), c.argFloat(1)}; },
    plugInOfKind<c_mobile>);
// An index outside the arrays writes nothing.
AIConsoleFunction s_plugInBattleStrength(
    aiCommandList(), "setBattleStrength", CKMethod, "void", {c_combatStrengthTypeName, "int"}, 2, 2,
    [](ConsoleFunction& c) { activePlugInOf<AIUnitPlugIn>().setBattleStrength(c.argInt(0), c.argInt(1)); },
    plugInOfKind<c_unit>);
AIConsoleFunction s_plugInStrategicStrength(
    aiCommandList(), "setStrategicStrength", CKMethod, "void", {"int", "int"}, 2, 2,
    [](ConsoleFunction& c) { activePlugInOf<AIUnitPlugIn>().setStrategicStrength(c.argInt(0), c.argInt(1)); },
    plugInOfKind<c_unit>);
AIConsoleFunction s_plugInDriveControls(
    aiCommandList(), "driveControls", CKReadOnlyProperty, "int",
    [](ConsoleFunction& c) { c.setResultInt(int32_t(activePlugInOf<Base>().driveControls())); }, nullptr,
    plugInOfKind<c_controlInfo>);
AIConsoleFunction s_plugInAimControls(
    aiCommandList(), "aimControls", CKReadOnlyProperty, "int",
    [](ConsoleFunction& c) { c.setResultInt(int32_t(activePlugInOf<Base>().aimControls())); }, nullptr,
    plugInOfKind<c_controlInfo>);
AIConsoleFunction s_plugInLookControls(
    aiCommandList(), "lookControls", CKReadOnlyProperty, "int",
    [](ConsoleFunction& c) { c.setResultInt(int32_t(activePlugInOf<Base>().lookControls())); }, nullptr,
    plugInOfKind<c_controlInfo>);
AIConsoleFunction s_plugInMinRotation(
    aiCommandList(), "setCameraRelativeMinRotationDeg", CKMethod, "void", {"tes2::Vec3"}, 1, 1,
    [](ConsoleFunction& c) { activePlugInOf<Base>().setCameraRelativeMinRotationDeg(c.argVec3(0)); },
    plugInOfKind<c_controlInfo>);
AIConsoleFunction s_plugInMaxRotation(
    aiCommandList(), "setCameraRelativeMaxRotationDeg", CKMethod, "void", {"tes2::Vec3"}, 1, 1,
    [](ConsoleFunction& c) { activePlugInOf<Base>().setCameraRelativeMaxRotationDeg(c.argVec3(0)); },
    plugInOfKind<c_controlInfo>);

}  // namespace

}  // namespace orka::ks::ai
