// The effect switches: lensFlare.enable, Debug.enableParticles and the two
// Object commands on the flare renderer of the active object.
#include "engine/core/ConsoleCommand.h"
#include "engine/effects/EffectServices.h"
#include "engine/effects/FlareRenderer.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::effects {

namespace {

// The active object's flare renderer as the object hands it out. Lens flare
// objects keep theirs private, so the Object commands stay refused.
FlareRenderer* activeFlareRenderer() {
  world::IObject* object = world::g_objectManager ? world::g_objectManager->getActiveObject() : nullptr;
  if (!object || world::templateClassOf(object) != CLSID_LensFlareTemplate) return nullptr;
  return queryAs<FlareRenderer>(object, IID_IGeometryDrawable);
}

bool hasActiveFlareRenderer() { return activeFlareRenderer() != nullptr; }

ConsoleObject s_lensFlare("lensFlare", c_fullAccess);

ConsoleFunction s_lensFlareEnable(
    effectCommandList(), "enable", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(lensFlareEnabled()); },
    [](ConsoleFunction& c) { lensFlareEnabled() = c.argBool(0); });

ConsoleObject s_debug("Debug", c_fullAccess);

ConsoleFunction s_enableParticles(
    effectCommandList(), "enableParticles", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(!particlesDisabled()); },
    [](ConsoleFunction& c) { particlesDisabled() = !c.argBool(0); });

ConsoleObject s_object("Object", c_fullAccess);

ConsoleFunction s_occlusionQuadVisible(
    effectCommandList(), "occlusionQuadVisible", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(activeFlareRenderer()->occlusionQuadVisible); },
    [](ConsoleFunction& c) { activeFlareRenderer()->occlusionQuadVisible = c.argBool(0); },
    &hasActiveFlareRenderer);
ConsoleFunction s_setOcclusionQuadWidthHeight(
    effectCommandList(), "setOcclusionQuadWidthHeight", CKMethod, "void", {"float", "float"}, 2, 2,
    [](ConsoleFunction& c) {
      FlareRenderer* renderer = activeFlareRenderer();
      renderer->occlusionQuadWidth = c.argFloat(0);
      renderer->occlusionQuadHeight = c.argFloat(1);
    },
    &hasActiveFlareRenderer);

}  // namespace

}  // namespace orka::tes2::effects
