#pragma once
// Helpers for the effect template property commands: each kind files its
// commands in the effect command list under its own family id, so the same
// command name answers for every kind while that kind's template is active.
#include <sstream>
#include <string>

#include "engine/core/Distributions.h"
#include "engine/effects/EffectServices.h"
#include "engine/world/TemplateProperty.h"

namespace orka::tes2::effects {

template <class Value>
std::string valueText(const Value& value) {
  std::ostringstream text;
  value.write(text);
  return text.str();
}

template <class Curve>
Curve readCurve(const std::string& text) {
  Curve curve;
  std::istringstream in(text);
  curve.read(in);
  return curve;
}

}  // namespace orka::tes2::effects

// KIND is the template class, FAMILY its class id; each command is a static
// object named after the kind and the command.
#define EFFECT_PROPERTY(KIND, FAMILY, name, type, getter, setter, field)                                     \
  ::orka::tes2::world::TemplateProperty s_##KIND##_##name(                                                  \
      ::orka::tes2::effects::effectCommandList(), #name, FAMILY, type,                                      \
      [](::orka::tes2::ConsoleFunction& c, ::orka::tes2::world::IObjectTemplate* t) {                       \
        c.getter(static_cast<KIND*>(t)->field);                                                             \
      },                                                                                                    \
      [](::orka::tes2::ConsoleFunction& c, ::orka::tes2::world::IObjectTemplate* t) {                       \
        static_cast<KIND*>(t)->field = c.setter(0);                                                         \
      });
#define EFFECT_BOOL(KIND, FAMILY, name, field) \
  EFFECT_PROPERTY(KIND, FAMILY, name, "bool", setResultBool, argBool, field)
#define EFFECT_FLOAT(KIND, FAMILY, name, field) \
  EFFECT_PROPERTY(KIND, FAMILY, name, "float", setResultFloat, argFloat, field)
// Distributions go through the template commands' own value type, so fields
// the text leaves out keep what that command read last.
#define EFFECT_DISTRIBUTION(KIND, FAMILY, name, field)                                                       \
  ::orka::tes2::world::TemplateFieldProperty<KIND, ::orka::tes2::RandomDistribution> s_##KIND##_##name(     \
      ::orka::tes2::effects::effectCommandList(), #name, FAMILY, "RandomDistribution", &KIND::field);
#define EFFECT_CURVE(KIND, FAMILY, name, field)                                                              \
  ::orka::tes2::world::TemplateProperty s_##KIND##_##name(                                                  \
      ::orka::tes2::effects::effectCommandList(), #name, FAMILY, "OverTimeDistribution",                    \
      [](::orka::tes2::ConsoleFunction& c, ::orka::tes2::world::IObjectTemplate* t) {                       \
        c.setResultText(::orka::tes2::effects::valueText(static_cast<KIND*>(t)->field));                    \
      },                                                                                                    \
      [](::orka::tes2::ConsoleFunction& c, ::orka::tes2::world::IObjectTemplate* t) {                       \
        static_cast<KIND*>(t)->field =                                                                      \
            ::orka::tes2::effects::readCurve<::orka::tes2::OverTimeDistribution>(c.argText(0));             \
      });
