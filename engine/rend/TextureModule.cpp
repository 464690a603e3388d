#include "engine/rend/TextureModule.h"

#include "engine/core/ModuleBase.h"
#include "engine/rend/AverageMipmapScaleFilter.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/rend/TextureConverter.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/TextureManager.h"
#include "engine/rend/VideoTextureHandler.h"

namespace orka::tes2 {

namespace {

// The renderer module declares the "TextureManager" singleton; this one only
// registers the classes, so the two can be loaded together.
class TextureModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_TextureManager, "orka.tes2.rend.TextureManager.Standard", &createObject<TextureManager>});
    list.push_back({CLSID_TextureConverter, "orka.tes2.rend.TextureConverter.Standard", &createObject<TextureConverter>});
    list.push_back({CLSID_AverageMipmapScaleFilter, "orka.tes2.rend.ScaleFilter.AverageMipmap",
                    &createObject<AverageMipmapScaleFilter>});
    list.push_back({CLSID_MemoryTexture2D, "orka.tes2.rend.Texture.Memory2D", &createObject<MemoryTexture2D>});
    list.push_back({CLSID_MemoryVolumeTexture, "orka.tes2.rend.Texture.MemoryVolume", &createObject<MemoryVolumeTexture>});
    list.push_back({CLSID_TargaHandler, "orka.tes2.rend.TextureHandler.Targa", &createObject<TargaHandler>});
    list.push_back({CLSID_DdsHandler, "orka.tes2.rend.TextureHandler.DDS", &createObject<DdsHandler>});
    list.push_back({CLSID_BmpHandler, "orka.tes2.rend.TextureHandler.BMP", &createObject<BmpHandler>});
    list.push_back({CLSID_CubeMapHandler, "orka.tes2.rend.TextureHandler.Cube", &createObject<CubeMapHandler>});
    list.push_back({CLSID_TtxHandler, "orka.tes2.rend.TextureHandler.TTX", &createObject<TtxHandler>});
  }
};

}  // namespace

IModule* createTextureModule() { return new TextureModule(); }

int addStandardTextureHandlers(ITextureManager& manager, IClassManager& registry) {
  int added = 0;
  for (ClassId id : {CLSID_VideoTextureHandler, CLSID_CubeMapHandler, CLSID_TargaHandler, CLSID_DdsHandler}) {
    auto* handler = static_cast<ITextureHandler*>(registry.createInstance(id, IID_ITextureHandler, nullptr));
    if (!handler) continue;
    manager.addHandler(handler);
    handler->release();
    ++added;
  }
  return added;
}

}  // namespace orka::tes2
