#include "engine/rend_dx8/RendererModules.h"

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/ModuleBase.h"
#include "engine/rend/AppServices.h"
#include "engine/rend/IRenderView.h"
#include "engine/rend/IShaderManager.h"
#include "engine/rend/ITextureManager.h"
#include "engine/rend_dx8/NullDeviceRenderer.h"
#include "engine/rend_dx8/PCDX8Renderer.h"

namespace orka::tes2 {

namespace {

class RendererModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  // The flag is read here, at registration: setting it later changes nothing.
  void getSingletonList(std::vector<SingletonEntry>& list) override {
    list.push_back({"Renderer", reinterpret_cast<IBase**>(&gRenderer), IID_IRenderer,
                    gNoDisplay ? CLSID_NullDeviceRenderer : CLSID_PCDX8Renderer});
    list.push_back({"RenderView", reinterpret_cast<IBase**>(&gRenderView), IID_IRenderView, CLSID_RenderView});
    list.push_back({"TextureManager", reinterpret_cast<IBase**>(&gTextureManager), IID_ITextureManager,
                    CLSID_TextureManager});
    list.push_back({"ShaderManager", reinterpret_cast<IBase**>(&gShaderManager), IID_IShaderManager,
                    CLSID_ShaderManager});
  }
  // The commands stay registered after shutdown.
  bool init() override {
    consoleDictionary().registerCommands(getModuleCommandList("renderer"));
    return true;
  }
};

class Direct3DRendererModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_PCDX8Renderer, "orka.tes2.rend.Renderer.PC.DirectX8", &createObject<PCDX8Renderer>});
  }
};

class NullRendererModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_NullDeviceRenderer, "orka.tes2.rend.Renderer.NullDevice", &createObject<NullDeviceRenderer>});
  }
};

}  // namespace

IModule* createRendererModule() { return new RendererModule(); }
IModule* createDirect3DRendererModule() { return new Direct3DRendererModule(); }
IModule* createNullRendererModule() { return new NullRendererModule(); }

}  // namespace orka::tes2
