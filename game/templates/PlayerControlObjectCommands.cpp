// The 45 property commands of the player control object family (50370), in
// their registration order: identity, exits, vehicle kind, submarine and
// camera, with the HUD's among them.
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/PlayerControlObjectTemplate.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;
using namespace tes2::world;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

PlayerControlObjectTemplate* pco(IObjectTemplate* t) { return static_cast<PlayerControlObjectTemplate*>(t); }

// A property through the interface's getter and setter.
#define PCO_PROPERTY(command, typeName, getter, setter, result, argument)                   \
  TemplatePropertyCommand s_##command(                                                       \
      gameTemplateCommandList(), #command, CLSID_PlayerControlObjectTemplate, typeName,      \
      [](ConsoleFunction& c, IObjectTemplate* t) { c.result(pco(t)->getter()); },            \
      [](ConsoleFunction& c, IObjectTemplate* t) { pco(t)->setter(c.argument(0)); });
// A property bound to a plain field.
#define PCO_FIELD(command, typeName, field)                                                              \
  TemplateFieldProperty<PlayerControlObjectTemplate, decltype(PlayerControlObjectTemplate::field)> s_##command( \
      gameTemplateCommandList(), #command, CLSID_PlayerControlObjectTemplate, typeName,                        \
      &PlayerControlObjectTemplate::field);
// A method of fixed arguments that cannot be read.
#define PCO_METHOD(command, ...)                                                                         \
  TemplatePropertyCommand s_##command(gameTemplateCommandList(), #command, CLSID_PlayerControlObjectTemplate, \
                                      "void", __VA_ARGS__);

#define PCO_INT(command, getter, setter) PCO_PROPERTY(command, "int", getter, setter, setResultInt, argInt)
#define PCO_FLOAT(command, getter, setter) PCO_PROPERTY(command, "float", getter, setter, setResultFloat, argFloat)
#define PCO_BOOL(command, getter, setter) PCO_PROPERTY(command, "bool", getter, setter, setResultBool, argBool)
#define PCO_TEXT(command, getter, setter) \
  PCO_PROPERTY(command, "std::string", getter, setter, setResultText, argText)

PCO_INT(pcoId, getPcoId, setPcoId)
// The flag word reads as a signed int; its setter ors.
TemplatePropertyCommand s_pcoFlags(
    gameTemplateCommandList(), "pcoFlags", CLSID_PlayerControlObjectTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(static_cast<int32_t>(pco(t)->getPcoFlags())); },
    [](ConsoleFunction& c, IObjectTemplate* t) { pco(t)->setPcoFlags(static_cast<uint32_t>(c.argInt(0))); });
PCO_METHOD(setSoldierExitLocation, {"Vec3", "Vec3"}, 2, 2, [](ConsoleFunction& c, IObjectTemplate* t) {
  pco(t)->setSoldierExitLocation(c.argVec3(0), c.argVec3(1));
})
PCO_INT(GUIIndex, getGUIIndex, setGUIIndex)
PCO_TEXT(vehicleIcon, getVehicleIcon, setVehicleIcon)
PCO_PROPERTY(vehicleIconPos, "Vec2", getVehicleIconPos, setVehicleIconPos, setResultVec2, argVec2)
PCO_INT(numberOfWeaponIcons, getNumberOfWeaponIcons, setNumberOfWeaponIcons)
PCO_TEXT(primaryAmmoIcon, getPrimaryAmmoIcon, setPrimaryAmmoIcon)
PCO_TEXT(secondaryAmmoIcon, getSecondaryAmmoIcon, setSecondaryAmmoIcon)
PCO_BOOL(hasTurretIcon, getHasTurretIcon, setHasTurretIcon)
PCO_TEXT(crossHairIcon, getCrossHairIcon, setCrossHairIcon)
PCO_METHOD(setPrimaryAmmoBar, {"orka::tes2::world::AmmoBar"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
  pco(t)->setPrimaryAmmoBar(static_cast<AmmoBar>(c.argInt(0)));
})
PCO_METHOD(setSecondaryAmmoBar, {"orka::tes2::world::AmmoBar"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
  pco(t)->setSecondaryAmmoBar(static_cast<AmmoBar>(c.argInt(0)));
})
PCO_METHOD(setCrossHairType, {"orka::tes2::world::CrossHairType"}, 1, 1,
           [](ConsoleFunction& c, IObjectTemplate* t) {
             pco(t)->setCrossHairType(static_cast<CrossHairType>(c.argInt(0)));
           })
PCO_METHOD(setVehicleCategory, {"orka::tes2::world::VehicleCategory"}, 1, 1,
           [](ConsoleFunction& c, IObjectTemplate* t) {
             pco(t)->setVehicleCategory(static_cast<VehicleCategory>(c.argInt(0)));
           })
PCO_METHOD(setVehicleType, {"orka::tes2::world::VehicleType"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
  pco(t)->setVehicleType(static_cast<VehicleType>(c.argInt(0)));
})
PCO_METHOD(setToolTipType, {"orka::tes2::world::ToolTipType"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
  pco(t)->setToolTipType(static_cast<ToolTipType>(c.argInt(0)));
})
PCO_METHOD(setMinimapIcon, {"std::string"}, 1, 1,
           [](ConsoleFunction& c, IObjectTemplate* t) { pco(t)->setMinimapIcon(c.argText(0)); })
PCO_METHOD(setMinimapIconSize, {"int"}, 1, 1,
           [](ConsoleFunction& c, IObjectTemplate* t) { pco(t)->setMinimapIconSize(c.argInt(0)); })
PCO_BOOL(artPos, getArtPos, setArtPos)
PCO_FLOAT(dirBarXScale, getDirBarXScale, setDirBarXScale)
PCO_FLOAT(dirBarYScaleAbove, getDirBarYScaleAbove, setDirBarYScaleAbove)
PCO_FLOAT(dirBarYScaleBelow, getDirBarYScaleBelow, setDirBarYScaleBelow)
PCO_FLOAT(dirBarRotate, getDirBarRotate, setDirBarRotate)
PCO_FLOAT(dirBarYScaleMin, getDirBarYScaleMin, setDirBarYScaleMin)
PCO_FLOAT(dirBarYScaleMax, getDirBarYScaleMax, setDirBarYScaleMax)
PCO_PROPERTY(nameTagOffset, "Vec3", getNameTagOffset, setNameTagOffset, setResultVec3, argVec3)
PCO_FIELD(hasRestrictedExit, "bool", hasRestrictedExit)
PCO_FIELD(altSoldierExitPosition, "Vec3", altSoldierExitPosition)
PCO_METHOD(addPcoPosId, {"int"}, 1, 1,
           [](ConsoleFunction& c, IObjectTemplate* t) { pco(t)->addPcoPosId(c.argInt(0)); })
PCO_BOOL(subPos, getSubPos, setSubPos)
PCO_BOOL(sonarPos, getSonarPos, setSonarPos)
PCO_METHOD(submarineData, {"float", "float", "float", "float", "float", "float", "float"}, 7, 7,
           [](ConsoleFunction& c, IObjectTemplate* t) {
             pco(t)->setSubmarineData({c.argFloat(0), c.argFloat(1), c.argFloat(2), c.argFloat(3), c.argFloat(4),
                                       c.argFloat(5), c.argFloat(6)});
           })
PCO_FLOAT(submarineHudDepthModifier, getSubmarineHudDepthModifier, setSubmarineHudDepthModifier)
PCO_FLOAT(submarineHudDirModifier, getSubmarineHudDirModifier, setSubmarineHudDirModifier)
PCO_FIELD(exitSpeedMod, "float", exitSpeedMod)
PCO_FIELD(disableSpawnPointsOnEnter, "bool", disableSpawnPointsOnEnter)
PCO_FIELD(dontClearTeamOnExit, "bool", dontClearTeamOnExit)
PCO_FIELD(destroyOnExit, "bool", destroyOnExit)
PCO_FIELD(damageForBeingOutSideWorld, "float", damageForBeingOutSideWorld)
// Read and written by name; an unknown word stores the command's last value.
TemplatePropertyCommand s_vehicleCameraShake(
    gameTemplateCommandList(), "vehicleCameraShake", CLSID_PlayerControlObjectTemplate, "CameraShakeTriggers",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(pco(t)->getVehicleCameraShake()); },
    [](ConsoleFunction& c, IObjectTemplate* t) {
      pco(t)->setVehicleCameraShake(static_cast<CameraShakeTriggers>(c.argInt(0)));
    });
PCO_FLOAT(vehicleFov, getVehicleFov, setVehicleFov)
PCO_FIELD(cameraDelayTime, "float", cameraDelayTime)
PCO_FIELD(cameraDelayDistance, "float", cameraDelayDistance)
PCO_FIELD(forwardMod, "float", forwardMod)

#undef PCO_PROPERTY
#undef PCO_FIELD
#undef PCO_METHOD
#undef PCO_INT
#undef PCO_FLOAT
#undef PCO_BOOL
#undef PCO_TEXT

}  // namespace

}  // namespace orka::ks
