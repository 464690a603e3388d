#pragma once
// A menu music stream over a video texture of the texture manager: a music
// file's texture plays without pictures, its sound switch starts and stops the
// stream and its control value is the volume. Main thread only.
#include <memory>
#include <string>

#include "engine/rend/ITextureManager.h"
#include "engine/rend/IVideoTexture.h"
#include "menus/KsMenuHosts.h"

namespace orka::menus {

class VideoMusicStream final : public IMenuMusicStream {
 public:
  // Takes over the texture's reference.
  explicit VideoMusicStream(tes2::ITexture* texture) : m_texture(texture) {
    m_video = tes2::queryAs<tes2::IVideoTexture>(texture, tes2::IID_IVideoTexture);
  }
  ~VideoMusicStream() override {
    if (m_video) m_video->setSound(false);
    if (m_texture) m_texture->release();
  }
  VideoMusicStream(const VideoMusicStream&) = delete;
  VideoMusicStream& operator=(const VideoMusicStream&) = delete;

  // The path's video texture; null when the manager has none or it is no video.
  static std::unique_ptr<IMenuMusicStream> open(tes2::ITextureManager& textures, const std::string& path) {
    tes2::ITexture* texture = textures.getTexture(path);
    if (!texture) return nullptr;
    if (!tes2::queryAs<tes2::IVideoTexture>(texture, tes2::IID_IVideoTexture)) {
      texture->release();
      return nullptr;
    }
    return std::make_unique<VideoMusicStream>(texture);
  }

  // A texture that is no video plays nothing.
  void play(bool on) override {
    if (m_video) m_video->setSound(on);
  }
  void setVolume(float volume) override {
    if (m_video) m_video->control(volume);
  }
  tes2::IVideoTexture* video() const { return m_video; }

 private:
  tes2::ITexture* m_texture;
  tes2::IVideoTexture* m_video = nullptr;
};

}  // namespace orka::menus
