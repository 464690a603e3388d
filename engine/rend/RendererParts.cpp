#include "engine/rend/RendererParts.h"

namespace orka::tes2 {

namespace {
RendererPartFactories g_factories;
}

void setRendererPartFactories(const RendererPartFactories& factories) { g_factories = factories; }
const RendererPartFactories& rendererPartFactories() { return g_factories; }

}  // namespace orka::tes2
