// Seat object templates: the seat interface, the family's eight property
// commands and the writer.
#include "game/templates/SeatObjectTemplate.h"

#include "engine/world/ScriptText.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/ScriptLines.h"

namespace orka::ks {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplatePropertyCommand;

namespace {

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

SeatObjectTemplate* seat(IObjectTemplate* t) { return static_cast<SeatObjectTemplate*>(t); }

#define SEAT_PROPERTY(command, typeName, getter, setter, result, argument)              \
  TemplatePropertyCommand s_##command(                                                  \
      gameTemplateCommandList(), #command, CLSID_SeatObjectTemplate, typeName,          \
      [](ConsoleFunction& c, IObjectTemplate* t) { c.result(seat(t)->getter()); },      \
      [](ConsoleFunction& c, IObjectTemplate* t) { seat(t)->setter(c.argument(0)); });
#define SEAT_FACTOR(command, getter, setter) SEAT_PROPERTY(command, "float", getter, setter, setResultFloat, argFloat)

// The flag word reads as a signed int; its setter ors.
TemplatePropertyCommand s_seatFlags(
    gameTemplateCommandList(), "seatFlags", CLSID_SeatObjectTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(static_cast<int32_t>(seat(t)->getSeatFlags())); },
    [](ConsoleFunction& c, IObjectTemplate* t) { seat(t)->setSeatFlags(static_cast<uint32_t>(c.argInt(0))); });
SEAT_PROPERTY(seatAnimationUpperBody, "std::string", getAnimationUpperBody, setAnimationUpperBody, setResultText,
              argText)
SEAT_PROPERTY(seatAnimationLowerBody, "std::string", getAnimationLowerBody, setAnimationLowerBody, setResultText,
              argText)
SEAT_FACTOR(leftAngleMultiplier, getLeftAngleMultiplier, setLeftAngleMultiplier)
SEAT_FACTOR(rightAngleMultiplier, getRightAngleMultiplier, setRightAngleMultiplier)
SEAT_FACTOR(headMaxAngleMultiplier, getHeadMaxAngleMultiplier, setHeadMaxAngleMultiplier)
SEAT_FACTOR(upAngleMultiplier, getUpAngleMultiplier, setUpAngleMultiplier)
SEAT_FACTOR(downAngleMultiplier, getDownAngleMultiplier, setDownAngleMultiplier)

#undef SEAT_PROPERTY
#undef SEAT_FACTOR

constexpr const char* c_seatFlagNames[] = {"c_SeatShowHalfBodySoldier", "c_SeatShowFullBodySoldier",
                                           "c_SeatShowHeadOfSoldier", "c_SeatIsOutside",
                                           "c_SeatShowStandingSoldier"};

}  // namespace

tes2::IBase* SeatObjectTemplate::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_ISeatObjectTemplate) return static_cast<ISeatObjectTemplate*>(this);
  return BundleTemplate::queryInterface(iid);
}

IObjectTemplate* SeatObjectTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_SeatObjectTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

bool SeatObjectTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!BundleTemplate::writeScript(out)) return false;
  std::string text;
  ScriptLines lines(text);
  // One line per bit, so the or-ing setter rebuilds the word; the bits without
  // a constant go out as the number the command reads (bit 31 as a negative int).
  for (int bit = 0; bit < 32; ++bit) {
    const uint32_t value = 1u << bit;
    if (!(m_seatFlags & value)) continue;
    if (bit < 5)
      lines.line("seatFlags", c_seatFlagNames[bit]);
    else
      lines.integer("seatFlags", static_cast<int32_t>(value));
  }
  if (!m_animationUpperBody.empty())
    lines.line("seatAnimationUpperBody", tes2::world::scriptName(m_animationUpperBody));
  if (!m_animationLowerBody.empty())
    lines.line("seatAnimationLowerBody", tes2::world::scriptName(m_animationLowerBody));
  return writeAll(out, text);
}

}  // namespace orka::ks
