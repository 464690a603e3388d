#pragma once
// The texture handler of video files ("BIK"): it opens its files itself, by
// name, through the file-name loader view, and reads no streams.
#include "engine/core/ClassManager.h"
#include "engine/rend/TextureHandlers.h"

namespace orka::tes2 {

constexpr ClassId CLSID_VideoTextureHandler = 510008;

class VideoTextureHandler final : public TextureHandlerBase, public ITextureFileLoader {
 public:
  VideoTextureHandler() : TextureHandlerBase("BIK") {}
  uint32_t addRef() override { return TextureHandlerBase::addRef(); }
  uint32_t release() override { return TextureHandlerBase::release(); }
  IBase* queryInterface(InterfaceId iid) override;
  bool loadInto(io::IStream*, ITexture*) override { return false; }
  ITextureDescription* load(io::IStream*) override { return nullptr; }

  // A new video texture, or null (with a message) when the file does not play.
  ITexture* loadFile(const std::string& fileName) override;
  // The video's size in the latest frame format; the file is opened and closed again.
  ITextureDescription* describeFile(const std::string& fileName) override;
};

// The module of the video textures: the handler's class.
IModule* createBinkTextureModule();

}  // namespace orka::tes2
