// The property commands of the vehicle-part families and Sound.startEngines,
// in one file so that the module's list keeps their order.
#include "engine/world/TemplatePropertyCommand.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/FloatingBundle.h"
#include "engine/world/physics/LandingGear.h"
#include "engine/world/physics/Spring.h"
#include "engine/world/physics/VehiclePartsModule.h"
#include "engine/world/physics/Wing.h"

namespace orka::tes2::world {

namespace {

bool readHeatBarType(const std::string& text, ConsoleValue& value) {
  value.i = heatBarTypeOf(text);
  return true;
}
TemplateValueTypeRegistration s_heatBarType({"heatBarType", ConsoleValue::Int, &readHeatBarType, nullptr});

EngineTemplate* engine(IObjectTemplate* t) { return static_cast<EngineTemplate*>(t); }
SpringTemplate* spring(IObjectTemplate* t) { return static_cast<SpringTemplate*>(t); }
ConsoleCommandList& list() { return vehiclePartsCommandList(); }

template <class Value>
using EngineField = TemplateFieldProperty<EngineTemplate, Value>;
template <class Value>
using SpringField = TemplateFieldProperty<SpringTemplate, Value>;
template <class Value>
using GearField = TemplateFieldProperty<LandingGearTemplate, Value>;

// A write-only method of one float argument that stores it in the field.
template <class Template, float Template::*field>
void storeFloat(ConsoleFunction& c, IObjectTemplate* t) {
  static_cast<Template*>(t)->*field = c.argFloat(0);
}

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

TemplatePropertyCommand s_engineType(
    list(), "engineType", CLSID_EngineTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(engine(t)->getEngineType()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { engine(t)->setEngineType(c.argInt(0)); });
EngineField<float> s_torque(list(), "torque", CLSID_EngineTemplate, "float", &EngineTemplate::torque);
EngineField<float> s_differential(list(), "differential", CLSID_EngineTemplate, "float",
                                  &EngineTemplate::differential);
TemplatePropertyCommand s_numberOfGears(
    list(), "numberOfGears", CLSID_EngineTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(engine(t)->numberOfGears); },
    [](ConsoleFunction& c, IObjectTemplate* t) { engine(t)->setNumberOfGears(c.argInt(0)); });
EngineField<float> s_gearUp(list(), "gearUp", CLSID_EngineTemplate, "float", &EngineTemplate::gearUp);
EngineField<float> s_gearDown(list(), "gearDown", CLSID_EngineTemplate, "float", &EngineTemplate::gearDown);
EngineField<float> s_gearChangeTime(list(), "gearChangeTime", CLSID_EngineTemplate, "float",
                                    &EngineTemplate::gearChangeTime);
EngineField<float> s_noPropellerEffectAtSpeed(list(), "noPropellerEffectAtSpeed", CLSID_EngineTemplate, "float",
                                              &EngineTemplate::noPropellerEffectAtSpeed);
EngineField<float> s_heatIncrement(list(), "heatIncrement", CLSID_EngineTemplate, "float",
                                   &EngineTemplate::heatIncrement);
EngineField<float> s_coolingFactor(list(), "coolingFactor", CLSID_EngineTemplate, "float",
                                   &EngineTemplate::coolingFactor);
EngineField<bool> s_inverseHeatBar(list(), "inverseHeatBar", CLSID_EngineTemplate, "bool",
                                   &EngineTemplate::inverseHeatBar);
TemplatePropertyCommand s_setHeatBarType(list(), "setHeatBarType", CLSID_EngineTemplate, "void", {"heatBarType"}, 1,
                                         1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                           engine(t)->heatBarType = c.argInt(0);
                                         });
TemplatePropertyCommand s_getHeatBarType(list(), "getHeatBarType", CLSID_EngineTemplate, "int", {}, 0, 0,
                                         [](ConsoleFunction& c, IObjectTemplate* t) {
                                           c.setResultInt(engine(t)->heatBarType);
                                         });

TemplatePropertyCommand s_setPositionalFixation(list(), "setPositionalFixation", CLSID_SpringTemplate, "void",
                                                {"Math::Vec3"}, 1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                                  spring(t)->positionalFixation = c.argVec3(0);
                                                });
TemplatePropertyCommand s_setAxisFixation(list(), "setAxisFixation", CLSID_SpringTemplate, "void", {"Math::Vec3"},
                                          1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                            spring(t)->axisFixation = c.argVec3(0);
                                          });
SpringField<float> s_strength(list(), "strength", CLSID_SpringTemplate, "float", &SpringTemplate::strength);
SpringField<float> s_damping(list(), "damping", CLSID_SpringTemplate, "float", &SpringTemplate::damping);

using FB = FloatingBundleTemplate;
TemplatePropertyCommand s_setWaterHeight(list(), "setWaterHeight", CLSID_FloatingBundleTemplate, "void", {"float"}, 1,
                                         1, &storeFloat<FB, &FB::waterHeight>);
TemplatePropertyCommand s_setHullHeight(list(), "setHullHeight", CLSID_FloatingBundleTemplate, "void", {"float"}, 1,
                                        1, &storeFloat<FB, &FB::hullHeight>);
TemplatePropertyCommand s_setFloatMaxLift(list(), "setFloatMaxLift", CLSID_FloatingBundleTemplate, "void",
                                          {"float"}, 1, 1, &storeFloat<FB, &FB::floatMaxLift>);
TemplatePropertyCommand s_setFloatMinLift(list(), "setFloatMinLift", CLSID_FloatingBundleTemplate, "void",
                                          {"float"}, 1, 1, &storeFloat<FB, &FB::floatMinLift>);
TemplatePropertyCommand s_setDragModifier(list(), "setDragModifier", CLSID_FloatingBundleTemplate, "void",
                                          {"float"}, 1, 1, &storeFloat<FB, &FB::dragModifier>);

GearField<float> s_gearDownHeight(list(), "gearDownHeight", CLSID_LandingGearTemplate, "float",
                                  &LandingGearTemplate::gearDownHeight);
GearField<float> s_gearUpHeight(list(), "gearUpHeight", CLSID_LandingGearTemplate, "float",
                                &LandingGearTemplate::gearUpHeight);
GearField<float> s_gearDownEngineInput(list(), "gearDownEngineInput", CLSID_LandingGearTemplate, "float",
                                       &LandingGearTemplate::gearDownEngineInput);
GearField<float> s_gearUpEngineInput(list(), "gearUpEngineInput", CLSID_LandingGearTemplate, "float",
                                     &LandingGearTemplate::gearUpEngineInput);

TemplatePropertyCommand s_listTemplates(list(), "listTemplates", CLSID_WingTemplate, "std::string", {}, 0, 0,
                                        [](ConsoleFunction& c, IObjectTemplate* t) {
                                          const auto& children = static_cast<WingTemplate*>(t)->children();
                                          std::string text;
                                          for (size_t i = 0; i < children.size(); ++i)
                                            text += std::to_string(i) + " " + children[i].templateName + "\n";
                                          c.setResultText(text);
                                        });
TemplatePropertyCommand s_setPitchOffset(list(), "setPitchOffset", CLSID_WingTemplate, "void", {"float"}, 1, 1,
                                         &storeFloat<WingTemplate, &WingTemplate::pitchOffset>);
TemplatePropertyCommand s_setPositionOffset(list(), "setPositionOffset", CLSID_WingTemplate, "void", {"Math::Vec3"},
                                            1, 1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                              static_cast<WingTemplate*>(t)->positionOffset = c.argVec3(0);
                                            });
TemplatePropertyCommand s_setWingLift(list(), "setWingLift", CLSID_WingTemplate, "void", {"float"}, 1, 1,
                                      &storeFloat<WingTemplate, &WingTemplate::wingLift>);
TemplatePropertyCommand s_setFlapLift(list(), "setFlapLift", CLSID_WingTemplate, "void", {"float"}, 1, 1,
                                      &storeFloat<WingTemplate, &WingTemplate::flapLift>);
TemplatePropertyCommand s_setRegulateToLift(list(), "setRegulateToLift", CLSID_WingTemplate, "void", {"float"}, 1,
                                            1, [](ConsoleFunction& c, IObjectTemplate* t) {
                                              static_cast<WingTemplate*>(t)->setRegulateToLift(c.argFloat(0));
                                            });
TemplatePropertyCommand s_setWingToRegulatorRatio(list(), "setWingToRegulatorRatio", CLSID_WingTemplate, "void",
                                                  {"float"}, 1, 1,
                                                  &storeFloat<WingTemplate, &WingTemplate::wingToRegulatorRatio>);

ConsoleObject s_sound("Sound", c_fullAccess);
ConsoleFunction s_startEngines(
    list(), "startEngines", CKProperty, "bool", [](ConsoleFunction& call) { call.setResultBool(g_startEngines); },
    [](ConsoleFunction& call) { g_startEngines = call.argBool(0); });

}  // namespace

}  // namespace orka::tes2::world
