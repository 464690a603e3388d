// The console object "Renderer": the device and level-of-detail settings with
// full access, vertical sync for end users. Every command acts on gRenderer.
#include "engine/core/ConsoleCommand.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RendererEnums.h"

namespace {

using namespace orka::tes2;

#define RENDERER_COMMANDS getModuleCommandList("renderer")

bool hasRenderer() { return gRenderer != nullptr; }

ConsoleObject s_rendererFull("Renderer", c_fullAccess);
ConsoleFunction s_deviceBehaviour(
    RENDERER_COMMANDS, "deviceBehaviour", CKProperty, "DeviceBehaviourMode",
    [](ConsoleFunction& call) { call.setResultText(deviceBehaviourName(gRenderer->getDeviceBehaviour())); },
    [](ConsoleFunction& call) {
      // An unknown word keeps the current setting.
      DeviceBehaviourMode mode = gRenderer->getDeviceBehaviour();
      readDeviceBehaviour(call.argText(0), mode);
      gRenderer->setDeviceBehaviour(mode);
    },
    hasRenderer);
ConsoleFunction s_enableCentered(RENDERER_COMMANDS, "enableCenteredMultiSampling", CKMethod, "void", {"bool"}, 1, 1,
                                 [](ConsoleFunction& call) { gRenderer->enableCenteredMultiSampling(call.argBool(0)); },
                                 hasRenderer);
ConsoleFunction s_isCentered(RENDERER_COMMANDS, "isMultiSamplingCentered", CKMethod, "bool", {}, 0, 0,
                             [](ConsoleFunction& call) { call.setResultBool(gRenderer->isMultiSamplingCentered()); },
                             hasRenderer);
ConsoleFunction s_multiSampleMode(
    RENDERER_COMMANDS, "multiSampleMode", CKProperty, "MultiSampleMode",
    [](ConsoleFunction& call) { call.setResultText(multiSampleModeName(gRenderer->getMultiSampleMode())); },
    [](ConsoleFunction& call) { gRenderer->setMultiSampleMode(readMultiSampleMode(call.argText(0))); }, hasRenderer);
ConsoleFunction s_multiSamplePrefilter(
    RENDERER_COMMANDS, "multiSamplePrefilter", CKProperty, "MultiSampleMode",
    [](ConsoleFunction& call) { call.setResultText(multiSampleModeName(gRenderer->getMultiSamplePrefilter())); },
    [](ConsoleFunction& call) { gRenderer->setMultiSamplePrefilter(readMultiSampleMode(call.argText(0))); },
    hasRenderer);
ConsoleFunction s_numBackbuffers(
    RENDERER_COMMANDS, "numBackbuffers", CKProperty, "uint",
    [](ConsoleFunction& call) { call.setResultUInt(gRenderer->getNumBackbuffers()); },
    [](ConsoleFunction& call) { gRenderer->setNumBackbuffers(call.argUInt(0)); }, hasRenderer);
ConsoleFunction s_hwTransform(
    RENDERER_COMMANDS, "hWProgramableTransformEnabled", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(gRenderer->getHWProgramableTransformEnabled()); },
    [](ConsoleFunction& call) { gRenderer->setHWProgramableTransformEnabled(call.argBool(0)); }, hasRenderer);
ConsoleFunction s_lodPercent(
    RENDERER_COMMANDS, "globalLodPercent", CKProperty, "float",
    [](ConsoleFunction& call) { call.setResultFloat(gRenderer->getGlobalLodPercent()); },
    [](ConsoleFunction& call) { gRenderer->setGlobalLodPercent(call.argFloat(0)); }, hasRenderer);
ConsoleFunction s_lodRadius(
    RENDERER_COMMANDS, "globalLodRadius", CKProperty, "float",
    [](ConsoleFunction& call) { call.setResultFloat(gRenderer->getGlobalLodRadius()); },
    [](ConsoleFunction& call) { gRenderer->setGlobalLodRadius(call.argFloat(0)); }, hasRenderer);
ConsoleFunction s_lodRadiusScale(
    RENDERER_COMMANDS, "globalLodRadiusScaleFactor", CKProperty, "float",
    [](ConsoleFunction& call) { call.setResultFloat(gRenderer->getGlobalLodRadiusScaleFactor()); },
    [](ConsoleFunction& call) { gRenderer->setGlobalLodRadiusScaleFactor(call.argFloat(0)); }, hasRenderer);
ConsoleFunction s_beginGlobalCluster(RENDERER_COMMANDS, "beginGlobalCluster", CKMethod, "void", {"std::string"}, 1,
                                     1,
                                     [](ConsoleFunction& call) {
                                       const std::string name = call.argText(0);
                                       gRenderer->beginGlobalCluster(name);
                                     },
                                     hasRenderer);
ConsoleFunction s_endGlobalCluster(RENDERER_COMMANDS, "endGlobalCluster", CKMethod, "void", {}, 0, 0,
                                   [](ConsoleFunction&) { gRenderer->endGlobalCluster(); }, hasRenderer);
ConsoleFunction s_drawEnable(
    RENDERER_COMMANDS, "drawEnable", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(gRenderer->getDrawEnable()); },
    [](ConsoleFunction& call) { gRenderer->setDrawEnable(call.argBool(0)); }, hasRenderer);

ConsoleObject s_rendererEndUser("Renderer", c_endUserAccess);
ConsoleFunction s_setVSync(RENDERER_COMMANDS, "setVSyncEnabled", CKMethod, "void", {"bool", "bool"}, 2, 2,
                           [](ConsoleFunction& call) { gRenderer->setVSyncEnabled(call.argBool(0), call.argBool(1)); },
                           hasRenderer);
ConsoleFunction s_getVSync(RENDERER_COMMANDS, "getVSyncEnabled", CKMethod, "bool", {}, 0, 0,
                           [](ConsoleFunction& call) { call.setResultBool(gRenderer->getVSyncEnabled()); },
                           hasRenderer);

}  // namespace
