// The console objects "textureList", "TextureManager" and "ShaderManager",
// registered with the renderer module's commands.
#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleCommand.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend/ITextures.h"

namespace {

using namespace orka::tes2;

#define RENDERER_COMMANDS getModuleCommandList("renderer")

// No renderer offers a texture list, so these commands stay unavailable.
bool hasTextureList() {
  auto* renderer = gRenderer ? static_cast<IPCRenderer*>(gRenderer->queryInterface(IID_IPCRenderer)) : nullptr;
  return renderer && renderer->getTextureList();
}
bool hasTextureManager() { return gTextureManager != nullptr; }
bool hasShaderManager() { return gShaderManager != nullptr; }
void nothing(ConsoleFunction&) {}

ConsoleObject s_textureList("textureList", 2);
ConsoleFunction s_print(RENDERER_COMMANDS, "print", CKMethod, "void", {"std::string"}, 1, 1, nothing, hasTextureList);
ConsoleFunction s_skipMipmap(RENDERER_COMMANDS, "skipMipmap", CKMethod, "void", {"std::string", "uint", "uint"}, 3, 3,
                             nothing, hasTextureList);
ConsoleFunction s_printNames(RENDERER_COMMANDS, "printNames", CKMethod, "void", {}, 0, 0, nothing, hasTextureList);
ConsoleFunction s_printLoaded(RENDERER_COMMANDS, "printLoaded", CKMethod, "void", {}, 0, 0, nothing, hasTextureList);

ConsoleObject s_textureManager("TextureManager", c_fullAccess);
ConsoleFunction s_setAlternativePath(RENDERER_COMMANDS, "setAlternativePath", CKMethod, "void", {"std::string"}, 1, 1,
                                     [](ConsoleFunction& call) { gTextureManager->setAlternativePath(call.argText(0)); },
                                     hasTextureManager);
ConsoleFunction s_addAlternativePath(RENDERER_COMMANDS, "addAlternativePath", CKMethod, "void", {"std::string"}, 1, 1,
                                     [](ConsoleFunction& call) { gTextureManager->addAlternativePath(call.argText(0)); },
                                     hasTextureManager);
ConsoleFunction s_skipMipmaps(
    RENDERER_COMMANDS, "skipMipmaps", CKProperty, "uint",
    [](ConsoleFunction& call) { call.setResultUInt(static_cast<uint32_t>(gTextureManager->getSkipMipmaps())); },
    [](ConsoleFunction& call) { gTextureManager->setSkipMipmaps(static_cast<int32_t>(call.argUInt(0))); },
    hasTextureManager);
ConsoleFunction s_mipmaps(
    RENDERER_COMMANDS, "mipmaps", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(gTextureManager->getMipmaps()); },
    [](ConsoleFunction& call) { gTextureManager->setMipmaps(call.argBool(0)); }, hasTextureManager);
ConsoleFunction s_mipmapFilter(
    RENDERER_COMMANDS, "mipmapFilter", CKProperty, "IScaleFilter*",
    [](ConsoleFunction& call) { call.setResultText(""); },
    [](ConsoleFunction& call) {
      // An unknown class gives null, which the manager stores as given.
      IBase* made = g_classManager ? g_classManager->createInstanceByName(
                                         "orka.tes2.rend.ScaleFilter." + call.argText(0), IID_IScaleFilter, nullptr)
                                   : nullptr;
      auto* filter = static_cast<IScaleFilter*>(made);
      gTextureManager->setMipmapFilter(filter);
      if (filter) filter->release();
    },
    hasTextureManager);
ConsoleFunction s_unload(RENDERER_COMMANDS, "unload", CKMethod, "void", {"std::string"}, 1, 1,
                         [](ConsoleFunction& call) { gTextureManager->unload(call.argText(0)); }, hasTextureManager);
ConsoleFunction s_unloadAllTextures(RENDERER_COMMANDS, "unloadAll", CKMethod, "void", {}, 0, 0,
                                    [](ConsoleFunction&) { gTextureManager->unloadAll(); }, hasTextureManager);
ConsoleFunction s_reload(RENDERER_COMMANDS, "reload", CKMethod, "bool", {"std::string"}, 1, 1,
                         [](ConsoleFunction& call) { call.setResultBool(gTextureManager->reload(call.argText(0))); },
                         hasTextureManager);
ConsoleFunction s_reloadAll(RENDERER_COMMANDS, "reloadAll", CKMethod, "void", {}, 0, 0,
                            [](ConsoleFunction&) { gTextureManager->reloadAll(); }, hasTextureManager);

ConsoleObject s_textureManagerDeclared("TextureManager", c_fullAccess, true);
ConsoleFunction s_alternativePath(RENDERER_COMMANDS, "alternativePath", CKMethod, "void", {"std::string"}, 1, 1,
                                  [](ConsoleFunction& call) { gTextureManager->addAlternativePath(call.argText(0)); },
                                  hasTextureManager);

ConsoleObject s_shaderManager("ShaderManager", c_fullAccess);
ConsoleFunction s_unloadAllShaders(RENDERER_COMMANDS, "unloadAll", CKMethod, "void", {}, 0, 0,
                                   [](ConsoleFunction&) { gShaderManager->releaseAll(); }, hasShaderManager);
ConsoleFunction s_disableStandardMesh(
    RENDERER_COMMANDS, "disableStandardMeshShader", CKProperty, "bool",
    [](ConsoleFunction& call) { call.setResultBool(gShaderManager->isStandardMeshShaderDisabled()); },
    [](ConsoleFunction& call) { gShaderManager->setStandardMeshShaderDisabled(call.argBool(0)); }, hasShaderManager);
ConsoleFunction s_defaultColour(RENDERER_COMMANDS, "setDefaultShaderSolidColor", CKMethod, "void", {"Vec3"}, 1, 1,
                                [](ConsoleFunction& call) {
                                  const Vec3 c = call.argVec3(0);
                                  gShaderManager->setDefaultShaderSolidColor(c.x, c.y, c.z);
                                },
                                hasShaderManager);

// The parameter commands need the manager too: without one they are unavailable rather than a fault.
ConsoleObject s_shaderManagerDeclared("ShaderManager", c_fullAccess, true);
int parameter(ConsoleFunction& call) { return gShaderManager->getParameterIndex(call.argText(0)); }
ConsoleFunction s_setVector(RENDERER_COMMANDS, "setVectorParam", CKMethod, "void", {"std::string", "Vec4"}, 2, 2,
                            [](ConsoleFunction& call) { gShaderManager->setVectorParam(parameter(call), call.argVec4(1)); },
                            hasShaderManager);
ConsoleFunction s_getVector(RENDERER_COMMANDS, "getVectorParam", CKMethod, "Vec4", {"std::string"}, 1, 1,
                            [](ConsoleFunction& call) { call.setResultVec4(gShaderManager->getVectorParam(parameter(call))); },
                            hasShaderManager);
ConsoleFunction s_setFloat(RENDERER_COMMANDS, "setFloatParam", CKMethod, "void", {"std::string", "float"}, 2, 2,
                           [](ConsoleFunction& call) { gShaderManager->setFloatParam(parameter(call), call.argFloat(1)); },
                           hasShaderManager);
ConsoleFunction s_getFloat(RENDERER_COMMANDS, "getFloatParam", CKMethod, "float", {"std::string"}, 1, 1,
                           [](ConsoleFunction& call) { call.setResultFloat(gShaderManager->getFloatParam(parameter(call))); },
                           hasShaderManager);
ConsoleFunction s_setInteger(RENDERER_COMMANDS, "setIntegerParam", CKMethod, "void", {"std::string", "int"}, 2, 2,
                             [](ConsoleFunction& call) { gShaderManager->setIntegerParam(parameter(call), call.argInt(1)); },
                             hasShaderManager);
ConsoleFunction s_getInteger(RENDERER_COMMANDS, "getIntegerParam", CKMethod, "int", {"std::string"}, 1, 1,
                             [](ConsoleFunction& call) {
                               call.setResultInt(gShaderManager->getIntegerParam(parameter(call)));
                             },
                             hasShaderManager);
ConsoleFunction s_setTexture(RENDERER_COMMANDS, "setTextureParam", CKMethod, "void", {"std::string", "ITexture*"}, 2, 2,
                             [](ConsoleFunction& call) {
                               ITexture* texture = gTextureManager ? gTextureManager->getTexture(call.argText(1)) : nullptr;
                               gShaderManager->setTextureParam(parameter(call), texture);
                               if (texture) texture->release();
                             },
                             hasShaderManager);

}  // namespace
