// The shadow commands and the renderer properties any console line may set
// (frame extrapolation, the frame-rate limit, mip-map bias, gamma).
#include "engine/rend/ShadowTextures.h"
#include "game/module/DisplayCommandHelpers.h"
#include "game/module/DisplayCommandHost.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;
using H = IDisplayCommandHost;
using namespace display_commands;

tes2::ShadowTextures& shadows() { return *g_displayCommandHost->getShadowTextures(); }

GameConsoleObject s_shadow(GameConsoleObjectId::Shadow);
GameCommand s_shadowColor(
    "shadowColor", "Vec4", [](ConsoleFunction& call) { call.setResultVec4(shadows().getColor()); },
    [](ConsoleFunction& call) { shadows().setColor(call.argVec4(0)); }, &shadowTexturesExist);
// Without menus there is no video page: the line switches the display's shadows itself.
GameCommand s_setShadows(
    "setShadows", CKMethod, "void", {"bool"}, 1, 1,
    [](ConsoleFunction& call) {
      if (IVideoOptions* page = g_displayCommandHost->getVideoOptions())
        page->setShadows(call.argBool(0));
      else
        g_displayCommandHost->setShadowsSwitch(call.argBool(0));
    },
    &displayExists);
GameCommand s_numberOfActiveShadows("numberOfActiveShadows", "int", &getActiveShadows, &setActiveShadows,
                                    &displayExists);
GameCommand s_cullEpsilon(
    "cullEpsilon", "float", [](ConsoleFunction& call) { call.setResultFloat(shadows().getCullEpsilon()); },
    [](ConsoleFunction& call) { shadows().setCullEpsilon(call.argFloat(0)); }, &shadowTexturesExist);
// No longer honoured: reads 1 whatever is set.
GameCommand s_useFFPShadowGen(
    "useFFPShadowGen", "bool", [](ConsoleFunction& call) { call.setResultBool(true); }, [](ConsoleFunction&) {},
    &shadowTexturesExist);

GameConsoleObject s_rendererEndUser(GameConsoleObjectId::RendererEndUser);
GameCommand s_extrapolateFrame("extrapolateFrame", "bool", &getSwitch<DisplaySwitch::ExtrapolateFrame>,
                               &setSwitch<DisplaySwitch::ExtrapolateFrame>, &displayExists);
GameCommand s_lockFps("lockFps", "float", &getFloat<&H::getLockFps>, &setFloat<&H::setLockFps>,
                      &displayHostExists);
GameCommand s_mipMapBias("mipMapBias", "float", &getFloat<&H::getMipMapBias>, &setFloat<&H::setMipMapBias>,
                         &displayHostExists);
GameCommand s_gammaFactor(
    "gammaFactor", "float",
    [](ConsoleFunction& call) { call.setResultFloat(g_displayCommandHost->getVideoOptions()->getGammaFactor()); },
    [](ConsoleFunction& call) { g_displayCommandHost->getVideoOptions()->setGammaFactor(call.argFloat(0)); },
    &videoOptionsPageExist);

}  // namespace

}  // namespace orka::ks
