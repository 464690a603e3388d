#include "engine/rend/VideoTextureHandler.h"

#include "engine/core/ModuleBase.h"
#include "engine/rend/TextureDescription.h"
#include "engine/rend/VideoTexture.h"
#include "platform/video/VideoApi.h"

namespace orka::tes2 {

IBase* VideoTextureHandler::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ITextureHandler) return static_cast<ITextureHandler*>(this);
  if (iid == IID_ITextureFileLoader) return static_cast<ITextureFileLoader*>(this);
  return nullptr;
}

ITexture* VideoTextureHandler::loadFile(const std::string& fileName) {
  auto* texture = new VideoTexture();
  if (!texture->open(fileName)) {
    texture->release();
    return nullptr;
  }
  return texture;
}

ITextureDescription* VideoTextureHandler::describeFile(const std::string& fileName) {
  platform::IVideo* video = platform::openVideo(fileName);
  if (!video) return nullptr;
  auto* description = TextureDescription::make2D(latestVideoFrameFormat(), 1, video->width(), video->height());
  platform::closeVideo(video);
  return description;
}

namespace {

class BinkTextureModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>& list) override {
    list.push_back({CLSID_VideoTextureHandler, "orka.tes2.rend.TextureHandler.Bink",
                    &createObject<VideoTextureHandler>});
  }
};

}  // namespace

IModule* createBinkTextureModule() { return new BinkTextureModule(); }

}  // namespace orka::tes2
