// The renderer commands of scripts from archives (fog and draw switches) and
// of full-access lines (display mode, camera, lights, movies, screenshots).
#include "engine/geom/AnimatedMeshInterfaces.h"
#include "engine/rend/IRenderView.h"
#include "game/module/DisplayCommandHost.h"
#include "game/module/DisplayCommandHelpers.h"
#include "game/module/GameAvailability.h"
#include "game/module/GameConsoleObjects.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;
using DS = DisplaySwitch;
using H = IDisplayCommandHost;
using namespace display_commands;

GameConsoleObject s_rendererArchive(GameConsoleObjectId::RendererArchive);
GameCommand s_vertexFogEnable("vertexFogEnable", "bool", &getBool<&H::getVertexFogEnable>,
                              &setBool<&H::setVertexFogEnable>, &displayHostExists);
GameCommand s_fogStart("fogStart", "float", &getFloat<&H::getFogStart>, &setFloat<&H::setFogStart>,
                       &displayHostExists);
GameCommand s_fogEnd("fogEnd", "float", &getFloat<&H::getFogEnd>, &setFloat<&H::setFogEnd>, &displayHostExists);
GameCommand s_fogColorVec("fogColorVec", "Vec3", &getVec3<&H::getFogColorVec>, &setVec3<&H::setFogColorVec>,
                          &displayHostExists);
GameCommand s_drawObjects("drawObjects", "bool", &getSwitch<DS::DrawObjects>, &setSwitch<DS::DrawObjects>,
                          &displayExists);
GameCommand s_drawTransparentObjects("drawTransparentObjects", "bool", &getSwitch<DS::DrawTransparentObjects>,
                                     &setSwitch<DS::DrawTransparentObjects>, &displayExists);
GameCommand s_drawOpaqueObjects("drawOpaqueObjects", "bool", &getSwitch<DS::DrawOpaqueObjects>,
                                &setSwitch<DS::DrawOpaqueObjects>, &displayExists);
GameCommand s_drawTrees("drawTrees", "bool", &getSwitch<DS::DrawTrees>, &setSwitch<DS::DrawTrees>, &displayExists);
GameCommand s_drawTerrain("drawTerrain", "bool", &getSwitch<DS::DrawTerrain>, &setSwitch<DS::DrawTerrain>,
                          &displayExists);
GameCommand s_drawTranslucent("drawTranslucent", "bool", &getSwitch<DS::DrawTranslucent>,
                              &setSwitch<DS::DrawTranslucent>, &displayExists);
GameCommand s_drawSky("drawSky", "bool", &getSwitch<DS::DrawSky>, &setSwitch<DS::DrawSky>, &displayExists);
GameCommand s_wireframe("wireframe", "bool", &getSwitch<DS::Wireframe>, &setSwitch<DS::Wireframe>, &displayExists);

GameConsoleObject s_rendererFull(GameConsoleObjectId::RendererFull);
GameCommand s_playBink(
    "playBink", CKMethod, "void", {"std::string", "float"}, 2, 2,
    [](ConsoleFunction& call) { g_displayCommandHost->playBink(call.argText(0), call.argFloat(1)); },
    &displayExists);
GameCommand s_createBackBufferImage(
    "createBackBufferImage", CKMethod, "void", {}, 0, 0,
    [](ConsoleFunction&) { g_displayCommandHost->createBackBufferImage(); }, &displayExists);
GameCommand s_nearPlane(
    "nearPlane", "float", [](ConsoleFunction& call) { call.setResultFloat(tes2::gRenderView->getNear()); },
    [](ConsoleFunction& call) { tes2::gRenderView->setNear(call.argFloat(0)); }, &renderViewExists);
GameCommand s_allowAllRefreshRates("allowAllRefreshRates", "bool",
                                   &getSetupSwitch<SetupSwitch::AllowAllRefreshRates>,
                                   &setSetupSwitch<SetupSwitch::AllowAllRefreshRates>, &displayHostExists);
GameCommand s_fullScreen("fullScreen", "bool", &getBool<&H::getFullScreen>, &setBool<&H::setFullScreen>,
                         &displayHostExists);
GameCommand s_useFrustumClipping("useFrustumClipping", "bool", &getSetupSwitch<SetupSwitch::UseFrustumClipping>,
                                 &setSetupSwitch<SetupSwitch::UseFrustumClipping>, &displayHostExists);
GameCommand s_diffuseColor("diffuseColor", "Vec3", &getVec3<&H::getDiffuseColor>, &setVec3<&H::setDiffuseColor>,
                           &displayHostExists);
GameCommand s_specularColor("specularColor", "Vec3", &getVec3<&H::getSpecularColor>,
                            &setVec3<&H::setSpecularColor>, &displayHostExists);
GameCommand s_ambientColor("ambientColor", "Vec3", &getVec3<&H::getAmbientColor>, &setVec3<&H::setAmbientColor>,
                           &displayHostExists);
GameCommand s_globalAmbientColor("globalAmbientColor", "Vec3", &getVec3<&H::getGlobalAmbientColor>,
                                 &setVec3<&H::setGlobalAmbientColor>, &displayHostExists);
GameCommand s_useDynamicEnvmap("useDynamicEnvmap", "bool", &getBool<&H::getUseDynamicEnvmap>,
                               &setBool<&H::setUseDynamicEnvmap>, &displayHostExists);
GameCommand s_coverPlaneRemovalHeight("coverPlaneRemovalHeight", "int", &getInt<&H::getCoverPlaneRemovalHeight>,
                                      &setInt<&H::setCoverPlaneRemovalHeight>, &displayHostExists);
GameCommand s_numberOfActiveShadows("numberOfActiveShadows", "int", &getActiveShadows, &setActiveShadows,
                                    &displayExists);
GameCommand s_useTrilinearFiltering("useTrilinearFiltering", "bool", &getSwitch<DS::UseTrilinearFiltering>,
                                    &setSwitch<DS::UseTrilinearFiltering>, &displayExists);
GameCommand s_fieldOfView(
    "fieldOfView", "float", [](ConsoleFunction& call) { call.setResultFloat(tes2::gRenderView->getFov()); },
    [](ConsoleFunction& call) { tes2::gRenderView->setFov(call.argFloat(0)); }, &renderViewExists);

// These two record the object name as written.
GameConsoleObject s_rendererPlain(GameConsoleObjectId::RendererFull, true);
GameCommand s_animatedMeshDiffuseFactor(
    "animatedMeshDiffuseFactor", CKMethod, "void", {"float"}, 1, 1,
    [](ConsoleFunction& call) { tes2::geom::g_animatedMeshDiffuseFactor = call.argFloat(0); }, &alwaysAvailable);
GameCommand s_animatedMeshAmbientColor(
    "animatedMeshAmbientColor", CKMethod, "void", {"Vec3"}, 1, 1,
    [](ConsoleFunction& call) { tes2::geom::g_animatedMeshAmbientColor = call.argVec3(0); }, &alwaysAvailable);

}  // namespace

}  // namespace orka::ks
