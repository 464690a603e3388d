// The skidMark console object. Forwarding commands change nothing and answer
// 0 or false while no skid-mark renderer is attached.
#include "engine/core/ConsoleCommand.h"
#include "engine/effects/EffectServices.h"
#include "engine/effects/SkidMarkSettings.h"

namespace orka::tes2::effects {

namespace {

ISkidMarkRenderer* renderer() { return skidMarkSettings().renderer(); }

ConsoleObject s_skidMark("skidMark", c_fullAccess);

ConsoleFunction s_numSkidMarks(
    effectCommandList(), "numSkidMarks", CKProperty, "uint",
    [](ConsoleFunction& c) { c.setResultUInt(numSkidMarks()); },
    [](ConsoleFunction& c) { numSkidMarks() = c.argUInt(0); });
ConsoleFunction s_patchSize(
    effectCommandList(), "patchSize", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(renderer() ? renderer()->getPatchSize() : 0.0f); },
    [](ConsoleFunction& c) {
      if (renderer()) renderer()->setPatchSize(c.argFloat(0));
    });
ConsoleFunction s_numPatches(
    effectCommandList(), "numPatches", CKProperty, "uint",
    [](ConsoleFunction& c) { c.setResultUInt(renderer() ? renderer()->getNumPatches() : 0u); },
    [](ConsoleFunction& c) {
      if (renderer()) renderer()->setNumPatches(c.argUInt(0));
    });
ConsoleFunction s_showBump(
    effectCommandList(), "showBump", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(renderer() && renderer()->getShowBump()); },
    [](ConsoleFunction& c) {
      if (renderer()) renderer()->setShowBump(c.argBool(0));
    });
ConsoleFunction s_setTexture(effectCommandList(), "setTexture", CKMethod, "void", {"std::string"}, 1, 1,
                             [](ConsoleFunction& c) {
                               if (renderer()) renderer()->setTexture(c.argText(0));
                             });
ConsoleFunction s_setBumpTexture(effectCommandList(), "setBumpTexture", CKMethod, "void", {"std::string"}, 1, 1,
                                 [](ConsoleFunction& c) {
                                   if (renderer()) renderer()->setBumpTexture(c.argText(0));
                                 });
ConsoleFunction s_setMaterialSkidMarkExtraWidth(
    effectCommandList(), "setMaterialSkidMarkExtraWidth", CKMethod, "void", {"float", "float"}, 2, 2,
    [](ConsoleFunction& c) {
      if (renderer()) renderer()->setMaterialSkidMarkExtraWidth(static_cast<int32_t>(c.argFloat(0)), c.argFloat(1));
    });
ConsoleFunction s_setMaterialTrigLevels(
    effectCommandList(), "setMaterialTrigLevels", CKMethod, "void", {"uint", "float", "float", "float", "float"}, 5,
    5, [](ConsoleFunction& c) {
      skidMarkSettings().setMaterialTrigLevels(c.argUInt(0),
                                               Vec4(c.argFloat(1), c.argFloat(2), c.argFloat(3), c.argFloat(4)));
    });
ConsoleFunction s_enable(
    effectCommandList(), "enable", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(skidMarkSettings().enableRequested()); },
    [](ConsoleFunction& c) { skidMarkSettings().setEnable(c.argBool(0)); });

}  // namespace

}  // namespace orka::tes2::effects
