#pragma once
// Texture files from the fuzzer's bytes: described by a handler, then loaded
// into a memory texture of the described size (small sizes only), and saved
// again where the handler can. Nothing may crash or leak.
#include <cstdint>
#include <string>

#include "engine/io/MemoryStream.h"
#include "engine/rend/MemoryTextures.h"
#include "engine/rend/TextureHandlers.h"
#include "engine/rend/TextureManager.h"
#include "fuzz/common/FuzzSupport.h"

namespace orka::fuzz {

inline tes2::io::MemoryStream* streamOf(const uint8_t* data, size_t size) {
  auto* s = new tes2::io::MemoryStream();
  s->write(data, static_cast<uint32_t>(size));
  s->seek(0, 0);
  return s;
}

// The texture manager the handlers ask for settings and the mipmap filter.
inline tes2::TextureManager& fuzzManager() {
  static tes2::TextureManager* manager = [] {
    quietLogs();
    auto* m = new tes2::TextureManager();
    auto* tga = new tes2::TargaHandler();
    m->addHandler(tga);
    tga->release();
    return m;
  }();
  return *manager;
}

inline void fuzzTextureFile(tes2::ITextureHandler& handler, const uint8_t* data, size_t size) {
  using namespace tes2;
  fuzzManager().setSkipMipmaps(size ? data[0] % 4 : 0);
  io::MemoryStream* stream = streamOf(data, size);
  ITextureDescription* d = handler.load(stream);
  if (d) {
    uint64_t pixels = uint64_t(d->getWidth()) * d->getHeight() * (d->getType() == IID_IVolumeTexture ? d->getDepth() : 1);
    if (pixels && pixels <= (1u << 16) && d->getLevelCount() <= 16) {
      stream->seek(0, 0);
      if (d->getType() == IID_ITexture2D) {
        auto* t = new MemoryTexture2D();
        if (t->create(d->getWidth(), d->getHeight(), d->getLevelCount() ? d->getLevelCount() : 1, d->getFormat())) {
          handler.loadInto(stream, t);
          if (handler.canSave()) {
            auto* out = new io::MemoryStream();
            handler.save(out, t);
            out->release();
          }
        }
        t->release();
      } else if (d->getType() == IID_IVolumeTexture) {
        auto* t = new MemoryVolumeTexture();
        if (t->create(d->getWidth(), d->getHeight(), d->getDepth(), d->getLevelCount(), d->getFormat())) {
          handler.loadInto(stream, t);
          if (handler.canSave()) {
            auto* out = new io::MemoryStream();
            handler.save(out, t);
            out->release();
          }
        }
        t->release();
      }
    }
    d->release();
  }
  stream->release();
}

}  // namespace orka::fuzz
