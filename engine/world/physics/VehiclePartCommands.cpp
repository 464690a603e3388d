// The property commands of the vehicle-part families and Sound.startEngines,
// in one file so that the module's list keeps their order.
#include "engine/world/TemplatePropertyCommand.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/Spring.h"
#include "engine/world/physics/VehiclePartsModule.h"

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

ConsoleObject s_sound("Sound", c_fullAccess);
ConsoleFunction s_startEngines(
    list(), "startEngines", CKProperty, "bool", [](ConsoleFunction& call) { call.setResultBool(g_startEngines); },
    [](ConsoleFunction& call) { g_startEngines = call.argBool(0); });

}  // namespace

}  // namespace orka::tes2::world
